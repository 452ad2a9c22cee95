"""The colouring page's drawing: an examination room with the child, the parents and a
nurse (the cast as the scenes draw them, in plain shapes), cut into 38 regions that can each
be painted.

Each region is a white shape with no outline, so a flat colour fills it evenly. Right above
each region lies its outline, a picture of its own that takes no taps, so a painted region
keeps its edges and a region in front hides the outlines behind it. Shapes are given once, in
page coordinates, and serve both.
"""

from __future__ import annotations

import math

from .art_people import CAST, FOOT, layout
from .svg import INK, art, circle, ellipse, path, poly, rect

# The paintable objects in the page's list order.
OBJECTS = [
    "gulv", "vaeg1", "vaeg2", "sygep_haar", "sygep_naeb", "sygep_kittel", "kiro_toej",
    "sygep_krop", "maskine", "skaerm1", "skaerm2", "far_naeb", "far_foedder", "far_haar",
    "far_jakke", "far_bukser", "mor_kjole", "lampe", "roer", "mor_haar", "mor_naeb",
    "mor_foedder", "mor_krop", "mor_halskaede", "far_krop", "kiro_naeb", "kiro_krop",
    "kiro_foedder", "doerkam", "doer", "spejl", "papir", "skrald", "vask", "vandhane",
    "sprit", "roer_klips", "stole",
]

SWATCHES = [
    0xFF595E, 0xFF924C, 0xFFCA3A, 0xC5CA30, 0x8AC926, 0x52A675, 0x1982C4, 0x4267AC,
    0x6A4C93, 0xB5179E, 0xF15BB5, 0xFFADAD, 0xFFD6A5, 0xFDFFB6, 0xCAFFBF, 0x9BF6FF,
    0xA0C4FF, 0xBDB2FF, 0xFFC6FF, 0x8D6346, 0xC08552, 0xF2E8CF, 0x9E9E9E, 0xFFFFFF,
]

# -- shapes: ("rect", x, y, w, h, r) ("circle", cx, cy, r) ("ellipse", cx, cy, rx, ry)
#            ("poly", [(x, y), ...]) ("path", d, (x, y, w, h))


def _svg(shape, **st) -> str:
    kind = shape[0]
    if kind == "rect":
        return rect(*shape[1:5], r=shape[5], **st)
    if kind == "circle":
        return circle(*shape[1:4], **st)
    if kind == "ellipse":
        return ellipse(*shape[1:5], **st)
    if kind == "poly":
        return poly(shape[1], **st)
    return path(shape[1], **st)


def _bbox(shape) -> tuple:
    kind = shape[0]
    if kind == "rect":
        return shape[1], shape[2], shape[1] + shape[3], shape[2] + shape[4]
    if kind == "circle":
        _, cx, cy, r = shape
        return cx - r, cy - r, cx + r, cy + r
    if kind == "ellipse":
        _, cx, cy, rx, ry = shape
        return cx - rx, cy - ry, cx + rx, cy + ry
    if kind == "poly":
        xs = [p[0] for p in shape[1]]
        ys = [p[1] for p in shape[1]]
        return min(xs), min(ys), max(xs), max(ys)
    x, y, w, h = shape[2]
    return x, y, x + w, y + h


def _ellipse_band(cx, cy, rx, ry, y_top, y_bottom, steps=24) -> tuple:
    """The part of an ellipse between two heights, as a polygon."""
    pts_r, pts_l = [], []
    y_top, y_bottom = max(y_top, cy - ry + 0.01), min(y_bottom, cy + ry - 0.01)
    for i in range(steps + 1):
        y = y_top + (y_bottom - y_top) * i / steps
        half = rx * math.sqrt(max(0.0, 1 - ((y - cy) / ry) ** 2))
        pts_r.append((cx + half, y))
        pts_l.append((cx - half, y))
    return ("poly", [(round(x, 1), round(y, 1)) for x, y in pts_r + pts_l[::-1]])


