"""Places and props of the renography, home and new-kidney stories: a backdrop per room and
moment (the scanner room, the kitchen, the ward at night, the operating room ...) and the
things that move in them. Same style as the cast: soft fills, thick dark outlines."""

from __future__ import annotations

import math

from .art_people import in_scrubs, lying_flat, sleeping_in_bed, with_flowers
from .art_things import cast_marks
from .reel import STAGE_H, STAGE_W
from . import art_ui
from .svg import (INK, art, circle, ellipse, line, marked, path, poly, radial, rect,
                  with_marks)

W, H = STAGE_W, STAGE_H
FLOOR_Y = 560
POND = (430, 668, 170, 48)  # the garden pond: centre and radii, in front of where they play


def _room(wall: str, floor: str, accent: str) -> list:
    return [rect(0, 0, W, H, fill=wall, width=0),
            rect(0, FLOOR_Y, W, H - FLOOR_Y, fill=floor, width=0),
            line(0, FLOOR_Y, W, FLOOR_Y, stroke=accent, width=8)]


def _window(x, y, w, h, sky="#d8f3ff", extra="") -> str:
    return (rect(x, y, w, h, 14, fill=sky, width=6) + extra
            + line(x + w / 2, y, x + w / 2, y + h, width=5) + line(x, y + h / 2, x + w, y + h / 2,
                                                                   width=5))


def _door(x, y, w=150, h=300, fill="#c9ada7") -> str:
    return (rect(x, y, w, h, 8, fill=fill, width=6)
            + circle(x + w - 24, y + h / 2, 9, fill="#ffd166", width=4))


def _sun(x, y, r=46) -> str:
    s = [circle(x, y, r, fill="#ffd166", width=0)]
    for i in range(8):
        a = math.radians(i * 45)
        s.append(line(x + (r + 10) * math.cos(a), y + (r + 10) * math.sin(a),
                      x + (r + 26) * math.cos(a), y + (r + 26) * math.sin(a),
                      stroke="#ffd166", width=7))
    return "".join(s)


def _moon_sky(x, y, w, h) -> str:
    return (rect(x, y, w, h, 14, fill="#1b1d3f", width=6)
            + circle(x + w * 0.7, y + h * 0.35, 26, fill="#ffe066", width=0)
            + circle(x + w * 0.7 + 12, y + h * 0.35 - 8, 24, fill="#1b1d3f", width=0)
            + circle(x + 30, y + 30, 4, fill="#ffffff", width=0)
            + circle(x + w * 0.4, y + h * 0.7, 4, fill="#ffffff", width=0)
            + line(x + w / 2, y, x + w / 2, y + h, width=5))


def _cross_sign(x, y) -> str:
    return (rect(x, y, 90, 90, 16, fill="#ffffff", width=5)
            + rect(x + 35, y + 15, 20, 60, fill="#e63946", width=0)
            + rect(x + 15, y + 35, 60, 20, fill="#e63946", width=0))


