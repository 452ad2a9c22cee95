"""Talking characters: a face that blinks and a mouth that moves with the character's own voice.

The face is laid over the character's picture as small pictures of their own (eyelids, two
open mouths), shown and hidden by keys, so talking redraws no large picture. The mouth state
of a frame follows the loudness of the character's sound on that frame (`Sound.levels`,
measured when the sound was made).
"""

from __future__ import annotations

from .art_people import CAST, SKIN_BEAK
from .reel import Clip, key
from .svg import INK, art, circle, ellipse, path, rect


def has_face(pic) -> bool:
    """Whether a picture can talk: it marks its eyes and mouth."""
    return bool(pic.mark("mouth") and pic.mark("eye_l"))


def _skin(who: str) -> str:
    return "#ffffff" if who == "enhjoerning" else CAST[who][0]


def mouth_art(who: str, state: int, scale: float) -> object:
    """Mouth `state` 1 (half open) or 2 (open), drawn over the closed beak at the origin."""
    if who == "enhjoerning":
        ry = 3 if state == 1 else 6
        body = (ellipse(12, 8, 9, ry, fill="#7a2e3b", width=3))
        return art(f"mouth_unicorn_{state}", 24, 16, body, origin=(12, 8), is_=who)
    drop = 4 if state == 1 else 9
    # A patch of the face hides the closed beak; the beak is drawn again, opened.
    body = (rect(2, 2, 36, 36, 10, fill=_skin(who), width=0)
            + ellipse(20, 20 + drop / 2, 10, 3 + drop / 2, fill="#7a2e3b", width=3)
            + path(f"M6,{18 + drop} Q20,{16 + drop} 34,{18 + drop} Q27,{29 + drop} 20,"
                   f"{31 + drop} Q13,{29 + drop} 6,{18 + drop} Z", fill=SKIN_BEAK, width=4)
            + path("M6,10 Q20,6 34,10 Q27,19 20,20 Q13,19 6,10 Z", fill=SKIN_BEAK, width=4))
    w, h = 40 * scale, 44 * scale
    inner = f'<g transform="scale({scale})">{body}</g>' if scale != 1 else body
    return art(f"mouth_{who}_{state}_{int(scale * 100)}", w, h, inner,
               origin=(20 * scale, 12 * scale), is_=who)


def lids_art(who: str, eyes: list, r: float, scale: float) -> object:
    """Both eyelids closed, drawn over the eyes; the origin is the middle between the eyes."""
    cx = sum(x for x, _ in eyes) / len(eyes)
    rr = (r + 2) * scale
    xs = [x - cx for x, _ in eyes]
    w = max(xs) - min(xs) + 2 * rr + 8
    h = 2 * rr + 8
    body = ""
    for dx in xs:
        ex, ey = w / 2 + dx, h / 2
        body += circle(ex, ey, rr, fill=_skin(who), width=3)
        body += path(f"M{ex - rr * 0.8:.1f},{ey + 1:.1f} Q{ex:.1f},{ey + rr * 0.6:.1f} "
                     f"{ex + rr * 0.8:.1f},{ey + 1:.1f}", stroke=INK, width=3)
    return art(f"lids_{who}_{int(scale * 100)}_{int(w)}", w, h, body, is_=who)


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
             seed: int = 0, offset: tuple = (0, 0), lids: bool = True) -> None:
    """Lays the face of `pic` (placed at `offset` in the clip) on frames first..last of `clip`:
    blinking eyes (with `lids`) and the mouth moving through `lines`, each (frame, levels). The
    face lies where the picture's marks say (eye_l, eye_r: x, y, r; mouth: x, y, width); a
    drawing from assets/art/ brings its own face layers, laid in the picture's own place."""
    if not has_face(pic):
        return
    ox, oy = offset
    who = pic.is_ if pic.is_ in CAST or pic.is_ == "enhjoerning" else "kiro"
    eyes = [e for e in (pic.mark("eye_l"), pic.mark("eye_r")) if e]
    mx, my, mw = pic.mark("mouth")[:3]
    mx, my = mx + ox, my + oy
    r = eyes[0][2] if len(eyes[0]) > 2 else 14
    scale = r / (8 if who == "enhjoerning" else 14)
    mouth_scale = mw / (24 if who == "enhjoerning" else 40)
    last = last or clip.frames
    # Blinks: every three to four and a half seconds, three frames long.
    lid_keys = [key(first, 0, 0, a=0.0)]
    f = first + 30 + seed % 40
    while f + 3 <= last:
        lid_keys += [key(f, 0, 0, a=1.0), key(f + 3, 0, 0, a=0.0)]
        f += 72 + (seed * 37 + f) % 36
    ex = sum(e[0] for e in eyes) / len(eyes) + ox
    ey = sum(e[1] for e in eyes) / len(eyes) + oy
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
        lx, ly = (0, 0) if shut else (ex, ey)
        shut = shut or lids_art(who, [(e[0], e[1]) for e in eyes], r / scale, scale)
        clip.place(shut, frames=(first, last), keys=[dict(k, x=lx, y=ly) for k in lid_keys])
    if not any(states):
        return
    for state in (1, 2):
        mouth = own.get("mouth_half" if state == 1 else "mouth_open")
        x, y = (0, 0) if mouth else (mx, my)
        keys, shown = [key(first, x, y, a=0.0)], False
        for i, st in enumerate(states):
            if (st == state) != shown:
                shown = not shown
                keys.append(key(first + i, x, y, a=1.0 if shown else 0.0))
        keys = list({k["frame"]: k for k in keys}.values())
        clip.place(mouth or mouth_art(who, state, mouth_scale), frames=(first, last), keys=keys)


def talker(m, name: str, pic, frames: int, lines: list, seed: int = 0) -> Clip:
    """A clip of `frames` frames: the character's picture with its face; plays once."""
    c = m.clip(f"figur_{name}", frames)
    c.place(pic)
    add_face(c, pic, lines, 1, frames, seed)
    c.stop(frames)
    return c
