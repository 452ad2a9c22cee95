"""Where scene art may go: clear of the shell's controls and mascot, texts on the stage and
apart from each other, tap targets big enough.

A rectangle here is (x, y, w, h) in stage units. `Layout` collects what a scene puts on the
stage, with the frames it is there, and refuses at build time what would be covered, cut, too
small or in the way of a control, naming the scene and the object.
"""

from __future__ import annotations

from . import art_ui
from .reel import STAGE_H, STAGE_W
from .svg import short_hash, text_width, with_marks
from .shell_movie import CLOSE, LEFT_ARROW, MASCOT, MASCOT_BOB, RIGHT_ARROW

MIN_TAP = 88  # smallest side of a tap target
MIN_TEXT = 20  # smallest text height (font size as drawn)
MARGIN = 10  # room kept around every control (they bounce a little when tapped)


def centred(c: tuple) -> tuple:
    x, y, w, h = c
    return (x - w / 2, y - h / 2, w, h)


def grow(r: tuple, d: float) -> tuple:
    return (r[0] - d, r[1] - d, r[2] + 2 * d, r[3] + 2 * d)


def _mascot() -> tuple:
    x, y, w, h = centred(MASCOT)
    return (x, y - MASCOT_BOB, w, h + MASCOT_BOB)


# The shell's controls over a scene, with room around them.
CONTROLS = {
    "rightBtn": grow(centred(RIGHT_ARROW), MARGIN + 8),
    "leftBtn": grow(centred(LEFT_ARROW), MARGIN + 8),
    "lukke": grow(centred(CLOSE), MARGIN + 8),
    "pello_figur": grow(_mascot(), MARGIN),
}

# The shell's corner mascot, Pello, is every scene's guide: its lines' bubbles point at it.
GUIDE_BODY = CONTROLS["pello_figur"]
# Its head with the crest on top, at the top of its bob.
GUIDE_HEAD = (MASCOT[0] - 30, MASCOT[1] - 47 - MASCOT_BOB, 60, 60 + MASCOT_BOB)

TITLE_BAND = 72  # the scene's title banner lies above this
CAPTION_TOP = 80  # narrator captions start here, under the title
PICTURE_TOP = 200  # the main picture lies below the captions
FLOOR_Y = 600  # where standing figures put their feet


def overlap(a: tuple, b: tuple) -> bool:
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def placed(bounds: tuple, x: float, y: float, s: float = 1.0) -> tuple:
    """Stage rectangle of a picture with `bounds` placed at x, y with scale s."""
    bx, by, bw, bh = bounds
    return (x + bx * s, y + by * s, bw * s, bh * s)


def on_stage(r: tuple, margin: float = 0) -> bool:
    return (r[0] >= margin and r[1] >= margin and r[0] + r[2] <= STAGE_W - margin
            and r[1] + r[3] <= STAGE_H - margin)


def blocking_control(r: tuple) -> str | None:
    for name, c in CONTROLS.items():
        if overlap(r, c):
            return name
    return None


def free_spot(size: tuple, wanted: tuple, avoid: list, margin: float = 8,
              below: float | None = None) -> tuple | None:
    """A centre near `wanted` for a box of `size` (w, h) on the stage, clear of the controls and
    of every rectangle in `avoid` (and, with `below`, ending above that line); None if there is
    none."""
    w, h = size
    best = None
    for dy in range(0, 700, 10):
        for sy in (1, -1):
            for dx in range(0, 500, 10):
                for sx in (1, -1):
                    cx, cy = wanted[0] + sx * dx, wanted[1] + sy * dy
                    r = (cx - w / 2, cy - h / 2, w, h)
                    if below is not None and cy + h / 2 > below:
                        continue
                    if not on_stage(r, margin) or blocking_control(r):
                        continue
                    if any(overlap(r, grow(a, margin / 2)) for a in avoid):
                        continue
                    score = dx * dx + dy * dy
                    if best is None or score < best[0]:
                        best = (score, (cx, cy))
        if best is not None and dy * dy > best[0]:
            break
    return best[1] if best else None


class Layout:
    """What one scene puts where and when; `add` raises on a fault, naming the object."""

    def __init__(self, scene: str, strict: bool = True):
        self.scene = scene
        self.strict = strict  # False: faults are only collected (a scene being laid out)
        self.items: list = []  # (name, rect, first, last, is_text)
        self.faults: list = []

    def fault(self, message: str) -> None:
        if self.strict:
            raise ValueError(message)
        self.faults.append(message)

    def add(self, name: str, r: tuple, first: int, last: int, text: bool = False,
            tap: bool = False, above: bool = False) -> None:
        """`above`: the object is drawn above everything added before it, so it must not
        lie over an earlier text."""
        try:
            self._check(name, r, first, last, text, tap)
            if above:
                for other, o, f, l, t in self.items:
                    if t and overlap(r, o) and not (l < first or last < f):
                        raise ValueError(f"{self.scene}: {name} on frames {first}..{last} "
                                         f"covers the text {other}")
        except ValueError as e:
            self.fault(str(e))
        self.items.append((name, r, first, last, text))

    def _check(self, name, r, first, last, text, tap) -> None:
        where = f"{self.scene}: {name} on frames {first}..{last}"
        control = blocking_control(r)
        if control:
            raise ValueError(f"{where} lies under the shell's {control} ({_fmt(r)})")
        if text and not on_stage(r):
            raise ValueError(f"{where} is cut by the stage edge ({_fmt(r)})")
        if tap and (r[2] < MIN_TAP or r[3] < MIN_TAP):
            raise ValueError(f"{where} is a tap target under {MIN_TAP} x {MIN_TAP}")
        if text:
            for other, o, f, l, t in self.items:
                if t and overlap(r, o) and not (l < first or last < f):
                    raise ValueError(f"{where} overlaps the text {other} ({_fmt(r)}, {_fmt(o)})")

    def must_clear(self, name: str, r: tuple, others: list, first: int, last: int) -> None:
        """A text that must leave `others` (faces, what its line is about) uncovered."""
        for o in others:
            if overlap(r, o):
                self.fault(f"{self.scene}: {name} on frames {first}..{last} covers a face or "
                           f"what it is about ({_fmt(r)}, {_fmt(o)})")
                return

    def texts_at(self, first: int, last: int) -> list:
        return [r for _, r, f, l, t in self.items if t and not (l < first or last < f)]


def _fmt(r: tuple) -> str:
    return "x {:.0f} y {:.0f} w {:.0f} h {:.0f}".format(*r)


BUBBLE_WIDTHS = (340, 400, 460, 540)


# A bubble stands by its speaker: its bottom at most this far above the speaker's head, and its
# tail (which leans up to its width's half less 44) able to point at the head.
REACH = 150


def _by(spot: tuple, size: tuple, head: tuple) -> bool:
    w, h = size
    bottom = spot[1] + h / 2
    return head[1] - bottom <= REACH and abs(spot[0] - (head[0] + head[2] / 2)) <= w / 2


def _far_bubble(lay: Layout, content: str, head: tuple, frames: tuple, avoid: list, size: int,
                extra_taken: list, faces: list) -> tuple | None:
    """Where no room is left by the speaker: a bubble further up, its long tail running down to
    the top of the speaker's head past every face and everything in `avoid`. (bubble, x, y of
    the tail's tip, the bubble's rectangle without its tail)."""
    tip = (head[0] + head[2] * 0.75, head[1] - 4)
    taken = lay.texts_at(*frames) + list(avoid) + list(extra_taken)
    # The tail is thin: it may pass over a thing, never over a face, a text or a control.
    crossing = lay.texts_at(*frames) + list(faces) + list(CONTROLS.values())
    best = None
    for width in BUBBLE_WIDTHS:
        probe = art_ui.bubble(content, width, size)
        w, h = probe.bounds[2], probe.bounds[3] - 30
        for top in range(TITLE_BAND + 8, int(head[1] - h - 20), 10):
            for left in range(8, int(STAGE_W - w - 8), 10):
                r = (left, top, w, h)
                if blocking_control(r) or any(overlap(r, grow(a, 4)) for a in taken):
                    continue
                dx = tip[0] - (left + w / 2)  # where art_ui.far_bubble starts the tail
                base = (left + w / 2 + max(-(w / 2 - 40), min(w / 2 - 40, dx * 0.4)), top + h)
                score = (base[0] - tip[0]) ** 2 + (base[1] - tip[1]) ** 2 + width * 200
                if best is not None and score >= best[0]:
                    continue
                if _tail_clear(base, tip, crossing, head):
                    best = (score, width, r)
    if best is None:
        return None
    _, width, r = best
    middle = (r[0] + r[2] / 2, r[1] + r[3])
    bub = art_ui.far_bubble(content, width, size, (tip[0] - middle[0], tip[1] - middle[1]))
    return bub, tip[0], tip[1], r