def _backdrop_body(name: str) -> str:
    s: list
    if name == "proeverum":  # renography: the little room where the tube goes in
        s = _room("#e0f2fe", "#bcd7ea", "#7fb3d5")
        s += [_window(640, 150, 200, 150), _cross_sign(170, 190),
              rect(160, 330, 150, 230, 10, fill="#ffffff", width=6),
              line(160, 410, 310, 410, width=5), line(160, 480, 310, 480, width=5)]
    elif name == "scannerrum":  # renography: the camera room, lights low, a film on the wall
        s = _room("#e4dcff", "#c9bdf0", "#a08ee0")
        s += [rect(140, 150, 170, 30, 12, fill="#b8a6e8", width=5),
              rect(740, 170, 150, 110, 12, fill="#3d348b", width=6)]
    elif name == "kontor":  # renography: the doctor's room (the screen on its wall is a prop)
        s = _room("#fdf0d5", "#e8cfa9", "#d4a373")
        s += [_window(150, 140, 180, 150)]
    elif name == "koekken":  # at home, morning: the kitchen
        s = _room("#fff1c7", "#e9c89b", "#f4a261")
        s += [_window(420, 120, 220, 170, "#cdefff", _sun(470, 170, 26)),
              rect(700, 140, 200, 120, 10, fill="#ffd6a5", width=6),
              line(800, 140, 800, 260, width=5),
              rect(700, 330, 200, 230, 10, fill="#ffd6a5", width=6),
              rect(710, 300, 180, 30, 6, fill="#adb5bd", width=5)]
        for x in (740, 860):
            s.append(circle(x, 380, 8, fill=INK, width=0))
    elif name == "have":  # at home, afternoon: the garden with a pond
        s = [rect(0, 0, W, H, fill="#bde0fe", width=0), _sun(880, 110, 44)]
        for cx, cy in ((220, 120), (560, 90)):
            s.append(ellipse(cx, cy, 80, 30, fill="#ffffff", width=0)
                     + ellipse(cx + 50, cy - 16, 50, 30, fill="#ffffff", width=0))
        s.append(path(f"M0,470 Q256,430 512,470 T1024,470 L1024,{H} L0,{H} Z", fill="#95d5b2",
                      width=0))
        for x in range(130, 920, 60):
            s.append(rect(x, 400, 22, 80, 6, fill="#fefae0", width=4))
        s.append(line(120, 430, 920, 430, width=5))
        s.append(ellipse(POND[0], POND[1], POND[2], POND[3], fill="#90e0ef", width=6))
        for x, y, c in ((170, 540, "#ff595e"), (220, 580, "#ffca3a"), (660, 560, "#f15bb5"),
                        (700, 600, "#ff595e")):
            s.append(line(x, y, x, y + 40, stroke="#2d6a4f", width=5)
                     + circle(x, y, 14, fill=c, width=4) + circle(x, y, 5, fill="#ffd166",
                                                                  width=0))
    elif name == "spisestue":  # at home: the dining room where the dietitian visits
        s = _room("#e9f5db", "#cfe1b9", "#97a97c")
        s += [_door(150, 260), _window(596, 130, 130, 150),  # the poster goes left of it
              rect(740, 180, 150, 380, 16, fill="#f8f9fa", width=6),  # fridge
              line(740, 300, 890, 300, width=5), rect(760, 220, 10, 50, 4, fill=INK, width=0),
              rect(760, 330, 10, 60, 4, fill=INK, width=0)]
    elif name == "intensiv":  # the intensive care unit: a window, the panel behind the bed
        s = _room("#e6f6f2", "#c3e0d8", "#6cc5b0")
        s += [_window(100, 150, 190, 150),
              rect(420, 330, 330, 60, 12, fill="#f8f9fa", width=5)]  # the panel behind a bed
        for x, c in ((460, "#74c0fc"), (500, "#69db7c"), (540, "#ffd43b")):
            s.append(circle(x, 360, 11, fill=c, width=4))  # its outlets
        s += [rect(600, 345, 120, 30, 8, fill="#e9ecef", width=4),
              rect(380, 118, 600, 12, 6, fill="#adb5bd", width=4)]  # the curtain's rail
        for x in range(870, 950, 26):  # the curtain, pulled aside
            s.append(path(f"M{x},130 q16,190 -4,400", stroke="#b8e0d2", width=12))
    elif name == "stue_aften":  # at home, evening: the living room and the telephone
        s = _room("#ffe8d6", "#ddbea9", "#cb997e")
        s += [_moon_sky(620, 130, 200, 150),
              rect(150, 150, 30, 240, 8, fill="#b08968", width=5),
              poly([(120, 150), (210, 150), (230, 210), (100, 210)], fill="#ffe066", width=5)]
    elif name == "sengestue_nat":  # the ward, the evening before the operation
        s = _room("#dfe7fd", "#c5d0f0", "#8e9aaf")
        s += [_moon_sky(630, 140, 200, 150), rect(170, 170, 120, 80, 10, fill="#f8f9fa", width=5),
              circle(200, 210, 10, fill="#06d6a0", width=3), circle(250, 210, 10, fill="#ef476f",
                                                                   width=3)]
    elif name == "forberedelse":  # before the operation: the doctor's board
        s = _room("#e3f4ea", "#cde4d8", "#9ad1b5")
        s += [rect(150, 200, 120, 100, 10, fill="#ffffff", width=5), _cross_sign(165, 205)]
    elif name == "operationsstue":  # the operating room: big lamps, green walls
        s = _room("#cfeee5", "#a9d6c8", "#52b69a")
        for x in (330, 700):
            s.append(line(x, 0, x, 70, width=6))
            s.append(ellipse(x, 100, 120, 40, fill="#f8f9fa", width=6))
            s.append(ellipse(x, 100, 64, 18, fill="#fff3b0", width=4))
    elif name == "opvaagning":  # the recovery room, lights dimmed
        s = _room("#d6e4f0", "#b6cadb", "#7d98b3")
        s += [rect(130, 130, 780, 12, 6, fill="#adb5bd", width=4), _cross_sign(160, 170)]
    elif name == "sengestue_dag":  # the ward in daylight, with balloons
        s = _room("#fff4e6", "#f1d9bd", "#e5a36f")
        s += [_window(620, 130, 220, 160, "#cdefff", _sun(680, 180, 24)),
              _door(160, 250, 140, 310, "#ffd6a5")]
    elif name == "stue_tegning":  # the ward, days later: a drawing on the wall
        s = _room("#f3e8ff", "#ddd0f0", "#b197fc")
        s += [_window(150, 140, 180, 150)]
    elif name == "gang":  # the hospital corridor
        s = [rect(0, 0, W, H, fill="#e7f5ff", width=0),
             poly([(0, H), (W, H), (700, 470), (324, 470)], fill="#d0ebff", width=0),
             poly([(0, 0), (324, 180), (324, 470), (0, H)], fill="#dbe4ff", width=0),
             poly([(W, 0), (700, 180), (700, 470), (W, H)], fill="#dbe4ff", width=0),
             rect(324, 180, 376, 290, fill="#f1f3f5", width=5)]
        s += [poly([(120, 250), (220, 300), (220, 560), (120, 610)], fill="#ffd8a8", width=5),
              poly([(904, 250), (804, 300), (804, 560), (904, 610)], fill="#b2f2bb", width=5),
              rect(440, 220, 150, 50, 10, fill="#ffffff", width=5),
              circle(480, 245, 14, fill="#ff595e", width=4), rect(505, 233, 24, 24, 4,
                                                                   fill="#ffca3a", width=4),
              poly([(550, 257), (564, 231), (578, 257)], fill="#8ac926", width=4)]
    elif name == "udenfor":  # outside the hospital, going home
        s = [rect(0, 0, W, H, fill="#a9def9", width=0), _sun(150, 110, 40),
             rect(380, 130, 520, 430, 10, fill="#f1f3f5", width=6),
             _cross_sign(595, 40),
             rect(590, 400, 100, 160, 8, fill="#90e0ef", width=6),
             rect(0, 560, W, H - 560, fill="#adb5bd", width=0),
             line(0, 560, W, 560, stroke="#6c757d", width=8)]
        for x in (420, 510, 770, 840):
            for y in (190, 290):
                s.append(rect(x, y, 50, 60, 6, fill="#d8f3ff", width=4))
        for x in range(40, W, 140):
            s.append(rect(x, 660, 70, 12, 4, fill="#ffffff", width=0))
    else:
        raise ValueError(f"no place {name}")
    return "".join(s)


# Where each place's floor line lies (the floor runs from it to near the stage's bottom edge).
FLOORS = {"krop": 600, "have": 480, "gang": 470}
# The rooms of topics 1 to 3 are the backdrops of art_ui.
THEMED = ("krop", "hospital", "stue", "nat")


def place(name: str) -> object:
    """The backdrop of a place, marking its floor: where figures and furniture stand."""
    y = FLOORS.get(name, FLOOR_Y)
    floor = {"floor": (0, y, W, H - 16 - y)}
    if name in THEMED:
        return with_marks(art_ui.backdrop(name), key=f"place_{name}", marks={
            "floor": (0, y, W, H - 16 - y)})
    return art(f"place_{name}", W, H, _backdrop_body(name), anchor="topleft", marks=floor)


def chair() -> object:
    s = [rect(20, 10, 180, 150, 30, fill="#90be6d"), rect(10, 120, 200, 60, 20, fill="#a7c957"),
         rect(30, 178, 16, 40, fill="#6c757d", width=4), rect(174, 178, 16, 40, fill="#6c757d",
                                                              width=4)]
    return art("chair", 220, 220, "".join(s))


def tray() -> object:
    """The trolley with the syringe of tracer and the tube."""
    s = [rect(10, 60, 200, 20, 6, fill="#ced4da"), line(30, 80, 30, 200, width=6),
         line(190, 80, 190, 200, width=6), rect(10, 150, 200, 14, 6, fill="#ced4da"),
         circle(30, 206, 8, fill="#6c757d", width=3), circle(190, 206, 8, fill="#6c757d", width=3),
         rect(40, 36, 90, 22, 8, fill="#ffffff", width=4), rect(130, 42, 30, 10, fill="#adb5bd",
                                                                 width=3),
         rect(48, 40, 40, 14, 4, fill="#ffd166", width=0)]
    return art("tray", 220, 220, "".join(s))


def tube_arm() -> object:
    """A thin, soft tube taped to an arm, running off to the right."""
    s = [path("M6,40 C60,40 80,10 150,14", stroke="#ffffff", width=10),
         path("M6,40 C60,40 80,10 150,14", width=3),
         rect(0, 28, 34, 26, 6, fill="#fff3bf", width=4)]
    return art("tube_arm", 160, 60, "".join(s), origin=(10, 40))


def dot(colour: str = "#ffd166", r: int = 14, key: str = "dot") -> object:
    defs = radial(f"g_{key}", "#fffbe0", colour, 1, 1)
    return art(key, 2 * r + 8, 2 * r + 8, circle(r + 4, r + 4, r, fill=f"url(#g_{key})", width=3),
               defs)


def plaster() -> object:
    s = [rect(4, 4, 56, 28, 10, fill="#ffd6a5", width=4), rect(22, 10, 20, 16, 4, fill="#ffe8cc",
                                                               width=3)]
    return art("plaster", 64, 36, "".join(s))


def camera_stand() -> object:
    """The narrow bed of the camera room on its pillar; the camera moves up and down under the
    bed, along the pillar, and takes its pictures from below."""
    s = [rect(20, 212, 520, 26, 10, fill="#ced4da"),  # base plate
         rect(40, 36, 50, 180, 12, fill="#dee2e6"),  # pillar at the head end
         rect(500, 54, 22, 162, 6, fill="#adb5bd", width=4),  # the leg at the foot end
         rect(30, 20, 510, 34, 14, fill="#ffffff"),  # the bed
         rect(60, 24, 110, 12, 6, fill="#e9f5ff", width=3)]  # a small pillow
    return art("camera_stand", 560, 240, "".join(s))


def camera_head() -> object:
    """The camera: a flat box whose top looks up through the bed; it slides on the pillar."""
    s = [rect(0, 34, 56, 26, 6, fill="#adb5bd"),  # its hold on the pillar
         rect(40, 18, 310, 74, 20, fill="#e9ecef"),
         rect(58, 6, 274, 22, 8, fill="#90e0ef"),  # the window it looks up through
         circle(320, 58, 8, fill="#06d6a0", width=3), rect(80, 48, 150, 26, 10, fill="#ffffff",
                                                           width=4)]
    return art("camera_head", 360, 100, "".join(s))


def film_screen(frame: int) -> object:
    """The film on the wall: a little sun that bounces (two frames)."""
    y = 70 if frame == 0 else 56
    s = [rect(4, 4, 142, 102, 10, fill="#b8e0ff", width=5),
         circle(75, y, 22, fill="#ffd166", width=4),
         circle(68, y - 4, 3, fill=INK, width=0) + circle(82, y - 4, 3, fill=INK, width=0),
         path(f"M66,{y + 6} Q75,{y + 14} 84,{y + 6}", width=3),
         path("M4,96 Q75,80 146,96 L146,106 L4,106 Z", fill="#95d5b2", width=0)]
    return art(f"film_{frame}", 150, 110, "".join(s))


def kidney_screen() -> object:
    """A screen on the wall showing the pictures of the kidneys."""
    bean = "M0,-34 C-26,-34 -34,-6 -30,14 C-26,34 -2,40 6,24 C10,14 0,6 4,-4 C8,-16 16,-30 0,-34 Z"
    s = [rect(10, 10, 300, 200, 16, fill="#ced4da"), rect(26, 26, 268, 168, 8, fill="#0b2545"),
         f'<g transform="translate(120,96)">{path(bean, fill="#3a506b", stroke="#5bc0be", width=4)}'
         '</g>',
         f'<g transform="translate(200,96) scale(-1,1)">'
         f'{path(bean, fill="#3a506b", stroke="#5bc0be", width=4)}</g>',
         ellipse(160, 166, 22, 14, fill="#3a506b", stroke="#5bc0be", width=4),
         rect(150, 0, 20, 12, fill="#adb5bd", width=4)]  # its hold on the wall
    return art("kidney_screen", 320, 220, "".join(s))


def kidney_glow() -> object:
    defs = radial("kglow", "#fff3b0", "#ffb703", 1.0, 0.0)
    return art("kidney_glow", 70, 90, ellipse(35, 45, 33, 43, fill="url(#kglow)", width=0), defs)


def table() -> object:
    s = [rect(10, 10, 380, 30, 10, fill="#c08552"), rect(40, 38, 22, 130, fill="#a47148", width=5),
         rect(338, 38, 22, 130, fill="#a47148", width=5)]
    return art("table", 400, 170, "".join(s))


def breakfast() -> object:
    s = [ellipse(70, 40, 60, 18, fill="#ffffff"), ellipse(70, 34, 34, 12, fill="#ffd166", width=4),
         rect(150, 10, 50, 40, 8, fill="#fff3bf", width=4)]
    return art("breakfast", 220, 64, "".join(s))


def pill_box() -> object:
    s = [rect(6, 20, 180, 50, 10, fill="#cdb4db")]
    for i, c in enumerate(("#ff595e", "#ffca3a", "#8ac926", "#1982c4")):
        s.append(rect(16 + i * 42, 28, 36, 34, 6, fill="#f8f9fa", width=3))
        s.append(ellipse(34 + i * 42, 46, 10, 6, fill=c, width=3))
    return art("pill_box", 192, 76, "".join(s))


def jug() -> object:
    s = [path("M20,10 L90,10 L84,120 L26,120 Z", fill="#d8f3ff"),
         path("M26,60 L86,60 L84,120 L26,120 Z", fill="#90e0ef", width=0),
         path("M20,10 L90,10 L84,120 L26,120 Z"), path("M90,30 C120,30 120,80 86,84", width=6)]
    return art("jug", 124, 130, "".join(s))


def phone() -> object:
    s = [rect(10, 40, 120, 60, 14, fill="#e63946"),
         path("M4,40 C4,10 136,10 136,40 L110,46 L100,30 L40,30 L30,46 Z", fill="#e63946"),
         circle(70, 70, 18, fill="#ffffff", width=4)]
    return art("phone", 140, 110, "".join(s))


def ring_lines() -> object:
    s = [path("M10,60 Q0,40 10,20", width=5), path("M26,70 Q8,40 26,10", width=5),
         path("M150,60 Q160,40 150,20", width=5), path("M134,70 Q152,40 134,10", width=5)]
    return art("ring_lines", 160, 80, "".join(s))


def teddy() -> object:
    s = [circle(30, 24, 14, fill="#c08552"), circle(90, 24, 14, fill="#c08552"),
         circle(60, 50, 36, fill="#c08552"), ellipse(60, 120, 44, 44, fill="#c08552"),
         ellipse(60, 62, 14, 10, fill="#e6ccb2", width=4), circle(48, 42, 4, fill=INK, width=0),
         circle(72, 42, 4, fill=INK, width=0)]
    return art("teddy", 120, 170, "".join(s))


def food(kind: str) -> object:
    if kind == "chips":
        s = [path("M14,10 L96,10 L88,120 L22,120 Z", fill="#ff595e"),
             ellipse(55, 66, 26, 18, fill="#ffd166", width=4)]
        return art("food_chips", 110, 130, "".join(s))
    if kind == "poelse":
        s = [rect(6, 20, 150, 44, 22, fill="#e76f51"), path("M30,34 Q80,26 130,34",
                                                            stroke="#f4a261", width=5)]
        return art("food_poelse", 162, 84, "".join(s))
    if kind == "aeble":
        s = [circle(50, 60, 40, fill="#8ac926"), line(50, 20, 56, 4, width=5),
             ellipse(70, 14, 14, 7, fill="#52b788", width=3)]
        return art("food_aeble", 100, 104, "".join(s))
    if kind == "gulerod":
        s = [poly([(10, 20), (40, 20), (25, 120)], fill="#ff924c"),
             path("M25,20 L14,0 M25,20 L25,0 M25,20 L36,0", stroke="#52b788", width=5)]
        return art("food_gulerod", 50, 126, "".join(s))
    if kind == "agurk":  # a slice of cucumber
        s = [circle(40, 40, 34, fill="#74c69d"), circle(40, 40, 24, fill="#d8f3dc", width=4),
             circle(32, 34, 3, fill="#52b788", width=0), circle(48, 46, 3, fill="#52b788",
                                                               width=0),
             circle(46, 30, 3, fill="#52b788", width=0)]
        return art("food_agurk", 80, 80, "".join(s))
    if kind == "is":
        s = [poly([(20, 50), (70, 50), (45, 130)], fill="#f4a261"),
             circle(45, 40, 28, fill="#ffafcc")]
        return art("food_is", 90, 136, "".join(s))
    raise ValueError(kind)


def hospital_bed() -> object:
    s = [rect(10, 150, 340, 40, 10, fill="#dee2e6"), line(40, 190, 40, 236, width=6),
         line(320, 190, 320, 236, width=6), circle(40, 240, 10, fill="#6c757d", width=4),
         circle(320, 240, 10, fill="#6c757d", width=4), rect(10, 60, 24, 100, 8, fill="#dee2e6")]
    return art("hospital_bed", 360, 256, "".join(s))


def drip() -> object:
    """The drip stand and its bag; the thin tube from the bag to the arm is drawn apart."""
    s = [line(60, 20, 60, 300, width=6), line(20, 300, 100, 300, width=6),
         line(30, 30, 90, 30, width=6), rect(40, 36, 44, 70, 14, fill="#e0fbfc"),
         rect(44, 66, 36, 36, 10, fill="#bde0fe", width=0), line(62, 106, 62, 140, width=4),
         circle(20, 304, 6, fill="#6c757d", width=3), circle(100, 304, 6, fill="#6c757d",
                                                            width=3)]
    return art("drip", 120, 310, "".join(s), origin=(60, 300))


def drop() -> object:
    return art("drop", 24, 32, path("M12,2 C20,14 22,20 22,22 A10,10 0 0 1 2,22 C2,20 4,14 12,2 Z",
                                    fill="#90e0ef", width=3))


def heart_line() -> object:
    s = [path("M0,30 l40,0 l10,-24 l14,48 l12,-24 l44,0", stroke="#06d6a0", width=5)]
    return art("heart_line", 124, 64, "".join(s))


def made_bed() -> object:
    """A hospital bed made up and empty, a teddy waiting on the pillow."""
    s = [rect(10, 60, 24, 100, 8, fill="#dee2e6"),  # the head end
         rect(10, 150, 340, 40, 10, fill="#dee2e6"), line(40, 190, 40, 236, width=6),
         line(320, 190, 320, 236, width=6), circle(40, 240, 10, fill="#6c757d", width=4),
         circle(320, 240, 10, fill="#6c757d", width=4),
         rect(30, 118, 310, 36, 14, fill="#ffffff"),  # mattress
         ellipse(86, 110, 50, 20, fill="#e9f5ff"),  # pillow
         rect(150, 104, 186, 46, 18, fill="#a0c4ff"),  # the blanket, folded back
         path("M170,122 Q250,112 326,124", stroke="#7fa8e8", width=5),
         circle(70, 74, 11, fill="#c08552", width=4), circle(98, 74, 11, fill="#c08552", width=4),
         circle(84, 90, 20, fill="#c08552", width=4),  # the teddy's head and ears
         ellipse(84, 96, 8, 6, fill="#e6ccb2", width=3),
         circle(77, 86, 2.5, fill=INK, width=0), circle(91, 86, 2.5, fill=INK, width=0)]
    return art("made_bed", 360, 256, "".join(s), marks={"feet": (180, 250),
                                                         "bed": (30, 118, 310, 2)}, is_="seng")


def wall_monitor() -> object:
    """The heart monitor on its arm from the wall, above the head of a bed."""
    s = [rect(0, 96, 70, 18, 6, fill="#adb5bd", width=4), rect(60, 70, 18, 70, 6,
                                                                 fill="#adb5bd", width=4),
         rect(70, 10, 180, 120, 16, fill="#ced4da"),
         rect(86, 24, 148, 92, 8, fill="#073b4c"),
         path("M94,74 l30,0 l10,-26 l14,50 l12,-24 l60,0", stroke="#06d6a0", width=5),
         path("M200,40 c6,-10 20,-2 12,8 l-12,12 l-12,-12 c-8,-10 6,-18 12,-8 z",
              fill="#ef476f", width=0)]
    return art("wall_monitor", 260, 150, "".join(s), is_="skaerm")


def ceiling_monitor() -> object:
    """The heart monitor of the operating room, hanging on its arm from the ceiling."""
    s = [rect(120, 0, 20, 120, 4, fill="#adb5bd", width=4),
         rect(40, 116, 180, 120, 16, fill="#ced4da"),
         rect(56, 130, 148, 92, 8, fill="#073b4c"),
         path("M64,180 l30,0 l10,-26 l14,50 l12,-24 l60,0", stroke="#06d6a0", width=5),
         path("M170,146 c6,-10 20,-2 12,8 l-12,12 l-12,-12 c-8,-10 6,-18 12,-8 z",
              fill="#ef476f", width=0)]
    return art("ceiling_monitor", 260, 240, "".join(s), is_="skaerm")


def board_body() -> object:
    """The doctor's board: a child's outline with its bladder low in the belly."""
    s = [rect(10, 10, 320, 300, 16, fill="#ffffff"), rect(150, 310, 40, 60, fill="#adb5bd"),
         circle(170, 70, 36, fill="#ffe8d6", width=5),
         path("M120,110 Q170,96 220,110 L236,280 L104,280 Z", fill="#ffe8d6", width=5),
         ellipse(170, 250, 22, 16, fill="#ffe066", width=4)]
    return art("board_body", 340, 380, "".join(s), origin=(170, 190))


def bean(key: str, fill: str = "#e76f51", scale: float = 1.0) -> object:
    d = ("M40,6 C12,6 2,34 6,56 C10,80 38,88 50,70 C54,62 44,54 48,44 C52,34 64,24 58,14 "
         "C54,8 48,6 40,6 Z")
    w, h = 66 * scale, 92 * scale
    return art(key, w, h, f'<g transform="scale({scale})">{path(d, fill=fill)}</g>')


def belly_inset() -> object:
    """Inside the belly: the child's own two kidneys, the bladder, the big blood vessels."""
    s = [rect(6, 6, 388, 388, 30, fill="#fff8f0"),
         path("M90,40 Q200,10 310,40 L340,360 L60,360 Z", fill="#ffe8d6", width=5),
         line(192, 40, 192, 360, stroke="#e63946", width=12),  # artery
         line(212, 40, 212, 360, stroke="#4361ee", width=12),  # vein
         ellipse(200, 330, 44, 30, fill="#ffe066", width=5)]  # bladder
    for x, fl in ((120, False), (280, True)):
        g = (f'<g transform="translate({x - 26},90){" scale(-1,1) translate(-52,0)" if fl else ""}'
             f' scale(0.8)">'
             + path("M40,6 C12,6 2,34 6,56 C10,80 38,88 50,70 C54,62 44,54 48,44 C52,34 64,24 58,14"
                    " C54,8 48,6 40,6 Z", fill="#c9a3a3") + "</g>")
        s.append(g)
    return art("belly_inset", 400, 400, "".join(s))


def vessel(key: str, colour: str, d: str, w: float, h: float) -> object:
    return art(key, w, h, path(d, stroke=colour, width=10), anchor="topleft")


def chart() -> object:
    s = [rect(6, 6, 170, 130, 10, fill="#ffffff"), line(26, 116, 160, 116, width=4),
         line(26, 20, 26, 116, width=4),
         path("M30,100 L60,92 L90,70 L120,54 L150,30", stroke="#06d6a0", width=6),
         circle(150, 30, 8, fill="#ef476f", width=3)]
    return art("chart", 182, 142, "".join(s))


def cup() -> object:
    s = [path("M10,10 L70,10 L62,90 L18,90 Z", fill="#ffffff"),
         path("M14,44 L66,44 L62,90 L18,90 Z", fill="#ffe066", width=0),
         path("M10,10 L70,10 L62,90 L18,90 Z"), line(20, 30, 36, 30, width=3),
         line(20, 50, 36, 50, width=3), line(20, 70, 36, 70, width=3)]
    return art("cup", 80, 100, "".join(s))


def balloons() -> object:
    s = []
    for x, y, c in ((40, 50, "#ff595e"), (100, 36, "#ffca3a"), (160, 56, "#1982c4")):
        s.append(line(x, y + 40, 100, 200, width=3) + ellipse(x, y, 30, 38, fill=c))
    return art("balloons", 200, 210, "".join(s))


def car() -> object:
    s = [path("M30,70 L70,20 L230,20 L270,70 Z", fill="#4ea8de"),
         rect(10, 66, 300, 70, 20, fill="#4ea8de"),
         rect(84, 30, 64, 36, 6, fill="#d8f3ff", width=4),
         rect(158, 30, 64, 36, 6, fill="#d8f3ff", width=4),
         circle(80, 140, 28, fill="#495057"), circle(240, 140, 28, fill="#495057"),
         circle(80, 140, 10, fill="#ced4da", width=3), circle(240, 140, 10, fill="#ced4da",
                                                              width=3)]
    return art("car", 320, 176, "".join(s))


def side_table() -> object:
    """A small table by the sofa, for the telephone."""
    s = [rect(4, 4, 152, 24, 8, fill="#b08968"), rect(20, 26, 16, 110, fill="#8c6a43", width=5),
         rect(124, 26, 16, 110, fill="#8c6a43", width=5)]
    return art("side_table", 160, 140, "".join(s))


def wall_tv() -> object:
    """A television on its arm on the wall."""
    s = [rect(96, 0, 28, 40, 6, fill="#adb5bd", width=4),
         rect(10, 30, 200, 130, 18, fill="#6d597a"),
         rect(28, 46, 150, 98, 10, fill="#b8e0ff", width=4),
         circle(103, 92, 24, fill="#ffd166", width=4),
         circle(95, 86, 3, fill=INK, width=0), circle(111, 86, 3, fill=INK, width=0),
         path("M91,100 Q103,110 115,100", width=3),
         circle(194, 70, 7, fill="#ffd166", width=3), circle(194, 100, 7, fill="#06d6a0",
                                                            width=3)]
    return art("wall_tv", 220, 166, "".join(s))


def _little_face(cx, cy, r, feathers, hair) -> str:
    return (circle(cx, cy, r, fill=feathers, width=4)
            + path(f"M{cx - r * 0.6},{cy - r * 0.7} Q{cx},{cy - r * 1.3} {cx + r * 0.6},"
                   f"{cy - r * 0.7}", stroke=hair, width=6)
            + circle(cx - r * 0.35, cy - r * 0.1, 3, fill=INK, width=0)
            + circle(cx + r * 0.35, cy - r * 0.1, 3, fill=INK, width=0)
            + poly([(cx - 6, cy + r * 0.25), (cx + 6, cy + r * 0.25), (cx, cy + r * 0.55)],
                   fill="#f59f3a", width=3))


def family_photo() -> object:
    """A framed photo of the family: father, mother and Kiro, smiling."""
    s = [rect(8, 8, 184, 144, 10, fill="#c08552"),
         rect(22, 22, 156, 116, 4, fill="#d8f3ff", width=4),
         rect(22, 112, 156, 26, fill="#95d5b2", width=0),
         ellipse(60, 126, 26, 22, fill="#2a9d8f", width=4),
         ellipse(140, 126, 26, 22, fill="#9b5de5", width=4),
         ellipse(100, 132, 20, 14, fill="#4f9de8", width=4),
         _little_face(60, 78, 22, "#c08a5b", "#4a3426"),
         _little_face(140, 78, 21, "#f7b7c3", "#b5651d"),
         _little_face(100, 100, 18, "#ffd166", "#f4845f")]
    return art("family_photo", 200, 160, "".join(s))


def kidney_drawing() -> object:
    """Kiro's own drawing of the new kidney: a happy kidney bean with a heart and the sun."""
    bean_d = ("M70,30 C40,28 28,58 34,84 C40,108 70,118 84,100 C90,92 80,82 84,72 C88,62 "
              "100,54 96,42 C92,32 82,30 70,30 Z")
    s = [rect(6, 6, 168, 138, 6, fill="#ffffff", width=4),
         path(bean_d, fill="#ff8787", stroke="#e03131", width=5),
         circle(58, 66, 4, fill=INK, width=0), circle(74, 62, 4, fill=INK, width=0),
         path("M56,82 Q66,92 78,80", width=4),
         _sun(140, 38, 14).replace('stroke="#ffd166"', 'stroke="#fab005"'),
         path("M126,104 c0,-10 14,-12 16,-2 c2,-10 16,-8 16,2 c0,12 -16,20 -16,24 "
              "c0,-4 -16,-12 -16,-24 z", fill="#ff70a6", width=3)]
    return art("kidney_drawing", 180, 150, "".join(s))


