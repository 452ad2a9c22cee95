"""SVG building blocks: shapes, text with measured widths, and the picture record.

Every picture is made here as text; nothing is read from disk. Shapes use thick dark outlines
and soft fills so that the placeholder art reads well on a small screen.
"""

from __future__ import annotations

import hashlib
import math
import re
import sys
from dataclasses import dataclass, field
from pathlib import Path
from xml.sax.saxutils import escape

FONT = "DejaVu Sans"
INK = "#3b3552"  # outline colour of every drawing
LINE = 6  # outline width at stage scale


@dataclass(frozen=True)
class Art:
    """One picture: its file key, its SVG text and where it is drawn in its own coordinates.

    `marks` are named points and boxes of the drawing in those same coordinates (those of
    `bounds`, around the placed origin): where a figure's face and feet are, where a tube may end,
    the top of a table. The staging puts things by them, and they are written into the SVG (see
    `art`) so that the content check can read them from the built movie."""

    key: str
    svg: str
    bounds: tuple  # (x, y, width, height)
    # Where the picture comes from, for a fault to name: the art function's file and line, or
    # the drawing file that replaced it.
    made_by: str = field(default="", compare=False)
    marks: tuple = ()  # ((name, (x, y) or (x, y, w, h) or (x, y, r)), ...)
    is_: str | None = None  # what the picture shows, as lines name it: "kiro", "maskine"

    def mark(self, name: str) -> tuple | None:
        for n, v in self.marks:
            if n == name:
                return v
        return None


def _maker() -> str:
    """The file and line of the code that asked for a picture: the first caller outside this
    file, relative to the source tree."""
    frame = sys._getframe(1)
    here = Path(__file__).resolve()
    while frame is not None and Path(frame.f_code.co_filename).resolve() == here:
        frame = frame.f_back
    if frame is None:
        return ""
    path = Path(frame.f_code.co_filename).resolve()
    try:
        path = path.relative_to(here.parent.parent.parent)
    except ValueError:
        pass
    return f"{path}:{frame.f_lineno}"


def short_hash(data) -> str:
    """Six hex digits naming `data` (a dict of what a picture tells), for a picture's key."""
    return hashlib.sha1(repr(sorted(data.items())).encode()).hexdigest()[:6]


def fmt(v: float) -> str:
    """Short decimal text for coordinates."""
    if abs(v - round(v)) < 1e-6:
        return str(int(round(v)))
    return f"{v:.2f}".rstrip("0").rstrip(".")


def document(width: float, height: float, body: str, defs: str = "", data: str = "") -> str:
    defs_part = f"<defs>{defs}</defs>" if defs else ""
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{fmt(width)}" height="{fmt(height)}" '
        f'viewBox="0 0 {fmt(width)} {fmt(height)}"{data}>{defs_part}{body}</svg>\n'
    )


def stage_data(is_: str | None = None, marks: tuple = (), **more) -> str:
    """The attributes by which a picture tells the content check what it is: `data-is` (what it
    shows), `data-marks` (`name:x,y[,w,h] ...` in placed coordinates, those of its bounds) and
    any `data-<key>` of `more` (a line's speaker and what it is about)."""
    parts = []
    if is_:
        parts.append(f' data-is="{is_}"')
    if marks:
        text = " ".join(f"{n}:" + ",".join(fmt(v) for v in vals) for n, vals in marks)
        parts.append(f' data-marks="{text}"')
    for k, v in more.items():
        if v:
            parts.append(f' data-{k}="{v}"')
    return "".join(parts)


def art(key: str, width: float, height: float, body: str, defs: str = "",
        anchor: str = "center", origin: tuple | None = None, marks: dict | None = None,
        is_: str | None = None, **data) -> Art:
    """A picture of `width` x `height`; `anchor` (or an explicit `origin` point of the
    drawing) says where the placed object's origin lies. `marks` name points and boxes in the
    drawing's own units (its top left is 0, 0): (x, y), (x, y, r) or (x, y, w, h)."""
    if origin is not None:
        bounds = (-origin[0], -origin[1], width, height)
    elif anchor == "center":
        bounds = (-width / 2, -height / 2, width, height)
    elif anchor == "topleft":
        bounds = (0, 0, width, height)
    elif anchor == "left":
        bounds = (0, -height / 2, width, height)
    elif anchor == "bottom":
        bounds = (-width / 2, -height, width, height)
    else:
        raise ValueError(f"unknown anchor {anchor}")
    bounds = tuple(round(b, 2) for b in bounds)
    placed = tuple((n, shift_mark(v, bounds[0], bounds[1])) for n, v in (marks or {}).items())
    svg = document(width, height, body, defs, stage_data(is_, placed, **data))
    return Art(key, svg, bounds, _maker(), placed, is_)