def _tail_clear(base: tuple, tip: tuple, taken: list, head: tuple) -> bool:
    """Whether a long tail from `base` to `tip` crosses nothing taken (but the speaker)."""
    for i in range(1, 20):
        t = i / 20
        x, y = base[0] + (tip[0] - base[0]) * t, base[1] + (tip[1] - base[1]) * t
        probe = (x - 8, y - 8, 16, 16)
        if any(overlap(probe, r) and not overlap(r, grow(head, 2)) for r in taken):
            return False
    return True


def bubble_at(lay: Layout, content: str, head: tuple, frames: tuple, avoid: list = (),
              data: dict | None = None, size: int = 28, extra_taken: list = (),
              faces: list | None = None) -> tuple:
    """(bubble picture, x, y of its tail tip, stage rectangle) for a line said by whoever has
    `head`: above it, or above and beside it; clear of the shell's controls, of the other texts
    shown meanwhile and of everything in `avoid` (faces, the speaker, what the line is about).
    `data` is what the bubble tells the content check (who says it, about what). Where there is
    no room by the speaker, the bubble stands further up with a long tail, which passes no face
    (`faces`, else all of `avoid`)."""
    cx = head[0] + head[2] / 2
    best = None
    # A short line may take a narrower bubble.
    snug = round(text_width(content, size) + 60)
    for width in ([snug] if snug < BUBBLE_WIDTHS[0] else []) + list(BUBBLE_WIDTHS):
        for tail in ("down",):  # above the speaker (never over its body)
            bub = art_ui.bubble(content, width, size, tail=tail)
            w, h = bub.bounds[2], bub.bounds[3]
            cy = head[1] - h / 2 - 4 if tail == "down" else head[1] + head[3] + h / 2 + 4
            taken = (lay.texts_at(*frames) + list(avoid) + list(extra_taken)
                     + [(0, 0, STAGE_W, TITLE_BAND)])
            spot = free_spot((w, h), (cx, cy), taken, below=head[1] + head[3] * 0.6)
            if spot is None or not _by(spot, (w, h), head):
                continue
            score = (spot[0] - cx) ** 2 + (spot[1] - cy) ** 2 + width * 2
            if best is None or score < best[0]:
                best = (score, bub, spot, tail)
        if best is not None and best[0] < 40000:
            break
    if best is None:
        far = _far_bubble(lay, content, head, frames, avoid, size, extra_taken,
                          avoid if faces is None else faces)
        if far is not None:  # its rectangle: the bubble without its tail (which is kept clear)
            bub, x, y, box = far
            if data:
                bub = with_marks(bub, key=f"{bub.key}_{short_hash(data)}", **data)
            return bub, x, y, box
        lay.fault(f"{lay.scene}: no room for the bubble {content!r} on frames "
                  f"{frames[0]}..{frames[1]}")
        bub = art_ui.bubble(content, BUBBLE_WIDTHS[1], size, tail="down")
        spot = (min(max(cx, bub.bounds[2] / 2 + 10), STAGE_W - bub.bounds[2] / 2 - 10),
                max(head[1] - bub.bounds[3] / 2, TITLE_BAND + bub.bounds[3] / 2))
        best = (0, bub, spot, "down")
    _, bub, (sx, sy), tail = best
    h, w = bub.bounds[3], bub.bounds[2]
    lean = max(-(w / 2 - 44), min(w / 2 - 44, cx - sx))  # the tail leans towards the speaker
    if abs(lean) > 8:
        bub = art_ui.bubble(content, round(w), size, tail=tail, lean=lean)
    else:
        lean = 0
    x = sx + lean  # the tail tip
    y = sy + h / 2 if tail == "down" else sy - h / 2
    if data:
        bub = with_marks(bub, key=f"{bub.key}_{short_hash(data)}", **data)
    return bub, x, y, placed(bub.bounds, x, y)
