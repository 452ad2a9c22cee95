// What the page adds for people, outside the app's stage (no display object, no tap of the
// app's, no trace line):
// - keys turned into taps: Enter or space on the title's start button, the arrow keys on the
//   scene player's arrows, Escape on its close button, each through normal hit testing at a
//   point where the control takes the tap (nothing when it is hidden or covered); the app
//   itself is told of no key;
// - every spoken line also in a live region, for screen readers (the lines come with the site,
//   package/lines.json, by movie and sound);
// - a touch mark where any tap lands;
// - in portrait, a picture asking to turn the tablet, which a tap can wave away; the app is
//   not told (no deactivation), it plays on beneath.
'use strict';

(() => {
    const canvas = document.getElementById('stage');
    const access = {spoken: [], scene: 'shell', lines: null};
    window.kidneyAccess = access;

    // ---- Touch marks.

    // A mark at page point (x, y), in CSS pixels; it goes by itself.
    access.mark = (x, y) => {
        const mark = document.createElement('div');
        mark.className = 'touch-mark';
        mark.style.left = `${x}px`;
        mark.style.top = `${y}px`;
        document.body.appendChild(mark);
        setTimeout(() => mark.remove(), 450);
    };
    canvas.addEventListener('pointerdown', (event) => {
        if (event.pointerType === 'mouse' && event.button !== 0) return;
        if (document.body.classList.contains('app-shown')) access.mark(event.clientX, event.clientY);
    });

    // ---- Keys.

    const CONTROLS = {
        Enter: 'start_btn', ' ': 'start_btn',
        ArrowRight: 'rightBtn', ArrowLeft: 'leftBtn',
        Escape: 'lukke',
    };
    // Taps the shown control `name` as a finger would; false when no point reaches it.
    access.tapControl = (name) => {
        const module = window.kidneyModule;
        const kidney = window.kidney;
        if (!module || !kidney || !kidney.running()) return false;
        const bytes = new TextEncoder().encode(name);
        module.HEAPU8.set(bytes, module._kidney_text(bytes.length));
        const at = module._kidney_tap_control();
        if (!at) return false;
        const [x, y] = module.HEAP32.subarray(at >> 2, (at >> 2) + 2);
        const rect = canvas.getBoundingClientRect();
        access.mark(rect.left + x * rect.width / module._kidney_frame_width(),
                    rect.top + y * rect.height / module._kidney_frame_height());
        kidney.afterTap();
        return true;
    };
    window.addEventListener('keydown', (event) => {
        const control = CONTROLS[event.key];
        if (!control || event.repeat || event.altKey || event.ctrlKey || event.metaKey) return;
        if (!document.body.classList.contains('app-shown') || document.activeElement !== canvas &&
            document.activeElement !== document.body) {
            return;  // the page's own buttons take their keys themselves
        }
        event.preventDefault();
        access.tapControl(control);
    });

    // ---- Spoken lines.

    // Asked for once the module is made (the page's 'ready'): before that the link is the
    // module's, and no line is spoken before the app starts.
    const readLines = (event) => {
        if (event.detail !== 'ready') return;
        window.removeEventListener('kidney', readLines);
        fetch('package/lines.json').then((r) => (r.ok ? r.json() : null)).then((lines) => {
            access.lines = lines;
        }, () => {});
    };
    window.addEventListener('kidney', readLines);

    const spoken = document.getElementById('spoken');
    // What the app told the outside, one line ("sound started Intro_lyd").
    access.event = (line) => {
        const loaded = /^load completed scenes\/([^/?.]+)\.reel/.exec(line);
        if (loaded) {
            access.scene = loaded[1];
            return;
        }
        if (line === 'frame 3' || line === 'frame 2') access.scene = 'shell';
        const sound = /^sound started (.+)$/.exec(line);
        if (!sound || !access.lines) return;
        const text = (access.lines[access.scene] || {})[sound[1]] || (access.lines.shell || {})[sound[1]];
        if (text) {
            spoken.textContent = text;
            access.spoken.push(text);
        }
    };

    // ---- Portrait.

    document.getElementById('turn-anyway').addEventListener('click', () => {
        document.body.classList.add('turn-dismissed');
        canvas.focus({preventScroll: true});
    });
    // Turned to landscape and back: the picture may ask again.
    matchMedia('(orientation: landscape)').addEventListener('change', (event) => {
        if (event.matches) document.body.classList.remove('turn-dismissed');
    });
})();