def _band(points, width) -> tuple:
    """A tube of `width` along a polyline, as a polygon."""
    left, right = [], []
    for i, (x, y) in enumerate(points):
        x0, y0 = points[max(0, i - 1)]
        x1, y1 = points[min(len(points) - 1, i + 1)]
        dx, dy = x1 - x0, y1 - y0
        n = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / n * width / 2, dx / n * width / 2
        left.append((round(x + nx, 1), round(y + ny, 1)))
        right.append((round(x - nx, 1), round(y - ny, 1)))
    return ("poly", left + right[::-1])


def _curve(p0, p1, p2, steps=12) -> list:
    return [((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0],
             (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1])
            for t in (i / steps for i in range(steps + 1))]


class Figure:
    """One of the cast as the scenes draw it (art_people's layout: its height, head, neck, body,
    legs and beak), in plain shapes, standing with its feet on `floor` at `cx`, `k` times the
    scenes' size: grown-ups stand taller than the child, each with their own outline."""

    def __init__(self, who: str, cx: float, floor: float, k: float):
        self.who, self.f, self.lay = who, CAST[who], layout(who)
        self.cx, self.floor, self.k = cx, floor, k

    def x(self, v):
        return round(self.cx + (v - self.lay.cx) * self.k, 1)

    def y(self, v):
        return round(self.floor - (self.lay.height - v) * self.k, 1)

    def d(self, v):
        return round(v * self.k, 1)

    def _ellipse(self, cx, cy, rx, ry):
        return ("ellipse", self.x(cx), self.y(cy), self.d(rx), self.d(ry))

    def _rect(self, x, y, w, h, r=0):
        return ("rect", self.x(x), self.y(y), self.d(w), self.d(h), self.d(r))

    @property
    def _foot_y(self):
        return self.lay.height - 11

    def _leg_xs(self):
        rx = self.f.body[0]
        return [self.lay.cx + side * min(30, rx * 0.45) for side in (-1, 1)]

    def legs(self, width=None):
        if self.f.legs <= 10:
            return []
        width = width or (20 if self.f.legs_colour != FOOT else 10)
        top = self.lay.body_y + self.f.body[1] - 10
        return [self._rect(x - width / 2, top, width, self._foot_y - 4 - top) for x in
                self._leg_xs()]

    def body(self, legs: bool = True):
        """Head, neck, wings, body (and thin legs), all one region."""
        lay, f = self.lay, self.f
        rx, ry = f.body
        wing = 30 if f.neck < 0 else 40
        out = [self._ellipse(lay.cx - rx + 2, lay.body_y + 4, 17, wing),
               self._ellipse(lay.cx + rx - 2, lay.body_y + 4, 17, wing)]
        if legs:
            out += self.legs()
        if f.neck > 0:
            out.append(self._rect(lay.cx - 16, lay.head_y, 32,
                                  lay.body_y - ry - lay.head_y + 20, 10))
        out.append(self._ellipse(lay.cx, lay.body_y, rx, ry))
        out.append(("circle", self.x(lay.cx), self.y(lay.head_y), self.d(f.head)))
        if f.hairdo == "tuft":  # the child's tuft goes with the head
            top = lay.head_y - f.head
            out += [("circle", self.x(lay.cx + dx), self.y(top + dy), self.d(11))
                    for dx, dy in ((-14, -4), (2, -12), (18, -4))]
        return out

    def band(self, top: float, bottom: float):
        """The body's part between two heights (as parts of ry from its middle): clothes."""
        rx, ry = self.f.body
        by = self.lay.body_y
        return _ellipse_band(self.x(self.lay.cx), self.y(by), self.d(rx), self.d(ry),
                             self.y(by + top * ry), self.y(by + bottom * ry))

    def dress(self):
        rx, ry = self.f.body
        cx, by = self.lay.cx, self.lay.body_y
        pts = [(cx - rx * 0.55, by - ry * 0.35), (cx + rx * 0.55, by - ry * 0.35),
               (cx + rx * 1.35, by + ry + 4), (cx - rx * 1.35, by + ry + 4)]
        return [("poly", [(self.x(px), self.y(py)) for px, py in pts])]

    def feet(self):
        return [self._ellipse(x + side * 6, self._foot_y, 24, 11)
                for side, x in zip((-1, 1), self._leg_xs())]

    def beak(self):
        # larger than on the other pictures, so that a finger can paint it
        w, n = self.f.beak
        w, n = w * 1.3, n * 1.3
        cx, by = self.lay.cx, self.lay.beak_y - 2
        pts = [(cx - w / 2, by), (cx + w / 2, by), (cx + w * 0.22, by + n * 0.9), (cx, by + n),
               (cx - w * 0.22, by + n * 0.9)]
        return [("poly", [(self.x(px), self.y(py)) for px, py in pts])]

    def hair(self):
        f, lay = self.f, self.lay
        cx, hy, r = lay.cx, lay.head_y, f.head
        if f.hairdo == "bun":
            return [("circle", self.x(cx), self.y(hy - r - 12), self.d(20)),
                    _ellipse_band(self.x(cx), self.y(hy), self.d(r + 3), self.d(r + 3),
                                  self.y(hy - r - 3), self.y(hy - r * 0.45))]
        if f.hairdo == "bob":
            return [_ellipse_band(self.x(cx), self.y(hy), self.d(r + 7), self.d(r + 8),
                                  self.y(hy - r - 8), self.y(hy - r * 0.35)),
                    self._rect(cx - r - 7, hy - r * 0.5, 14, r * 0.9, 6),
                    self._rect(cx + r - 7, hy - r * 0.5, 14, r * 0.9, 6)]
        # short hair
        return [_ellipse_band(self.x(cx), self.y(hy), self.d(r + 4), self.d(r + 6),
                              self.y(hy - r - 6), self.y(hy - r * 0.3))]

    def necklace(self):
        by, ry = self.lay.body_y, self.f.body[1]
        return [("circle", self.x(self.lay.cx - 24 + i * 12),
                 self.y(by - ry * 0.35 + 8 - abs(i - 2) * 4), self.d(7)) for i in range(5)]

    def arm(self, side: int = -1) -> tuple:
        """Where a tube meets the wing on `side` (-1 left)."""
        return (self.x(self.lay.cx + side * (self.f.body[0] - 4)), self.y(self.lay.body_y - 4))

    def eyes(self, glasses=False):
        out = ""
        r = self.lay.eye_r
        for ex, ey in self.lay.eyes:
            out += circle(self.x(ex), self.y(ey), self.d(r), fill="#ffffff", width=3)
            out += circle(self.x(ex + 1), self.y(ey + 2), self.d(r * 0.5), fill=INK, width=0)
            if glasses:
                out += circle(self.x(ex), self.y(ey), self.d(r + 6), width=3)
        return out


