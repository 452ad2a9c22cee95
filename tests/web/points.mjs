// Stage points (1024 x 768) where the app's buttons take a tap: the title's start button, the
// menu's seven topic buttons, and the scene player's arrows and close button.

export const start = [512, 500];
export const right = [964, 384];
export const left = [60, 384];
export const close = [964, 60];

// Topics 1-4 in the left column, 5-7 in the right, 112 apart from y = 190.
export function topic(k) {
    const column = k <= 4 ? 0 : 1;
    const row = column ? k - 5 : k - 1;
    return [275 + 474 * column, 190 + 112 * row];
}

// The menu's info button, which leads back to the title screen.
export const info = [70, 70];