def zzz() -> object:
    s = "".join(path(f"M{10 + i * 30},{60 - i * 24} h{16 + i * 6} l-{16 + i * 6},{16 + i * 6} "
                     f"h{16 + i * 6}", stroke="#ffffff", width=5) for i in range(3))
    return art("zzz", 120, 100, s)


PROPS = {
    "stol": chair, "bakke": tray, "roer_arm": tube_arm,
    "sporprik": lambda: dot(r=9, key="sporprik"),
    "plaster": plaster, "kamera_stativ": camera_stand, "kamera_hoved": camera_head,
    "film0": lambda: film_screen(0), "film1": lambda: film_screen(1),
    "nyre_skaerm": kidney_screen, "nyre_lys": kidney_glow, "bord": table,
    "morgenmad": breakfast, "pilleaeske": pill_box, "kande": jug, "telefon": phone,
    "ringer": ring_lines, "bamse": teddy, "chips": lambda: food("chips"),
    "poelse": lambda: food("poelse"), "aeble": lambda: food("aeble"),
    "gulerod": lambda: food("gulerod"), "agurk": lambda: food("agurk"),
    "is": lambda: food("is"), "seng": hospital_bed,
    "drop": drip, "draabe": drop, "hjertelinje": heart_line, "tavle": board_body,
    "ny_nyre": lambda: bean("ny_nyre", "#e76f51", 0.9),
    "ny_nyre_lille": lambda: bean("ny_nyre_lille", "#e76f51", 0.6),
    "mave": belly_inset, "kurve": chart, "maalebaeger": cup, "balloner": balloons, "bil": car,
    "aare_roed": lambda: vessel("aare_roed", "#e63946", "M5,22 C20,10 40,6 52,8", 60, 30),
    "aare_blaa": lambda: vessel("aare_blaa", "#4361ee", "M5,8 C24,14 44,10 72,4", 80, 24),
    "urinleder": lambda: vessel("urinleder", "#ffd166", "M4,4 C18,20 34,24 56,22", 62, 30),
    "sidebord": side_table,
    "tv_vaeg": wall_tv, "familiebillede": family_photo, "tegning": kidney_drawing,
    "zzz": zzz, "tisdraabe": lambda: dot("#ffe066", 9, "tisdraabe"),
    "blodprik": lambda: dot("#ef476f", 9, "blodprik"),
    "kiro_ligger": lambda: lying_flat("kiro"), "kiro_sover": lambda: sleeping_in_bed("kiro"),
    "fimme_sover": lambda: sleeping_in_bed("fimme"),
    "mor_blomster": lambda: with_flowers("mor"), "laege_kirurg": lambda: in_scrubs("laege"),
    "sygep_kirurg": lambda: in_scrubs("sygep"),
}


# What stands, rests and joins where, in each drawing's own units (as art_things.MARKS).
MARKS = {
    "stol": {"feet": (110, 218), "seat": (20, 120, 180, 2)},
    "bakke": {"feet": (110, 214), "top": (10, 60, 200, 2)},
    "roer_arm": {"base": (4, 40)},
    "kamera_stativ": {"feet": (280, 238), "bed": (40, 20, 490, 2)},
    "bord": {"feet": (200, 168), "top": (10, 10, 380, 2)},
    "morgenmad": {"base": (110, 58)},
    "pilleaeske": {"base": (96, 70), "grip": (96, 70)},  # held, it lies on the hand
    "kande": {"base": (55, 120), "grip": (55, 120)},  # held, it is carried on the hand
    "telefon": {"base": (70, 100)},
    "bamse": {"feet": (60, 166), "base": (60, 166)},
    "chips": {"base": (55, 120)}, "poelse": {"base": (81, 64)}, "aeble": {"base": (50, 100)},
    "gulerod": {"base": (25, 120)}, "agurk": {"base": (40, 76)},
    "is": {"base": (45, 130), "grip": (45, 110)},
    "seng": {"feet": (180, 250), "bed": (10, 150, 340, 2)},
    "drop": {"feet": (60, 302), "outlet": (62, 140)},
    "tavle": {"feet": (170, 370)},
    "maalebaeger": {"base": (40, 90), "grip": (40, 90)},  # held, it stands on the hand
    "bil": {"feet": (160, 170)},
    "sidebord": {"feet": (80, 136), "top": (4, 4, 152, 2)},
}


def prop(kind: str) -> object:
    a = cast_marks(kind, PROPS[kind]())
    return marked(a, MARKS.get(kind, {}), is_=a.is_ or kind)