K = 0.62  # the people's size on the page against the scenes'
KIRO = Figure("kiro", 205, 640, K)
NURSE = Figure("sygep", 345, 640, K)
FATHER = Figure("far", 520, 640, K)
MOTHER = Figure("mor", 690, 640, K)

TUBE = _curve((130, 430), (126, 560), KIRO.arm(-1))  # from the machine down to the arm


def _chairs():
    out = []
    for x in (520, 690):
        out += [("rect", x - 44, 652, 88, 30, 10), ("rect", x - 50, 680, 100, 20, 8),
                ("rect", x - 44, 698, 14, 50, 4), ("rect", x + 30, 698, 14, 50, 4)]
    return out


SHAPES = {
    "gulv": [("poly", [(20, 540), (790, 540), (790, 760), (20, 760)])],
    "vaeg1": [("rect", 20, 130, 470, 410, 0)],
    "vaeg2": [("rect", 490, 130, 300, 410, 0)],
    "doerkam": [("poly", [(660, 540), (660, 250), (780, 250), (780, 540), (764, 540),
                          (764, 268), (676, 268), (676, 540)])],
    "doer": [("rect", 676, 268, 88, 272, 0)],
    "spejl": [("ellipse", 390, 232, 42, 55)],
    "papir": [("rect", 280, 190, 56, 60, 8), ("poly", [(290, 250), (326, 250), (322, 292),
                                                       (294, 292)])],
    "sprit": [("rect", 444, 214, 38, 62, 8), ("rect", 456, 196, 14, 20, 3)],
    "vask": [("path", "M326,330 L454,330 Q454,388 390,390 Q326,388 326,330 Z",
              (326, 330, 128, 60))],
    "vandhane": [("poly", [(380, 332), (380, 300), (428, 300), (428, 316), (396, 316),
                           (396, 332)])],
    "lampe": [("poly", [(140, 170), (240, 170), (266, 220), (114, 220)])],
    "skaerm2": [("rect", 170, 250, 100, 70, 10)],
    "skrald": [("poly", [(446, 492), (510, 492), (502, 578), (454, 578)]),
               ("rect", 438, 478, 80, 16, 6)],
    "maskine": [("rect", 28, 330, 102, 240, 16)],
    "skaerm1": [("rect", 40, 348, 78, 62, 8)],
    "roer": [_band(TUBE, 14)],
    "roer_klips": [("rect", round(TUBE[6][0] - 14, 1), round(TUBE[6][1] - 14, 1), 28, 28, 6)],
    "sygep_krop": NURSE.body() + NURSE.feet(),
    "sygep_kittel": [NURSE.band(-0.7, 1.0)],
    "sygep_haar": NURSE.hair(),
    "sygep_naeb": NURSE.beak(),
    "kiro_krop": KIRO.body(),
    "kiro_toej": [KIRO.band(-0.25, 1.0)],
    "kiro_foedder": KIRO.feet(),
    "kiro_naeb": KIRO.beak(),
    "far_krop": FATHER.body(legs=False),
    "far_jakke": [FATHER.band(-0.8, 0.95)],
    "far_bukser": FATHER.legs(),
    "far_foedder": FATHER.feet(),
    "far_haar": FATHER.hair(),
    "far_naeb": FATHER.beak(),
    "mor_krop": MOTHER.body(),
    "mor_kjole": MOTHER.dress(),
    "mor_foedder": MOTHER.feet(),
    "mor_haar": MOTHER.hair(),
    "mor_naeb": MOTHER.beak(),
    "mor_halskaede": MOTHER.necklace(),
    "stole": _chairs(),
}

