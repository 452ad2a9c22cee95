"""Talking characters: a face that blinks and a mouth that moves with the character's own voice.

The face is laid over the character's picture as small pictures of their own (eyelids, two
open mouths), shown and hidden by keys, so talking redraws no large picture; where they lie and
how they look comes from the cast's drawings (`art_people`). The mouth state
of a frame follows the loudness of the character's sound on that frame (`Sound.levels`,
measured when the sound was made).
"""

from __future__ import annotations

from .art_people import face_of, lids_art, mouth_art
from .reel import Clip, key


def mouth_states(levels: tuple) -> list:
    """Mouth state per frame (0 closed, 1 half, 2 open) from loudness 0..9, never holding
    one open state longer than three frames so the mouth keeps moving while a vowel lasts."""
    out, run = [], 0
    for lv in levels:
        st = 0 if lv < 2 else 1 if lv < 6 else 2
        if st and out and out[-1] == st:
            run += 1
            if run >= 3:
                st, run = (1 if st == 2 else 2), 0
        else:
            run = 0
        out.append(st)
    return out


def add_face(clip: Clip, kind: str, lines: list, first: int = 1, last: int | None = None,
             seed: int = 0) -> None:
    """Lays the face of picture `kind` (placed at the clip's origin) on frames first..last of
    `clip`: blinking eyes, and the mouth moving through `lines`, each (frame, levels)."""
    face = face_of(kind)
    if face is None:
        return
    beak, eyes, r, scale = face[0]
    who = face[1]
    last = last or clip.frames
    # Blinks: every three to four and a half seconds, three frames long.
    lid_keys = [key(first, 0, 0, a=0.0)]
    f = first + 30 + seed % 40
    while f + 3 <= last:
        lid_keys += [key(f, 0, 0, a=1.0), key(f + 3, 0, 0, a=0.0)]
        f += 72 + (seed * 37 + f) % 36
    ex = sum(x for x, _ in eyes) / len(eyes)
    ey = sum(y for _, y in eyes) / len(eyes)
    states = [0] * (last - first + 1)
    for at, levels in lines:
        for i, st in enumerate(mouth_states(levels)):
            if 0 <= at - first + i < len(states):
                states[at - first + i] = st
    # A drawing from assets/art/ brings its own face, laid in the picture's own place.
    talks = beak is not None and any(states)  # a masked face only blinks
    own = clip.movie.drawn_face(clip, ("mouth", "eyes") if talks else ("eyes",))
    lids = own.get("eyes_closed")
    ex, ey = (0, 0) if lids else (ex, ey)
    lids = lids or lids_art(who, eyes, r, scale)
    clip.place(lids, frames=(first, last), keys=[dict(k, x=ex, y=ey) for k in lid_keys])
    if not talks:
        return
    mx, my = beak
    for state in (1, 2):
        mouth = own.get("mouth_half" if state == 1 else "mouth_open")
        x, y = (0, 0) if mouth else (mx, my)
        keys, shown = [key(first, x, y, a=0.0)], False
        for i, st in enumerate(states):
            if (st == state) != shown:
                shown = not shown
                keys.append(key(first + i, x, y, a=1.0 if shown else 0.0))
        keys = list({k["frame"]: k for k in keys}.values())
        clip.place(mouth or mouth_art(who, state, scale), frames=(first, last), keys=keys)


def talker(m, kind: str, pic, frames: int, lines: list, seed: int = 0) -> Clip:
    """A clip of `frames` frames: the character's picture with its face; plays once."""
    c = m.clip(f"figur_{kind}", frames)
    c.place(pic)
    add_face(c, kind, lines, 1, frames, seed)
    c.stop(frames)
    return c
