"""Talking characters: a face that blinks and a mouth that moves with the character's own voice.

The face is laid over the character's picture as small pictures of their own (eyelids, two
open mouths), shown and hidden by keys, so talking redraws no large picture. The mouth state
of a frame follows the loudness of the character's sound on that frame (`Sound.levels`,
measured when the sound was made).
"""

from __future__ import annotations

from .art_people import lids_art, mouth_art
from .reel import Clip, key
from .svg import with_marks


def has_face(pic) -> bool:
    """Whether a picture has a face to blink (and perhaps talk with): it marks its eyes."""
    return bool(pic.mark("eye_l"))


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


def add_face(clip: Clip, pic, lines: list, first: int = 1, last: int | None = None,
             seed: int = 0, offset: tuple = (0, 0), lids: bool = True, scale: float = 1.0) -> None:
    """Lays the face of `pic` (placed at `offset` in the clip, `scale` times its size) on frames
    first..last of `clip`:
    blinking eyes (with `lids`) and the mouth moving through `lines`, each (frame, levels). The
    face lies where the picture's marks say (eye_l, eye_r: x, y, radius, scale; mouth: x, y,
    scale; a masked face has no mouth and only blinks), drawn as the cast draws it (art_people);
    a drawing from assets/art/ brings its own face layers, laid in the picture's own place."""
    if not has_face(pic):
        return
    ox, oy = offset
    who = pic.is_
    eyes = [e for e in (pic.mark("eye_l"), pic.mark("eye_r")) if e]
    r, look = eyes[0][2], eyes[0][3]
    beak = pic.mark("mouth")
    mx, my = (beak[0] * scale + ox, beak[1] * scale + oy) if beak else (0, 0)
    if beak is None:
        lines = []
    last = last or clip.frames
    # Blinks: every three to four and a half seconds, three frames long.
    lid_keys = [key(first, 0, 0, a=0.0)]
    f = first + 30 + seed % 40
    while f + 3 <= last:
        lid_keys += [key(f, 0, 0, a=1.0), key(f + 3, 0, 0, a=0.0)]
        f += 72 + (seed * 37 + f) % 36
    ex = sum(e[0] for e in eyes) / len(eyes) * scale + ox
    ey = sum(e[1] for e in eyes) / len(eyes) * scale + oy
    states = [0] * (last - first + 1)
    for at, levels in lines:
        for i, st in enumerate(mouth_states(levels)):
            if 0 <= at - first + i < len(states):
                states[at - first + i] = st
    # Only a face laid on its own picture (not a speaker's mouth over another's clip) can be
    # the drawing's own.
    own = {}
    if offset == (0, 0) and lids:
        own = clip.movie.drawn_face(clip, ("mouth", "eyes") if any(states) else ("eyes",))
    if lids:
        shut = own.get("eyes_closed")
        lx, ly = (ox, oy) if shut else (ex, ey)
        shut = shut or _own(lids_art(who, [(e[0], e[1]) for e in eyes], r, look), who)
        clip.place(shut, frames=(first, last),
                   keys=[_scaled(dict(k, x=lx, y=ly), scale) for k in lid_keys])
    if not any(states):
        return
    for state in (1, 2):
        mouth = own.get("mouth_half" if state == 1 else "mouth_open")
        x, y = (ox, oy) if mouth else (mx, my)
        keys, shown = [key(first, x, y, a=0.0)], False
        for i, st in enumerate(states):
            if (st == state) != shown:
                shown = not shown
                keys.append(key(first + i, x, y, a=1.0 if shown else 0.0))
        keys = [_scaled(k, scale) for k in {k["frame"]: k for k in keys}.values()]
        clip.place(mouth or _own(mouth_art(who, state, beak[2]), who), frames=(first, last),
                   keys=keys)


def _scaled(k: dict, scale: float) -> dict:
    if scale != 1.0:
        k = dict(k, scaleX=scale, scaleY=scale)
    return k


def _own(part, who: str):
    """A part of `who`'s face, telling the content check whose it is."""
    return with_marks(part, key=part.key, is_=who)


def talker(m, name: str, pic, frames: int, lines: list, seed: int = 0) -> Clip:
    """A clip of `frames` frames: the character's picture with its face; plays once."""
    c = m.clip(f"figur_{name}", frames)
    c.place(pic)
    add_face(c, pic, lines, 1, frames, seed)
    c.stop(frames)
    return c