# Back to front. Feet go behind bodies, clothes over bodies, faces and hair on top; the
# father's trousers over the lower edge of his jacket.
STACKING = [
    "vaeg1", "vaeg2", "gulv", "doerkam", "doer", "spejl", "papir", "sprit", "vask", "vandhane",
    "lampe", "skaerm2", "skrald", "maskine", "skaerm1",
    "sygep_krop", "sygep_kittel", "sygep_haar", "sygep_naeb",
    "kiro_foedder", "kiro_krop", "kiro_toej", "kiro_naeb",
    "far_foedder", "far_krop", "far_jakke", "far_bukser", "far_haar", "far_naeb",
    "mor_foedder", "mor_krop", "mor_kjole", "mor_halskaede", "mor_haar", "mor_naeb",
    "roer", "roer_klips", "stole",
]

assert sorted(STACKING) == sorted(OBJECTS) and len(OBJECTS) == 38
assert len(SWATCHES) == 24 and len(set(SWATCHES)) == 24 and 0 not in SWATCHES


def _drawn_at(scale: float, x0: float, y0: float, x1: float, y1: float, body: str) -> tuple:
    """Size, body and origin of a picture of page coordinates x0..x1, y0..y1 drawn at `scale`:
    the scale is drawn into the picture, so placing it needs none (a scaled placement would be
    resampled on every frame)."""
    k = scale
    return ((x1 - x0) * k, (y1 - y0) * k,
            f'<g transform="scale({k}) translate({-x0},{-y0})">{body}</g>', (-x0 * k, -y0 * k))