def shift_mark(v: tuple, dx: float, dy: float) -> tuple:
    """A mark moved by (dx, dy): points and boxes move, radii and sizes stay."""
    v = tuple(float(c) for c in v)
    return tuple(round(c, 2) for c in ((v[0] + dx, v[1] + dy) + v[2:]))


def with_marks(a: Art, key: str | None = None, is_: str | None = None,
               marks: dict | None = None, extra: str = "", **data) -> Art:
    """`a` with `extra` drawn on top, `marks` added (in placed coordinates, those of its bounds)
    and what it shows (`is_`) given or kept."""
    all_marks = dict(a.marks)
    all_marks.update(marks or {})
    placed = tuple((n, tuple(round(float(c), 2) for c in v)) for n, v in all_marks.items())
    who = is_ or a.is_
    start = a.svg.index("<svg")
    end = a.svg.index(">", start)
    opening = re.sub(r' data-[a-z]+="[^"]*"', "", a.svg[start:end])
    body = a.svg[end + 1:]
    if extra:
        body = body.replace("</svg>", f"{extra}</svg>")
    svg = f"{a.svg[:start]}{opening}{stage_data(who, placed, **data)}>{body}"
    if key is None and svg != a.svg:  # another picture: another name
        key = f"{a.key}_{hashlib.sha1(svg.encode('utf-8')).hexdigest()[:6]}"
    return Art(key or a.key, svg, a.bounds, a.made_by, placed, who)


def without_marks(a: Art, names: tuple) -> Art:
    """`a` telling no more of the marks `names` (a table's feet, where it hangs on a wall)."""
    kept = tuple((n, v) for n, v in a.marks if n not in names)
    if len(kept) == len(a.marks):
        return a
    bare = Art(a.key, a.svg, a.bounds, a.made_by, (), a.is_)
    return with_marks(bare, key=f"{a.key}_{'_'.join(names)}", marks=dict(kept))


def marked(a: Art, marks: dict, is_: str | None = None, key: str | None = None, **data) -> Art:
    """`a` with `marks` given in its drawing's own units (top left 0, 0), where it has none of
    those names yet (a drawing that marks itself keeps its own), under its own name: the same
    picture, telling more of itself (a drop-in drawing of that name takes its place)."""
    own = {n for n, _ in a.marks}
    placed = {n: shift_mark(v, a.bounds[0], a.bounds[1]) for n, v in marks.items()
              if n not in own}
    return with_marks(a, key=key or a.key, is_=is_, marks=placed, **data)


def attrs(**kw) -> str:
    parts = []
    for k, v in kw.items():
        if v is None:
            continue
        name = k.rstrip("_").replace("_", "-")
        if isinstance(v, float):
            v = fmt(v)
        parts.append(f'{name}="{v}"')
    return " ".join(parts)


def style(fill="none", stroke=INK, width=LINE, opacity=None, join="round"):
    # Without a stroke, a shape's opacity is its fill's. Said as fill-opacity, the renderer
    # paints the shape directly instead of through a layer of its own as large as the picture:
    # a full-stage backdrop of faint circles rasterises about eight times faster.
    return attrs(fill=fill, stroke=stroke if width else "none",
                 stroke_width=float(width) if width else None,
                 stroke_linejoin=join if width else None,
                 stroke_linecap="round" if width else None,
                 opacity=opacity if width else None,
                 fill_opacity=None if width else opacity)


def rect(x, y, w, h, r=0, **st):
    a = attrs(x=float(x), y=float(y), width=float(w), height=float(h),
              rx=float(r) if r else None)
    return f"<rect {a} {style(**st)}/>"


def circle(cx, cy, r, **st):
    return f'<circle {attrs(cx=float(cx), cy=float(cy), r=float(r))} {style(**st)}/>'


