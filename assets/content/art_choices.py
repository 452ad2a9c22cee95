"""What a child chooses by: the menu's topic buttons, the intensive-care unit's room cards and the
question cards, each with a picture of what it leads to, and a chosen state that reads as chosen.

A chosen button takes the selected tint, a white wash at half strength that pales all of it
alike; on its own that looks disabled. So each button's art has holes: a ring inside its edge
and a check in its badge are left transparent, and right below the button lies a plate of the
button's own colour (`plate`, placed under it, taking no taps). Unchosen, the plate shows
through in the same colour as the button around it and nothing is to be seen; chosen, the button
pales and the ring and the check stay in full colour: the button lights up with a ring and a
check. The colours are deep enough for that difference to show.
"""

from __future__ import annotations

import math
import re

from .svg import art, circle, fmt, path, rect, text, text_width, wrap

WHITE = "#ffffff"
TITLE = "#000000"  # black, so that a chosen button's washed title still reads (4:1)
RING = 8  # width of the ring that lights up
EDGE = 20  # the coloured band round the white panel, the ring in it


def inset(a, x: float, y: float, scale: float = 1.0, prefix: str = "i") -> tuple:
    """(body, defs) drawing picture `a` with its origin at (x, y), scaled; its ids are given
    `prefix` so that two pictures in one drawing keep theirs apart."""
    svg = a.svg
    ids = set(re.findall(r'id="([^"]+)"', svg))
    for i in ids:
        svg = svg.replace(f'id="{i}"', f'id="{prefix}_{i}"').replace(f"url(#{i})",
                                                                     f"url(#{prefix}_{i})")
    defs = "".join(re.findall(r"<defs>(.*?)</defs>", svg, re.S))
    body = re.sub(r"<defs>.*?</defs>", "", re.search(r"<svg[^>]*>(.*)</svg>", svg, re.S).group(1),
                  flags=re.S)
    bx, by = a.bounds[0], a.bounds[1]
    return (f'<g transform="translate({fmt(x + bx * scale)},{fmt(y + by * scale)}) '
            f'scale({fmt(scale)})">{body}</g>'), defs


def _rounded(x: float, y: float, w: float, h: float, r: float) -> str:
    """A rounded rectangle as path data, for cutting holes with the even-odd rule."""
    r = min(r, w / 2, h / 2)
    return (f"M{fmt(x + r)},{fmt(y)} H{fmt(x + w - r)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x + w)},"
            f"{fmt(y + r)} V{fmt(y + h - r)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x + w - r)},"
            f"{fmt(y + h)} H{fmt(x + r)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x)},{fmt(y + h - r)} "
            f"V{fmt(y + r)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x + r)},{fmt(y)} Z ")


def _check(cx: float, cy: float, r: float) -> str:
    """A check mark filling a circle of radius r, as path data."""
    pts = [(-0.62, 0.02), (-0.38, -0.22), (-0.16, 0.0), (0.42, -0.58), (0.66, -0.34),
           (-0.16, 0.48)]
    return "M" + " L".join(f"{fmt(cx + x * r)},{fmt(cy + y * r)}" for x, y in pts) + " Z "


def framed(w: float, h: float, colour: str, panel: tuple, badge: tuple | None) -> str:
    """The coloured frame with its ring cut out, the white panel inside and the round badge
    (centre x, y, radius) with its check cut out; the outline drawn over them."""
    radius = 28
    outer = _rounded(3, 3, w - 6, h - 6, radius)
    r0 = EDGE - RING - 3
    ring = (_rounded(r0, r0, w - 2 * r0, h - 2 * r0, radius - r0 + 3)
            + _rounded(r0 + RING, r0 + RING, w - 2 * (r0 + RING), h - 2 * (r0 + RING),
                       radius - r0 - RING + 3))
    # The check is cut out of everything the badge lies on, so that the plate shows through.
    check = _check(*badge[:2], badge[2] * 0.8) if badge else ""
    s = f'<path d="{outer}{ring}{check}" fill="{colour}" fill-rule="evenodd" stroke="none"/>'
    px, py, pw, ph = panel
    s += f'<path d="{_rounded(px, py, pw, ph, 16)}{check}" fill="{WHITE}" fill-rule="evenodd"/>'
    s += rect(px, py, pw, ph, 16, width=4)
    s += path(outer, width=6)
    if badge:
        bx, by, br = badge
        s += (f'<path d="M{fmt(bx - br)},{fmt(by)} A{fmt(br)},{fmt(br)} 0 1 1 {fmt(bx + br)},'
              f'{fmt(by)} A{fmt(br)},{fmt(br)} 0 1 1 {fmt(bx - br)},{fmt(by)} Z {check}" '
              f'fill="{colour}" fill-rule="evenodd"/>' + circle(bx, by, br, width=4))
    return s


def plate(key: str, w: float, h: float, colour: str, origin: tuple) -> object:
    """What lies under a button and shows through its holes: its colour, inside its outline."""
    return art(f"plate_{key}", w, h, rect(6, 6, w - 12, h - 12, 24, fill=colour, width=0),
               origin=origin)


def _fit(title: str, width: float, size: int, smallest: int = 18, lines: int = 2) -> tuple:
    """The title's lines and size: as large as fits `width` in at most `lines` lines."""
    while True:
        wrapped = wrap(title, size, width)
        if (len(wrapped) <= lines and max(text_width(ln, size) for ln in wrapped) <= width) \
                or size <= smallest:
            return wrapped, size
        size -= 1


def topic_button(key: str, title: str, colour: str, picture: tuple, w: float = 450,
                 h: float = 130, arrow_room: float = 72) -> tuple:
    """(button look, plate) of a menu topic: the title (for grown-ups) and a picture of what
    the topic is about, `picture` (body, defs) drawn in a PICTURE_W x PICTURE_H box, and at the
    right end the round badge whose check lights up. The origin is the middle of the left
    edge, where the play arrow comes."""
    badge = (w - EDGE - 24, h / 2, 22)
    # The pictures are drawn PICTURE_H high; a lower button draws them smaller.
    k = min(1.0, (h - 2 * EDGE) / PICTURE_H)
    px = badge[0] - badge[2] - 6 - PICTURE_W * k
    panel = (EDGE, EDGE, w - 2 * EDGE, h - 2 * EDGE)
    body = framed(w, h, colour, panel, badge)
    pic_body, defs = picture
    body += (f'<g transform="translate({fmt(px)},{fmt((h - PICTURE_H * k) / 2)}) '
             f'scale({fmt(k)})">{pic_body}</g>')
    text_w = px - arrow_room - 6
    lines, size = _fit(title, text_w, 24, lines=max(1, int((h - 2 * EDGE) // 30)))
    top = h / 2 - (len(lines) - 1) * size * 0.62 + size * 0.36
    for i, ln in enumerate(lines):
        body += text(arrow_room + text_w / 2, top + i * size * 1.24, ln, size, fill=TITLE)
    look = art(key, w, h, body, defs, origin=(0, h / 2))
    return look, plate(key, w, h, colour, (0, h / 2))


# -- what each topic is about, in a box of PICTURE_W x PICTURE_H ---------------------------

PICTURE_W, PICTURE_H = 172, 86


def _scene(*parts) -> tuple:
    """(body, defs) of pictures placed in a box: parts are (art, x, y, scale) with the art's
    origin at (x, y), or raw SVG text."""
    body, defs = "", ""
    for i, p in enumerate(parts):
        if isinstance(p, str):
            body += p
            continue
        a, x, y, s = p
        b, d = inset(a, x, y, s, prefix=f"p{i}")
        body += b
        defs += d
    return body, defs


def _house() -> str:
    return (rect(18, 26, 56, 34, 4, fill="#ffd6a5", width=4)
            + path("M10,30 L46,4 L82,30 Z", fill="#e76f51", width=4)
            + rect(38, 40, 16, 20, 3, fill="#8d6346", width=3)
            + rect(60, 34, 10, 10, 2, fill="#d8f3ff", width=3))


def topic_pictures() -> list:
    """One picture per topic, in menu order."""
    from . import art_body, art_people, art_places, art_things

    kiro = art_people.person("kiro")
    return [
        # how the kidneys work: the two kidneys, and the bladder they fill
        _scene((art_things.thing("nyrer"), 60, 43, 0.4), (art_things.thing("blaere"), 148, 43,
                                                          0.36)),
        # haemodialysis: Kiro joined to the machine
        _scene(path("M52,54 C76,76 108,74 124,44", stroke="#e03131", width=7),
               (kiro, 40, 43, 0.32), (art_things.thing("dialysemaskine"), 146, 43, 0.29)),
        # peritoneal dialysis: Fimme and her bag of fluid
        _scene(path("M136,50 C118,72 86,72 58,56", stroke="#74c0fc", width=6),
               (art_people.person("fimme"), 44, 40, 0.33), (art_body.stand(), 136, 4, 0.25),
               (art_body.bag(), 136, 28, 0.3)),
        # renography: the camera close to Kiro lying still
        _scene((art_places.lying_flat("kiro"), 80, 52, 0.36),
               (art_places.camera_head(), 90, 12, 0.4)),
        # at home: Kiro by his house
        _scene(f'<g transform="translate(70,8) scale(1.2)">{_house()}</g>', (kiro, 40, 43, 0.32)),
        # the intensive care unit: a child in bed, a monitor watching
        _scene((art_things.thing("kiro_seng"), 62, 44, 0.34),
               (art_things.thing("skaerm"), 150, 34, 0.34)),
        # a new kidney: Kiro, glad, and the kidney with a heart on it
        _scene((art_people.person("kiro", mood="glad"), 44, 43, 0.32),
               (art_places.bean("ny_nyre", "#e76f51", 0.9), 136, 46, 0.8),
               path("M136,42 c-7,-10 -20,-3 -12,8 l12,12 l12,-12 c8,-11 -5,-18 -12,-8 Z",
                    fill="#ff70a6", width=3)),
    ]


# -- the intensive-care unit's rooms -------------------------------------------------------

ROOM_W, ROOM_H = 100, 72  # the picture's box on a room card


def room_card(key: str, title: str, colour: str, picture: tuple, w: float = 280,
              h: float = 116) -> tuple:
    """(button look, plate) of a room: its picture, its name (for grown-ups) and the badge
    whose check lights up, centred on the origin."""
    badge = (w - EDGE - 18, h / 2, 17)
    panel = (EDGE, EDGE, w - 2 * EDGE, h - 2 * EDGE)
    body = framed(w, h, colour, panel, badge)
    pic_body, defs = picture
    body += f'<g transform="translate({fmt(EDGE + 4)},{fmt((h - ROOM_H) / 2)})">{pic_body}</g>'
    left = EDGE + 4 + ROOM_W + 4
    text_w = badge[0] - badge[2] - 4 - left
    lines, size = _fit(title, text_w, 22, smallest=16)
    top = h / 2 - (len(lines) - 1) * size * 0.62 + size * 0.36
    for i, ln in enumerate(lines):
        body += text(left + text_w / 2, top + i * size * 1.24, ln, size, fill=TITLE)
    look = art(key, w, h, body, defs, origin=(w / 2, h / 2))
    return look, plate(key, w, h, colour, (w / 2, h / 2))


def room_pictures() -> dict:
    """A picture of each room, by its room clip's name."""
    from . import art_people, art_places, art_things

    return {
        # the day room: a sofa to rest on and a television
        "ophold": _scene((art_things.thing("tv"), 70, 22, 0.2), (art_things.thing("sofa"), 46, 50,
                                                                 0.28)),
        # the staff: a nurse and a doctor, day and night
        "personale": _scene((art_people.person("sygep"), 30, 42, 0.22),
                            (art_people.person("laege"), 74, 42, 0.22)),
        # the ward room: a bed made up for a child, and the monitor
        "stue": _scene((art_places.made_bed(), 44, 44, 0.26),
                       (art_things.thing("skaerm"), 84, 16, 0.16)),
        # the cupboard of games and toys
        "spil": _scene((art_things.thing("spilleskab"), 50, 36, 0.27)),
    }


# -- the question cards --------------------------------------------------------------------

def _clock() -> str:
    """A clock: how long."""
    s = circle(0, 0, 34, fill=WHITE, width=5)
    for i in range(12):
        a = math.radians(i * 30)
        s += circle(28 * math.sin(a), -28 * math.cos(a), 2.5 if i % 3 else 4, fill="#3b3552",
                    width=0)
    return (s + path("M0,0 L0,-22", width=5) + path("M0,0 L16,6", width=5)
            + circle(0, 0, 4, fill="#e63946", width=0))


def question_pictures() -> list:
    """What each question is about, in a box of about 80 x 80 around (0, 0)."""
    from . import art_people, art_places

    return [
        # Does it hurt? A plaster on a little prick.
        _scene((art_places.plaster(), 0, 0, 1.1),
               path("M-30,-22 l-8,-8 M-22,-30 l-3,-10 M30,-22 l8,-8", width=4)),
        # How long does it take? A clock.
        (f'<g transform="translate(0,0)">{_clock()}</g>', ""),
        # May mother come? Mother.
        _scene((art_people.person("mor"), 0, 10, 0.28)),
        # Must I lie still? Kiro lying, still as a mouse.
        _scene((art_places.lying_flat("kiro"), 0, 0, 0.3)),
    ]


def _card_asker(w: float, h: float) -> tuple:
    """(body, defs) of the card and Kiro, who asks."""
    from . import art_people

    b, d = inset(art_people.person("kiro"), 50, 62, 0.34, prefix="q_kiro")
    return rect(4, 4, w - 8, h - 8, 26, fill=WHITE, width=6) + b, d


def _card_question(question: str, picture: tuple, w: float) -> tuple:
    """(body, defs) of what a card asks: Kiro's question mark, the picture of what it is about
    and the question beside it."""
    pic_body, pic_defs = picture
    s = circle(90, 24, 15, fill="#ffd166", width=4) + text(90, 32, "?", 22)
    s += f'<g transform="translate(134,64)">{pic_body}</g>'
    size = 25
    q_lines, size = _fit(question, w - 190, size, smallest=20, lines=3)
    top = 64 - (len(q_lines) - 1) * size * 0.65 + size * 0.36
    for i, ln in enumerate(q_lines):
        s += text(180 + (w - 196) / 2, top + i * size * 1.3, ln, size)
    return s, pic_defs


def _card_answerer(answer: str | None, w: float, h: float) -> tuple:
    """(body, defs) of the nurse below, and her answer, or a bubble waiting for it."""
    from . import art_people

    s, defs = inset(art_people.person("sygep"), 48, h - 12 - 125 * 0.29, 0.29, prefix="q_sygep")
    bx, by, bw, bh = 92, 126, w - 108, h - 140
    if not answer:  # the nurse will answer: a bubble waiting for her words
        s += (rect(bx, by + 16, 120, bh - 32, 22, fill="#e9f7ef", width=4)
              + "".join(circle(bx + 30 + i * 30, by + bh / 2, 7, fill="#3b3552", width=0)
                        for i in range(3)))
    else:
        a_lines, a_size = _fit(answer, bw - 20, 21, smallest=17, lines=3)
        s += rect(bx, by, bw, bh, 16, fill="#b9f1b4", width=4)
        a_top = by + bh / 2 - (len(a_lines) - 1) * a_size * 0.65 + a_size * 0.36
        for i, ln in enumerate(a_lines):
            s += text(bx + bw / 2, a_top + i * a_size * 1.3, ln, a_size, weight="normal")
    return s, defs


def question_card(key: str, question: str, answer: str | None, picture: tuple,
                  w: float = 360, h: float = 230) -> object:
    """A question Kiro asks, with a picture of what it is about; below, the nurse, who gives
    the answer once the card is tapped."""
    parts = (_card_asker(w, h), _card_question(question, picture, w), _card_answerer(answer, w, h))
    return art(key, w, h, "".join(b for b, _ in parts), "".join(d for _, d in parts))


# Where a card's question, its picture and the question mark lie, (x, y, w, h) in the card's
# units: clear of the nurse and of her bubble below.
QUESTION_BOX = (72, 6, 274, 110)


def question_card_blank(key: str, w: float = 360, h: float = 230) -> object:
    """A card still to be asked, as every question card looks before it is tapped but for what
    it asks: one picture (without text) for all of them, drawn once however many show it."""
    asker, answerer = _card_asker(w, h), _card_answerer(None, w, h)
    return art(key, w, h, asker[0] + answerer[0], asker[1] + answerer[1])


def question_card_words(key: str, question: str, picture: tuple, w: float = 360,
                        h: float = 230) -> object:
    """What a card asks alone, to lie over question_card_blank: placed where the
    card is placed (the same origin), together they draw what question_card draws unanswered.
    Only QUESTION_BOX is drawn, not the whole card again."""
    bx, by, bw, bh = QUESTION_BOX
    body, defs = _card_question(question, picture, w)
    return art(key, bw, bh, f'<g transform="translate({fmt(-bx)},{fmt(-by)})">{body}</g>', defs,
               origin=(w / 2 - bx, h / 2 - by))