def _key(base: str, scale: float) -> str:
    return base if scale == 1.0 else f"{base}_{round(scale * 100)}"


def region(name: str, scale: float = 1.0) -> object:
    """One paintable region: white shapes in a picture whose bounds are the shapes' box."""
    shapes = SHAPES[name]
    boxes = [_bbox(s) for s in shapes]
    x0 = math.floor(min(b[0] for b in boxes)) - 2
    y0 = math.floor(min(b[1] for b in boxes)) - 2
    x1 = math.ceil(max(b[2] for b in boxes)) + 2
    y1 = math.ceil(max(b[3] for b in boxes)) + 2
    body = "".join(_svg(s, fill="#ffffff", width=0) for s in shapes)
    w, h, drawn, origin = _drawn_at(scale, x0, y0, x1, y1, body)
    return art(_key(f"farve_{name}", scale), w, h, drawn, origin=origin)


# What is drawn with a region's outline but never painted.
DETAILS = {
    "kiro_krop": KIRO.eyes(), "sygep_krop": NURSE.eyes(), "far_krop": FATHER.eyes(True),
    "mor_krop": MOTHER.eyes(),
    "doer": circle(750, 410, 7, fill=INK, width=0),
    "lampe": path("M190,130 L190,170", width=4),
    "skaerm2": path("M220,320 L220,340", width=4),
}


def outline(name: str, scale: float = 1.0) -> list:
    """The outline of one region (and its details), in the same coordinates; its lines keep
    their width at any scale. One picture, or for a plain frame (FRAMES) the strips along its
    edges: a picture costs what its box holds, and the middle of a frame holds nothing."""
    w, h, drawn, origin = _outline_drawn(name, scale)
    key = _key(f"farve_{name}_streg", scale)
    if name not in FRAMES:
        return [art(key, w, h, drawn, origin=origin)]
    # Each strip lies on the whole picture's pixel grid (whole stage units from its corner),
    # so that its pixels are the whole picture's own; FRAME_STRIP page units inside the
    # outer edge hold the line.
    n = math.ceil(FRAME_STRIP * scale)
    bottom, right = math.floor(h - n), math.floor(w - n)
    strips = [("top", 0, 0, w, n), ("bottom", 0, bottom, w, h - bottom),
              ("left", 0, n, n, bottom - n), ("right", right, n, w - right, bottom - n)]
    return [art(f"{key}_{side}", sw, sh, f'<g transform="translate({-ox},{-oy})">{drawn}</g>',
                origin=(origin[0] - ox, origin[1] - oy))
            for side, ox, oy, sw, sh in strips]


# Regions drawn as a plain rectangle, large enough that their outlines go in strips, and how
# far in from the outline's box a strip reaches (the box's margin, half the line and more).
FRAMES = ("vaeg1", "vaeg2", "gulv")
FRAME_STRIP = 10


def _outline_drawn(name: str, scale: float) -> tuple:
    shapes = SHAPES[name]
    boxes = [_bbox(s) for s in shapes]
    x0 = math.floor(min(b[0] for b in boxes)) - 4
    y0 = math.floor(min(b[1] for b in boxes)) - 4
    x1 = math.ceil(max(b[2] for b in boxes)) + 4
    y1 = math.ceil(max(b[3] for b in boxes)) + 4
    if name == "lampe":
        y0 = 126
    if name == "skaerm2":
        y1 = 344
    body = "".join(_svg(s, fill="none", width=4 / scale) for s in shapes) + DETAILS.get(name, "")
    return _drawn_at(scale, x0, y0, x1, y1, body)