def ellipse(cx, cy, rx, ry, **st):
    a = attrs(cx=float(cx), cy=float(cy), rx=float(rx), ry=float(ry))
    return f"<ellipse {a} {style(**st)}/>"


def path(d, **st):
    return f'<path d="{d}" {style(**st)}/>'


def poly(points, closed=True, **st):
    pts = " ".join(f"{fmt(x)},{fmt(y)}" for x, y in points)
    tag = "polygon" if closed else "polyline"
    return f'<{tag} points="{pts}" {style(**st)}/>'


def line(x1, y1, x2, y2, **st):
    st.setdefault("fill", "none")
    return f'<line {attrs(x1=float(x1), y1=float(y1), x2=float(x2), y2=float(y2))} {style(**st)}/>'



def radial(gid, inner, outer, inner_opacity=1.0, outer_opacity=0.0):
    return (f'<radialGradient id="{gid}"><stop offset="0" stop-color="{inner}" '
            f'stop-opacity="{fmt(inner_opacity)}"/><stop offset="1" stop-color="{outer}" '
            f'stop-opacity="{fmt(outer_opacity)}"/></radialGradient>')


# Advance widths of DejaVu Sans Bold, in em, for laying out labels without the font at hand.
# Characters not listed count as a wide letter, so estimates err on the roomy side.
_WIDTHS = {
    " ": 0.35, "!": 0.44, ",": 0.38, ".": 0.38, ":": 0.4, ";": 0.4, "?": 0.58, "-": 0.42,
    "–": 0.5, "'": 0.28, '"': 0.52, "(": 0.46, ")": 0.46, "/": 0.37, "·": 0.38, "+": 0.84,
    "a": 0.68, "b": 0.72, "c": 0.6, "d": 0.72, "e": 0.68, "f": 0.44, "g": 0.72, "h": 0.71,
    "i": 0.34, "j": 0.34, "k": 0.67, "l": 0.34, "m": 1.06, "n": 0.71, "o": 0.69, "p": 0.72,
    "q": 0.72, "r": 0.5, "s": 0.6, "t": 0.48, "u": 0.71, "v": 0.65, "w": 0.93, "x": 0.65,
    "y": 0.65, "z": 0.58, "æ": 1.07, "ø": 0.69, "å": 0.68, "é": 0.68,
    "A": 0.78, "B": 0.76, "C": 0.73, "D": 0.83, "E": 0.68, "F": 0.68, "G": 0.82, "H": 0.84,
    "I": 0.37, "J": 0.37, "K": 0.78, "L": 0.64, "M": 1.0, "N": 0.84, "O": 0.85, "P": 0.73,
    "Q": 0.85, "R": 0.77, "S": 0.72, "T": 0.68, "U": 0.81, "V": 0.78, "W": 1.1, "X": 0.76,
    "Y": 0.72, "Z": 0.73, "Æ": 1.08, "Ø": 0.85, "Å": 0.78,
}
_DIGIT = 0.7


def text_width(text: str, size: float) -> float:
    total = 0.0
    for ch in text:
        total += _DIGIT if ch.isdigit() else _WIDTHS.get(ch, 0.9)
    return total * size


def wrap(text: str, size: float, max_width: float) -> list:
    """Greedy word wrap; a line break in `text` forces a new line."""
    lines = []
    for para in text.split("\n"):
        words = para.split()
        if not words:
            lines.append("")
            continue
        current = words[0]
        for word in words[1:]:
            trial = current + " " + word
            if text_width(trial, size) <= max_width:
                current = trial
            else:
                lines.append(current)
                current = word
        lines.append(current)
    return lines


def text(x, y, content, size=28, fill=INK, anchor="middle", weight="bold"):
    a = attrs(x=float(x), y=float(y), font_family=FONT, font_size=float(size),
              font_weight=weight, fill=fill, text_anchor=anchor)
    return f"<text {a}>{escape(content)}</text>"


def text_lines(x, y, lines, size=28, fill=INK, anchor="middle", weight="bold", leading=1.3):
    """Lines of text whose first baseline is at `y`."""
    return "".join(text(x, y + i * size * leading, ln, size, fill, anchor, weight)
                   for i, ln in enumerate(lines))


def star(cx, cy, r_out, r_in, points=5, rotation=-90):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rotation + i * 180 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts
