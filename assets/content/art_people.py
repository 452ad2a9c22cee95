"""The cast: bird-folk of different sizes, shapes and colours, and Kiro's unicorn.

Each character is one entry in CAST: how tall it stands, the shape of its body, head, neck and
legs, its feathers, clothes, hair and beak. The children (Kiro, Fimme) are small with big
heads; the grown-ups stand a head taller on longer legs, each with an outline of their own;
the mascot Pello is a round ball of a bird, the only blue one.

Every standing figure has its feet `FEET` below its picture's origin, whatever its height, so
a figure placed where another stood stands on the same floor: the grown-ups reach higher above
the origin. A figure can wear a mood (`MOODS`): its brows, eyes and beak show it. The faces are
given to the talking characters (`face_of`, `mouth_art`, `lids_art`) from the same layout, so
a blink or an open beak lies exactly over the eyes and beak drawn here.
"""

from __future__ import annotations

from dataclasses import dataclass

from .svg import INK, art, circle, ellipse, fmt, line, path, poly, rect, star

FEET = 125  # the bottom of a standing figure's feet lies this far below its origin
BEAK = "#f59f3a"
SKIN_BEAK = BEAK
FOOT = "#f8961e"
MOUTH = "#7a2e3b"
CHEEK = "#ff8fa3"

MOODS = ("glad", "bekymret", "lettet")  # happy, worried, relieved; asleep is a pose in bed


@dataclass(frozen=True)
class Figure:
    feathers: str
    clothes: str
    outfit: str  # shirt, dress, gown, coat, tunic, apron, jacket, scarf
    hair: str
    hairdo: str  # tuft, pigtails, bun, bald, bob, curls, short, crest
    head: float  # radius
    body: tuple  # (half width, half height) of the body
    neck: float  # shown between head and body; below 0 the head sits into the body
    legs: float
    beak: tuple  # (width, length)
    extras: tuple = ()
    width: int = 200
    legs_colour: str = FOOT


CAST = {
    # Kiro, five: small and round, yellow, a blue shirt with a star, a red-orange tuft.
    "kiro": Figure("#ffd166", "#4f9de8", "shirt", "#f4845f", "tuft", 54, (60, 56), -16, 6,
                   (28, 22), ("star",)),
    # Fimme: small, light green and pear-shaped, a pink dress, two green pigtails and a bow.
    "fimme": Figure("#b8e28c", "#f28482", "dress", "#5e9c4a", "pigtails", 52, (56, 58), -16, 6,
                    (26, 20), ("bow",)),
    # The nurse: tall, peach, a light-blue tunic and a white cap with a red cross.
    "sygep": Figure("#f6c6a0", "#a8dadc", "tunic", "#8a5a44", "bob", 44, (60, 70), 12, 30,
                    (24, 22), ("cap",), 210),
    # The doctor: the tallest, warm grey, long-necked and long-beaked, a white coat.
    "laege": Figure("#cfc6b8", "#ffffff", "coat", "#7a7a8c", "bald", 44, (56, 80), 16, 38,
                    (22, 34), ("stethoscope",), 200),
    # Father: tall and broad, brown, a teal jacket and dark trousers, glasses, a moustache.
    "far": Figure("#c08a5b", "#2a9d8f", "jacket", "#4a3426", "short", 48, (70, 74), 10, 32,
                  (30, 22), ("glasses", "moustache"), 220, "#44556b"),
    # Mother: tall and slender, pink, a long neck, a wide purple dress, a bun and a necklace.
    "mor": Figure("#f7b7c3", "#9b5de5", "dress", "#b5651d", "bun", 42, (52, 72), 18, 28,
                  (24, 20), ("necklace",), 210),
    # The dietitian: round and plump, lavender, a green apron with an apple, orange curls.
    "dietist": Figure("#d5c2f0", "#8fd694", "apron", "#ff9f1c", "curls", 46, (74, 66), 6, 26,
                      (28, 22), ("apple",), 220),
    # Pello, the mascot: one round blue ball of a bird with a crest and a big beak.
    "pello": Figure("#8fd3f4", "#ffd166", "scarf", "#3d8bd4", "crest", 0, (80, 80), 0, 8,
                    (44, 40), ("bigbeak",)),
}


@dataclass(frozen=True)
class Layout:
    """Where a figure's parts lie in its picture (x to the right, y down, feet at the bottom)."""

    width: float
    height: float
    cx: float
    body_y: float
    head_y: float
    eyes: tuple
    eye_r: float
    beak_y: float  # top of the beak

    @property
    def origin(self) -> tuple:
        return (self.width / 2, self.height - FEET)


HAIR_ROOM = {"tuft": 35, "pigtails": 16, "bun": 34, "bald": 6, "bob": 28, "curls": 22,
             "short": 12, "crest": 34}


def layout(who: str) -> Layout:
    f = CAST[who]
    rx, ry = f.body
    if f.hairdo == "crest":  # Pello: the head is the top of the round body
        height = 11 + f.legs + 2 * ry + HAIR_ROOM["crest"] + 8
        body_y = height - 11 - f.legs - ry
        head_y = body_y - 22
        r = 15
        eyes = ((f.width / 2 - 26, head_y - 12), (f.width / 2 + 26, head_y - 12))
        return Layout(f.width, height, f.width / 2, body_y, head_y, eyes, r, head_y + 8)
    top_room = HAIR_ROOM[f.hairdo] + (14 if "cap" in f.extras else 0)
    height = 11 + f.legs + 2 * ry - 6 + f.neck + 2 * f.head + top_room
    body_y = height - 11 - f.legs - ry + 6
    head_y = body_y - ry - f.neck - f.head
    r = 15 if f.head > 50 else 12
    dx = f.head * 0.42
    eyes = ((f.width / 2 - dx, head_y - f.head * 0.1), (f.width / 2 + dx, head_y - f.head * 0.1))
    return Layout(f.width, height, f.width / 2, body_y, head_y, eyes, r,
                  head_y + f.head * 0.28)


# -- the parts -----------------------------------------------------------------------------

def _open_beak(cx: float, by: float, w: float, n: float, drop: float) -> str:
    """A beak opened by `drop`: the mouth between its upper and its lowered lower half."""
    return (ellipse(cx, by + n * 0.45 + drop / 2, w * 0.32, n * 0.12 + drop / 2, fill=MOUTH,
                    width=3)
            + path(f"M{fmt(cx - w * 0.4)},{fmt(by + n * 0.4 + drop)} Q{fmt(cx)},"
                   f"{fmt(by + n * 0.55 + drop)} {fmt(cx + w * 0.4)},{fmt(by + n * 0.4 + drop)} "
                   f"Q{fmt(cx + w * 0.2)},{fmt(by + n * 0.95 + drop)} {fmt(cx)},"
                   f"{fmt(by + n + drop)} Q{fmt(cx - w * 0.2)},{fmt(by + n * 0.95 + drop)} "
                   f"{fmt(cx - w * 0.4)},{fmt(by + n * 0.4 + drop)} Z", fill=BEAK, width=4)
            + path(f"M{fmt(cx - w / 2)},{fmt(by)} Q{fmt(cx)},{fmt(by - n * 0.2)} "
                   f"{fmt(cx + w / 2)},{fmt(by)} Q{fmt(cx + w * 0.25)},{fmt(by + n * 0.45)} "
                   f"{fmt(cx)},{fmt(by + n * 0.5)} Q{fmt(cx - w * 0.25)},{fmt(by + n * 0.45)} "
                   f"{fmt(cx - w / 2)},{fmt(by)} Z", fill=BEAK, width=4))


def _beak(cx: float, by: float, w: float, n: float, mood: str) -> str:
    """A closed beak, its tip down, with the line where it closes shaped by the mood; a happy
    beak is a little open."""
    if mood == "glad":
        return _open_beak(cx, by, w, n, 0.3 * n)
    s = path(f"M{fmt(cx - w / 2)},{fmt(by)} Q{fmt(cx)},{fmt(by - n * 0.2)} {fmt(cx + w / 2)},"
             f"{fmt(by)} Q{fmt(cx + w * 0.22)},{fmt(by + n * 0.9)} {fmt(cx)},{fmt(by + n)} "
             f"Q{fmt(cx - w * 0.22)},{fmt(by + n * 0.9)} {fmt(cx - w / 2)},{fmt(by)} Z",
             fill=BEAK, width=5)
    y = by + n * 0.42
    half = w * 0.36
    if mood in ("glad", "lettet"):  # a smile: the line bends down in the middle and up at ends
        s += path(f"M{fmt(cx - half - 3)},{fmt(y - 4)} Q{fmt(cx)},{fmt(y + 8)} "
                  f"{fmt(cx + half + 3)},{fmt(y - 4)}", width=3.5)
    elif mood == "bekymret":  # a wobbly line
        s += path(f"M{fmt(cx - half)},{fmt(y + 2)} Q{fmt(cx - half / 2)},{fmt(y - 3)} "
                  f"{fmt(cx)},{fmt(y + 1)} Q{fmt(cx + half / 2)},{fmt(y + 5)} "
                  f"{fmt(cx + half)},{fmt(y)}", width=3.5)
    else:
        s += path(f"M{fmt(cx - half)},{fmt(y)} Q{fmt(cx)},{fmt(y + 3)} {fmt(cx + half)},"
                  f"{fmt(y)}", width=3)
    return s


def _eyes(lay: Layout, skin: str, mood: str) -> str:
    r = lay.eye_r
    s = []
    for i, (ex, ey) in enumerate(lay.eyes):
        side = -1 if i == 0 else 1  # -1: the left eye, towards the middle is +x
        if mood == "sover":
            s.append(path(f"M{fmt(ex - r)},{fmt(ey)} Q{fmt(ex)},{fmt(ey + r * 0.7)} "
                          f"{fmt(ex + r)},{fmt(ey)}", width=4))
            continue
        s.append(circle(ex, ey, r, fill="#ffffff", width=4))
        look = -2 if mood == "bekymret" else 2  # worried eyes glance up
        s.append(circle(ex + 2 * -side * 0 + 1, ey + look, r * 0.5, fill=INK, width=0))
        s.append(circle(ex + r * 0.35, ey + look - r * 0.3, r * 0.17, fill="#ffffff", width=0))
        if mood == "lettet":  # heavy, content lids over the top half
            s.append(path(f"M{fmt(ex - r - 1)},{fmt(ey + 1)} A{fmt(r + 1)},{fmt(r + 1)} 0 0 1 "
                          f"{fmt(ex + r + 1)},{fmt(ey + 1)} Z", fill=skin, width=4))
        # brows
        bx0, bx1 = ex - r * 0.9, ex + r * 0.9
        by = ey - r - 7
        if mood == "bekymret":  # raised towards the middle
            inner, outer = (bx1, bx0) if side < 0 else (bx0, bx1)
            s.append(line(outer, by + 4, inner, by - 7, width=5))
        elif mood == "glad":
            s.append(path(f"M{fmt(bx0)},{fmt(by)} Q{fmt(ex)},{fmt(by - 9)} {fmt(bx1)},{fmt(by)}",
                          width=4.5))
        elif mood == "lettet":
            s.append(path(f"M{fmt(bx0)},{fmt(by + 1)} Q{fmt(ex)},{fmt(by - 4)} {fmt(bx1)},"
                          f"{fmt(by + 1)}", width=4.5))
    return "".join(s)


def _hair(f: Figure, lay: Layout) -> str:
    cx, hy, r = lay.cx, lay.head_y, f.head
    top = hy - r
    c = f.hair
    if f.hairdo == "tuft":
        return path(f"M{fmt(cx - 22)},{fmt(top + 6)} C{fmt(cx - 30)},{fmt(top - 16)} "
                    f"{fmt(cx - 8)},{fmt(top - 18)} {fmt(cx - 4)},{fmt(top)} "
                    f"C{fmt(cx - 4)},{fmt(top - 20)} {fmt(cx + 18)},{fmt(top - 20)} "
                    f"{fmt(cx + 14)},{fmt(top + 2)} C{fmt(cx + 24)},{fmt(top - 14)} "
                    f"{fmt(cx + 40)},{fmt(top - 6)} {fmt(cx + 24)},{fmt(top + 12)}",
                    fill=c, width=5)
    if f.hairdo == "pigtails":
        s = ""
        for side in (-1, 1):
            x = cx + side * (r + 4)
            tip_x, tip_y = x + side * 22, hy + r * 0.55
            s += path(f"M{fmt(x - side * 6)},{fmt(hy - r * 0.6)} Q{fmt(x + side * 30)},"
                      f"{fmt(hy - r * 0.7)} {fmt(tip_x)},{fmt(tip_y)} Q{fmt(x - side * 4)},"
                      f"{fmt(hy)} {fmt(x - side * 6)},{fmt(hy - r * 0.6)} Z", fill=c, width=5)
            s += circle(x + side * 2, hy - r * 0.55, 7, fill="#ff70a6", width=3)
        s += path(f"M{fmt(cx - r * 0.8)},{fmt(hy - r * 0.55)} Q{fmt(cx)},{fmt(top - 12)} "
                  f"{fmt(cx + r * 0.8)},{fmt(hy - r * 0.55)} Q{fmt(cx)},{fmt(top + 12)} "
                  f"{fmt(cx - r * 0.8)},{fmt(hy - r * 0.55)} Z", fill=c, width=5)
        return s
    if f.hairdo == "bun":
        return (circle(cx, top - 14, 20, fill=c, width=5)
                + path(f"M{fmt(cx - r)},{fmt(hy - 2)} Q{fmt(cx - r)},{fmt(top - 6)} {fmt(cx)},"
                       f"{fmt(top - 4)} Q{fmt(cx + r)},{fmt(top - 6)} {fmt(cx + r)},{fmt(hy - 2)} "
                       f"Q{fmt(cx)},{fmt(top + 18)} {fmt(cx - r)},{fmt(hy - 2)} Z", fill=c,
                       width=5))
    if f.hairdo == "bald":  # grey tufts over the ears
        return "".join(ellipse(cx + side * (r - 2), hy - r * 0.35, 12, 16, fill=c, width=4)
                       for side in (-1, 1))
    if f.hairdo == "bob":
        return path(f"M{fmt(cx - r - 6)},{fmt(hy + 12)} Q{fmt(cx - r - 8)},{fmt(top - 10)} "
                    f"{fmt(cx)},{fmt(top - 8)} Q{fmt(cx + r + 8)},{fmt(top - 10)} "
                    f"{fmt(cx + r + 6)},{fmt(hy + 12)} L{fmt(cx + r - 4)},{fmt(hy + 12)} "
                    f"L{fmt(cx + r - 6)},{fmt(hy - r * 0.45)} Q{fmt(cx)},{fmt(top + 2)} "
                    f"{fmt(cx - r + 6)},{fmt(hy - r * 0.45)} L{fmt(cx - r + 4)},{fmt(hy + 12)} Z",
                    fill=c, width=5)
    if f.hairdo == "curls":
        return "".join(circle(cx + dx, top + dy, 13, fill=c, width=4)
                       for dx, dy in ((-34, 10), (-20, -4), (0, -10), (20, -4), (34, 10)))
    if f.hairdo == "short":
        return path(f"M{fmt(cx - r + 2)},{fmt(hy - r * 0.3)} Q{fmt(cx - r)},{fmt(top - 10)} "
                    f"{fmt(cx)},{fmt(top - 10)} Q{fmt(cx + r)},{fmt(top - 10)} "
                    f"{fmt(cx + r - 2)},{fmt(hy - r * 0.3)} Q{fmt(cx)},{fmt(top + 6)} "
                    f"{fmt(cx - r + 2)},{fmt(hy - r * 0.3)} Z", fill=c, width=5)
    return ""


def _clothes(f: Figure, lay: Layout, cid: str) -> tuple:
    """(clothes clipped to the body, clothes drawn over it unclipped)."""
    cx, by = lay.cx, lay.body_y
    rx, ry = f.body
    top, bottom = by - ry, by + ry
    c = f.clothes
    if f.outfit == "shirt":
        clipped = rect(cx - rx, by - ry * 0.25, 2 * rx, ry * 1.4, fill=c, width=0)
    elif f.outfit == "dress":
        clipped = poly([(cx - rx * 0.45, by - ry * 0.55), (cx + rx * 0.45, by - ry * 0.55),
                        (cx + rx * 1.1, bottom), (cx - rx * 1.1, bottom)], fill=c, width=0)
    elif f.outfit == "tunic":
        clipped = (rect(cx - rx, by - ry * 0.7, 2 * rx, ry * 1.8, fill=c, width=0)
                   + poly([(cx - 20, by - ry * 0.7), (cx + 20, by - ry * 0.7), (cx, by - ry * 0.3)],
                          fill="#ffffff", width=0))
    elif f.outfit == "coat":
        clipped = rect(cx - rx, by - ry * 0.8, 2 * rx, ry * 1.9, fill=c, width=0)
    elif f.outfit == "jacket":
        clipped = rect(cx - rx, by - ry * 0.8, 2 * rx, ry * 1.9, fill=c, width=0)
    elif f.outfit == "apron":
        clipped = (rect(cx - rx * 0.5, by - ry * 0.6, rx, ry * 1.7, 12, fill=c, width=0))
    else:  # scarf
        clipped = rect(cx - rx, by + ry * 0.3, 2 * rx, ry * 0.26, fill=c, width=0)
    over = ""
    if f.outfit == "dress" and f.neck > 0:
        # A grown-up's dress flares out beyond the body: her outline of her own.
        over = poly([(cx - rx * 0.55, by - ry * 0.35), (cx + rx * 0.55, by - ry * 0.35),
                     (cx + rx * 1.35, bottom + 4), (cx - rx * 1.35, bottom + 4)], fill=c)
    if f.outfit in ("coat", "jacket"):
        over += line(cx, by - ry * 0.8, cx, bottom - 4, width=4)
        over += (circle(cx, by - ry * 0.2, 4, fill=INK, width=0)
                 + circle(cx, by + ry * 0.2, 4, fill=INK, width=0))
        if f.outfit == "coat":  # lapels
            over += (path(f"M{fmt(cx - 22)},{fmt(top + 6)} L{fmt(cx)},{fmt(by - ry * 0.4)} "
                          f"L{fmt(cx + 22)},{fmt(top + 6)}", width=4))
    if f.outfit == "scarf":
        over += (path(f"M{fmt(cx + 24)},{fmt(by + ry * 0.5)} l10,30 l16,-5 l-8,-27 Z",
                      fill=c, width=4))
    return f'<g clip-path="url(#{cid})">{clipped}</g>', over


def _extras(f: Figure, lay: Layout, mood: str) -> str:
    cx, by, hy = lay.cx, lay.body_y, lay.head_y
    rx, ry = f.body
    r = f.head
    s = []
    if "star" in f.extras:
        s.append(poly(star(cx, by + ry * 0.3, 18, 8), fill="#ffe066", width=4))
    if "apple" in f.extras:
        s.append(circle(cx, by + ry * 0.25, 15, fill="#e63946", width=4)
                 + line(cx, by + ry * 0.25 - 15, cx + 4, by + ry * 0.25 - 25, width=4))
    if "necklace" in f.extras:
        for i in range(5):
            s.append(circle(cx - 20 + i * 10, by - ry + 8 + abs(i - 2) * -3 + 6, 5,
                            fill="#ffd6ff", width=3))
    if "stethoscope" in f.extras:
        s.append(path(f"M{fmt(cx - 22)},{fmt(by - ry + 4)} Q{fmt(cx - 26)},{fmt(by)} {fmt(cx)},"
                      f"{fmt(by + 8)} Q{fmt(cx + 26)},{fmt(by)} {fmt(cx + 22)},{fmt(by - ry + 4)}",
                      width=5))
        s.append(circle(cx, by + 16, 8, fill="#adb5bd", width=4))
    if "cap" in f.extras:
        top = hy - r
        s.append(rect(cx - 30, top - 24, 60, 26, 8, fill="#ffffff", width=5))
        s.append(rect(cx - 4, top - 20, 8, 18, fill="#e63946", width=0)
                 + rect(cx - 9, top - 15, 18, 8, fill="#e63946", width=0))
    if "bow" in f.extras:
        top = hy - r
        s.append(path(f"M{fmt(cx)},{fmt(top - 2)} l-22,-14 l0,28 Z M{fmt(cx)},{fmt(top - 2)} "
                      f"l22,-14 l0,28 Z", fill="#ff70a6", width=4))
    return "".join(s)


def _face_extras(f: Figure, lay: Layout) -> str:
    s = []
    r = lay.eye_r
    if "glasses" in f.extras:
        (x0, y0), (x1, y1) = lay.eyes
        s.append(circle(x0, y0, r + 6, width=4) + circle(x1, y1, r + 6, width=4)
                 + line(x0 + r + 6, y0, x1 - r - 6, y1, width=4))
    if "moustache" in f.extras:
        w, _ = f.beak
        y = lay.beak_y + 4
        s.append(path(f"M{fmt(lay.cx)},{fmt(y)} q-14,-8 -28,4 q14,4 28,-4 Z "
                      f"M{fmt(lay.cx)},{fmt(y)} q14,-8 28,4 q-14,4 -28,-4 Z",
                      fill=f.hair, width=3))
    return "".join(s)


def person_body(who: str, mood: str = "") -> tuple:
    """(SVG body, defs) of a figure standing in its layout's box, feet at the bottom."""
    f, lay = CAST[who], layout(who)
    cx, by, hy = lay.cx, lay.body_y, lay.head_y
    rx, ry = f.body
    foot_y = lay.height - 11
    cid = f"clip_{who}"
    s = []
    # feet and legs first, so the body overlaps them
    for side in (-1, 1):
        x = cx + side * min(30, rx * 0.45)
        if f.legs > 10:
            width = 20 if f.legs_colour != FOOT else 9
            s.append(line(x, by + ry - 10, x, foot_y - 4, stroke=f.legs_colour, width=width))
            if width > 10:
                s.append(line(x, by + ry - 10, x, foot_y - 4, width=0))
        s.append(ellipse(x + side * 6, foot_y, 24, 11, fill=FOOT))
    # wings
    wing_ry = 30 if f.neck < 0 else 40
    for side in (-1, 1):
        s.append(ellipse(cx + side * (rx - 2), by + 4, 17, wing_ry, fill=f.feathers))
    clipped, over = _clothes(f, lay, cid)
    if f.neck > 0:  # a neck between head and body
        s.append(rect(cx - 16, hy, 32, by - ry - hy + 20, 10, fill=f.feathers))
    if f.outfit == "dress" and f.neck > 0:
        s.append(over)
        over = ""
    s.append(ellipse(cx, by, rx, ry, fill=f.feathers, width=0))
    s.append(clipped)
    s.append(ellipse(cx, by, rx, ry))
    s.append(over)
    s.append(_extras(f, lay, mood))
    if f.hairdo != "crest":
        s.append(circle(cx, hy, f.head, fill=f.feathers))
        s.append(_hair(f, lay))
    else:  # Pello's crest of three feathers
        top = by - ry
        for dx, lean in ((-14, -10), (0, 0), (14, 10)):
            s.append(path(f"M{fmt(cx + dx - 6)},{fmt(top + 8)} Q{fmt(cx + dx + lean - 4)},"
                          f"{fmt(top - 26)} {fmt(cx + dx + lean)},{fmt(top - 30)} "
                          f"Q{fmt(cx + dx + lean + 6)},{fmt(top - 8)} {fmt(cx + dx + 6)},"
                          f"{fmt(top + 8)} Z", fill=f.hair, width=4))
    s.append(_eyes(lay, f.feathers, mood))
    (x0, y0), (x1, y1) = lay.eyes
    cheek = 0.8 if mood in ("glad", "lettet") else 0.5
    s.append(circle(x0 - 16, y0 + 24, 9, fill=CHEEK, width=0, opacity=cheek))
    s.append(circle(x1 + 16, y1 + 24, 9, fill=CHEEK, width=0, opacity=cheek))
    w, n = f.beak
    s.append(_beak(cx, lay.beak_y, w, n, mood))
    s.append(_face_extras(f, lay))
    if mood == "bekymret":  # a drop of worry by the brow
        x, y = x1 + lay.eye_r + 14, y1 - lay.eye_r - 6
        s.append(path(f"M{fmt(x)},{fmt(y)} q-8,12 0,16 q8,-4 0,-16 Z", fill="#9bd5ff", width=3))
    defs = (f'<clipPath id="{cid}"><ellipse cx="{fmt(cx)}" cy="{fmt(by)}" rx="{fmt(rx)}" '
            f'ry="{fmt(ry)}"/></clipPath>')
    return "".join(s), defs


def _key(who: str, mood: str) -> str:
    return f"{who}_{mood}" if mood else who


def person(who: str, scale: float = 1.0, mood: str = "") -> object:
    """`who` standing, its feet FEET below the origin (times `scale`)."""
    body, defs = person_body(who, mood)
    lay = layout(who)
    w, h = lay.width * scale, lay.height * scale
    inner = f'<g transform="scale({fmt(scale)})">{body}</g>' if scale != 1.0 else body
    ox, oy = lay.origin
    return art(f"person_{_key(who, mood)}" + (f"_{int(scale * 100)}" if scale != 1.0 else ""),
               w, h, inner, defs, origin=(ox * scale, oy * scale))


# -- poses ---------------------------------------------------------------------------------

BED_HEAD = (95, 46)  # where a figure's head lies in a bed's picture
BED_SIZE = (320, 236)


def bed_transform(who: str) -> tuple:
    lay = layout(who)
    s = 0.55 * 54 / CAST[who].head
    return (BED_HEAD[0] - s * lay.cx, BED_HEAD[1] - s * lay.head_y, s)


def lying_person(who: str, mood: str = "") -> object:
    """A person sitting up in bed under a blanket, head on a pillow."""
    body, defs = person_body(who, mood)
    tx, ty, sc = bed_transform(who)
    s = [rect(10, 150, 300, 40, 10, fill="#d9c2a7"),  # bed frame
         line(30, 190, 30, 228) + line(290, 190, 290, 228),
         rect(16, 118, 292, 40, 14, fill="#ffffff"),  # mattress
         ellipse(70, 112, 52, 22, fill="#e9f5ff"),  # pillow
         f'<g transform="translate({fmt(tx)},{fmt(ty)}) scale({fmt(sc)})">{body}</g>',
         rect(84, 100, 222, 58, 22, fill="#a0c4ff"),  # blanket
         path("M110,122 Q180,108 290,124", stroke="#7fa8e8", width=5)]
    return art(f"bed_{_key(who, mood)}", *BED_SIZE, "".join(s), defs)


def sleeping_in_bed(who: str) -> object:
    """A person asleep in bed, eyes shut."""
    bed = lying_person(who, "sover")
    return type(bed)(f"sleeping_{who}", bed.svg, bed.bounds)


def lying_flat(who: str) -> object:
    """A person lying on the back (head to the left) under a blanket."""
    body, defs = person_body(who)
    lay = layout(who)
    sc = 0.9 * 240 / max(240, lay.height)
    # The figure's height runs to the right, its middle 140 down the picture.
    tx, ty = 20, 140 + sc * lay.cx
    neck = 20 + sc * (lay.head_y + CAST[who].head)
    s = [f'<g transform="translate({fmt(tx)},{fmt(ty)}) rotate(-90) scale({fmt(sc)})">{body}</g>',
         rect(neck - 8, 112, 300 - neck + 8, 96, 30, fill="#a0c4ff", width=6),
         path(f"M{fmt(neck + 12)},140 Q200,128 290,142", stroke="#7fa8e8", width=5)]
    return art(f"flat_{who}", 320, 240, "".join(s), defs)


def with_flowers(who: str) -> object:
    """`who` standing, happy, holding flowers in front."""
    p = person(who, mood="glad")
    lay, f = layout(who), CAST[who]
    hx, hy = lay.cx + f.body[0] - 8, lay.body_y + 10  # the wing's tip
    extra = (line(hx, hy, hx - 30, hy - 56, stroke="#2d6a4f", width=5)
             + line(hx, hy, hx - 6, hy - 62, stroke="#2d6a4f", width=5)
             + circle(hx - 30, hy - 62, 13, fill="#ff70a6", width=4)
             + circle(hx - 6, hy - 68, 12, fill="#ffd166", width=4)
             + ellipse(hx + 2, hy + 2, 12, 16, fill=f.feathers, width=4))
    svg = p.svg.replace("</svg>", f"{extra}</svg>")
    return type(p)(f"{who}_blomster", svg, p.bounds)


def in_scrubs(who: str) -> object:
    """A person in the operating room's green gown, cap and mouth mask."""
    f, lay = CAST[who], layout(who)
    cx, hy, r = lay.cx, lay.head_y, f.head
    body, defs = person_body(who)
    rx, ry = f.body
    by = lay.body_y
    gown = (f'<g clip-path="url(#clip_{who})">'
            + rect(cx - rx, by - ry, 2 * rx, 2 * ry, fill="#95d5b2", width=0) + "</g>"
            + ellipse(cx, by, rx, ry))
    cap = path(f"M{fmt(cx - r - 4)},{fmt(hy - r * 0.25)} Q{fmt(cx - r)},{fmt(hy - r * 1.25)} "
               f"{fmt(cx)},{fmt(hy - r * 1.2)} Q{fmt(cx + r)},{fmt(hy - r * 1.25)} "
               f"{fmt(cx + r + 4)},{fmt(hy - r * 0.25)} Q{fmt(cx)},{fmt(hy - r * 0.5)} "
               f"{fmt(cx - r - 4)},{fmt(hy - r * 0.25)} Z", fill="#74c69d", width=5)
    w, n = f.beak
    mask = (rect(cx - w / 2 - 12, lay.beak_y - 6, w + 24, n + 12, 10, fill="#b7e4c7", width=4)
            + line(cx - w / 2 - 12, lay.beak_y, cx - r, hy - 6, width=3)
            + line(cx + w / 2 + 12, lay.beak_y, cx + r, hy - 6, width=3))
    # The gown goes over the body, under the head: split the body's SVG at the head.
    head_at = body.index(circle(cx, hy, f.head, fill=f.feathers))
    svg_body = body[:head_at] + gown + body[head_at:] + cap + mask
    ox, oy = lay.origin
    return art(f"{who}_kirurg", lay.width, lay.height, svg_body, defs, origin=(ox, oy))


# -- the talking face ----------------------------------------------------------------------

def _standing_face(who: str) -> tuple:
    lay = layout(who)
    ox, oy = lay.origin
    eyes = [(x - ox, y - oy) for x, y in lay.eyes]
    return ((lay.cx - ox, lay.beak_y - oy), eyes, lay.eye_r, 1.0)


def _bed_face(who: str) -> tuple:
    lay = layout(who)
    tx, ty, sc = bed_transform(who)
    ox, oy = BED_SIZE[0] / 2, BED_SIZE[1] / 2
    eyes = [(tx + sc * x - ox, ty + sc * y - oy) for x, y in lay.eyes]
    return ((tx + sc * lay.cx - ox, ty + sc * lay.beak_y - oy), eyes, lay.eye_r, sc)


UNICORN_FACE = ((-85, -6), [(-53, -40)], 8, 1.0)


def who_of(kind: str) -> tuple:
    """(who, pose) of a picture kind of the cast, or (None, None)."""
    if kind.endswith("_kirurg") and kind[:-7] in CAST:
        return kind[:-7], "masked"
    if kind.endswith("_sover") and kind[:-6] in CAST:
        return kind[:-6], "asleep"
    if kind.endswith("_ligger") and kind[:-7] in CAST:
        return kind[:-7], "flat"
    if kind.endswith("_blomster") and kind[:-9] in CAST:
        return kind[:-9], "standing"
    base = kind
    for mood in MOODS:
        if base.endswith(f"_{mood}"):
            base = base[:-len(mood) - 1]
    if base.endswith("_seng") and base[:-5] in CAST:
        return base[:-5], "bed"
    if base in CAST:
        return base, "standing"
    return None, None


def face_of(kind: str) -> tuple | None:
    """(face layout, who) of a picture kind that can talk, else None. The layout is (mouth
    x, y, eyes [(x, y)], eye radius, scale of the drawing), relative to the picture's origin;
    the mouth is None where the face has none to move."""
    if kind == "enhjoerning":
        return UNICORN_FACE, "enhjoerning"
    who, pose = who_of(kind)
    if who is None or pose in ("asleep", "flat"):  # asleep or lying down: no talking face
        return None
    if pose == "masked":  # the mask hides the beak: only the eyes blink
        face = _standing_face(who)
        return (None, *face[1:]), who
    return (_bed_face(who) if pose == "bed" else _standing_face(who)), who


def _skin(who: str) -> str:
    return "#ffffff" if who == "enhjoerning" else CAST[who].feathers


def mouth_art(who: str, state: int, scale: float) -> object:
    """Beak `state` 1 (half open) or 2 (open), drawn over the closed beak; its origin is the
    beak's top middle."""
    if who == "enhjoerning":
        ry = 3 if state == 1 else 6
        body = ellipse(12, 8, 9, ry, fill=MOUTH, width=3)
        return art(f"mouth_unicorn_{state}", 24, 16, body, origin=(12, 8))
    w, n = CAST[who].beak
    drop = (0.18 if state == 1 else 0.42) * n
    pw, ph = w + 16, n * 1.42 + 16
    cx, by = pw / 2, 8
    # A patch of the face the beak's shape (a happy beak is open by 0.3 of its length) hides
    # the closed beak and its outline; the beak is drawn again, opened.
    skin = _skin(who)
    patch = path(f"M{fmt(cx - w / 2)},{fmt(by)} Q{fmt(cx)},{fmt(by - n * 0.2)} "
                 f"{fmt(cx + w / 2)},{fmt(by)} Q{fmt(cx + w * 0.3)},{fmt(by + n * 1.2)} "
                 f"{fmt(cx)},{fmt(by + n * 1.32)} Q{fmt(cx - w * 0.3)},{fmt(by + n * 1.2)} "
                 f"{fmt(cx - w / 2)},{fmt(by)} Z", fill=skin, stroke=skin, width=11)
    body = patch + _open_beak(cx, by, w, n, drop)
    inner = f'<g transform="scale({fmt(scale)})">{body}</g>' if scale != 1 else body
    return art(f"mouth_{who}_{state}_{int(scale * 100)}", pw * scale, ph * scale, inner,
               origin=(cx * scale, by * scale))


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
    return art(f"lids_{who}_{int(scale * 100)}", w, h, body)


# -- the unicorn ---------------------------------------------------------------------------

def unicorn() -> object:
    s = []
    # tail and mane in rainbow stripes
    for i, c in enumerate(("#ff595e", "#ffca3a", "#8ac926", "#1982c4", "#6a4c93")):
        s.append(path(f"M205,{118 + i * 5} C240,{110 + i * 8} 236,{150 + i * 8} 224,{176 + i * 6}",
                      stroke=c, width=8))
    for i, c in enumerate(("#ff595e", "#ffca3a", "#8ac926", "#1982c4")):
        s.append(path(f"M{92 - i * 8},{40 + i * 4} C{110 - i * 6},{70 + i * 10} "
                      f"{100 - i * 4},{100 + i * 8} {116 - i * 2},{120 + i * 6}",
                      stroke=c, width=9))
    for x in (92, 120, 160, 188):
        s.append(rect(x - 10, 150, 22, 58, 10, fill="#ffffff"))
        s.append(rect(x - 10, 196, 22, 14, 6, fill="#c9a7eb", width=4))
    s.append(ellipse(140, 136, 74, 44, fill="#ffffff"))
    s.append(path("M84,120 C70,100 62,80 60,64", width=0))
    s.append(ellipse(66, 76, 40, 36, fill="#ffffff"))  # head
    s.append(ellipse(40, 94, 24, 18, fill="#ffe3f1"))  # snout
    s.append(circle(34, 92, 3, fill=INK, width=0) + circle(46, 94, 3, fill=INK, width=0))
    s.append(poly([(58, 46), (74, 44), (60, 0)], fill="#ffd166", width=5))  # horn
    s.append(line(60, 18, 70, 22, width=3) + line(59, 30, 72, 33, width=3))
    s.append(poly([(82, 46), (96, 40), (92, 62)], fill="#ffffff", width=5))  # ear
    s.append(circle(72, 70, 8, fill=INK, width=0) + circle(75, 67, 2.5, fill="#ffffff", width=0))
    s.append(circle(90, 88, 8, fill="#ff8fa3", width=0, opacity=0.6))
    return art("unicorn", 250, 220, "".join(s))
