"""Things of the scenes: organs, machines, toys, furniture. One function per kind, all drawn
centred on their own origin; THINGS maps a kind to its function."""

from __future__ import annotations

import math

from .art_people import (BED_SIZE, CAST, FEET, MOODS, bed_transform, face_of, layout,
                         lying_person, person, unicorn, who_of)
from .svg import (INK, art, circle, ellipse, line, marked, path, poly, radial, rect, star,
                  with_marks)


def kidneys():
    bean = ("M70,20 C28,18 12,64 20,100 C28,140 76,156 96,128 C104,114 84,102 88,86 "
            "C92,72 110,62 104,44 C98,28 86,20 70,20 Z")
    s = [path(bean, fill="#e76f51"),
         f'<g transform="translate(240,0) scale(-1,1)">{path(bean, fill="#e76f51")}</g>',
         path("M50,60 C40,80 44,104 60,116", stroke="#f4a28c", width=7),
         path("M190,60 C200,80 196,104 180,116", stroke="#f4a28c", width=7),
         path("M92,100 C108,120 112,150 114,176", stroke="#ffd166", width=7),
         path("M148,100 C132,120 128,150 126,176", stroke="#ffd166", width=7)]
    return art("kidneys", 240, 180, "".join(s))


def bladder():
    s = [path("M90,30 C140,30 160,80 150,116 C140,154 110,168 90,168 C70,168 40,154 30,116 "
              "C20,80 40,30 90,30 Z", fill="#ffe066"),
         path("M50,110 C60,140 90,150 120,136", stroke="#fff3b0", width=8),
         path("M90,168 L90,196", width=8)]
    return art("bladder", 180, 200, "".join(s))


def blood_pressure():
    """The blood pressure gauge on a rolling stand; its hose goes to the cuff (`manchet`)."""
    s = [line(70, 110, 70, 280, width=8),
         rect(30, 276, 80, 14, 6, fill="#adb5bd"),
         circle(40, 292, 7, fill="#6c757d", width=3), circle(100, 292, 7, fill="#6c757d", width=3),
         circle(70, 62, 52, fill="#ffffff")]
    for i in range(9):
        a = math.radians(200 + i * 17.5)
        s.append(line(70 + 38 * math.cos(a), 62 + 38 * math.sin(a),
                      70 + 46 * math.cos(a), 62 + 46 * math.sin(a), width=4))
    s += [line(70, 62, 98, 38, stroke="#e63946", width=6), circle(70, 62, 7, fill=INK, width=0),
          rect(118, 56, 14, 14, 4, fill="#4f9de8", width=3)]
    return art("blood_pressure", 140, 300, "".join(s))


def cuff():
    """The soft cuff that goes round an arm, its hose's end at its left."""
    s = [rect(8, 6, 64, 34, 12, fill="#4f9de8"), rect(20, 14, 40, 18, 8, fill="#a0c4ff", width=3),
         circle(8, 23, 6, fill="#adb5bd", width=3)]
    return art("cuff", 80, 46, "".join(s))


def gel():
    """A blob of cold gel on the skin."""
    return art("gel", 48, 30, ellipse(24, 15, 21, 11, fill="#c5f6fa", width=3, opacity=0.9)
               + ellipse(17, 11, 6, 3, fill="#ffffff", width=0))


def heart():
    """The heart, which sends the blood on to the kidneys (two vessels at its bottom)."""
    d = "M45,72 C20,56 6,40 8,24 C10,10 26,4 36,12 C40,15 43,19 45,23 C47,19 50,15 54,12 " \
        "C64,4 80,10 82,24 C84,40 70,56 45,72 Z"
    return art("heart", 90, 80, path(d, fill="#e63946") + path("M22,24 Q26,16 34,16",
                                                                stroke="#ff8787", width=5))


def bladder_poster():
    """A picture of the bladder on the wall, as the ultrasound shows it."""
    s = [rect(6, 6, 168, 150, 14, fill="#1d3557"),
         '<g transform="translate(50,20) scale(0.45)">'
         + path("M90,30 C140,30 160,80 150,116 C140,154 110,168 90,168 C70,168 40,154 30,116 "
                "C20,80 40,30 90,30 Z", fill="#ffe066") + "</g>"]
    return art("bladder_poster", 180, 162, "".join(s))


def ultrasound():
    s = [rect(40, 10, 150, 110, 16, fill="#cfd8e3"),
         rect(56, 24, 118, 80, 8, fill="#1d3557"),
         path("M100,44 C84,44 80,70 92,84 C104,96 120,90 118,76 C116,66 126,60 122,50 "
              "C118,42 108,42 100,44 Z", fill="#adb5bd", width=3),
         rect(104, 120, 22, 60, fill="#cfd8e3"),
         rect(60, 176, 110, 18, 8, fill="#cfd8e3"),
         path("M40,60 C10,70 8,130 30,150", width=5),
         rect(16, 146, 30, 40, 10, fill="#ffffff")]
    return art("ultrasound", 220, 200, "".join(s))


def dialysis_machine():
    s = [rect(30, 10, 140, 240, 22, fill="#dfe7fd"),
         rect(48, 28, 104, 66, 10, fill="#90e0ef"),
         path("M56,62 l12,0 l6,-14 l8,28 l6,-14 l40,0", width=4),
         circle(70, 124, 16, fill="#ffffff"), circle(130, 124, 16, fill="#ffffff"),
         line(70, 124, 78, 116, width=4), line(130, 124, 122, 116, width=4),
         rect(56, 156, 88, 54, 10, fill="#ffffff"),
         # where the blood lines go in and out, on the side facing the child
         rect(14, 106, 20, 20, 6, fill="#e63946", width=4),
         rect(14, 140, 20, 20, 6, fill="#4361ee", width=4),
         circle(60, 254, 10, fill="#adb5bd"), circle(140, 254, 10, fill="#adb5bd")]
    return art("dialysis_machine", 230, 270, "".join(s))


def night_machine():
    s = [rect(30, 10, 120, 70, 26, fill="#bde0fe"),  # bag of fluid
         line(90, 80, 90, 106, width=6),
         rect(10, 100, 200, 90, 20, fill="#e9ecef"),
         rect(28, 116, 80, 44, 8, fill="#1b1d3f"),
         circle(62, 138, 12, fill="#ffe066", width=0), circle(68, 134, 11, fill="#1b1d3f", width=0),
         circle(150, 138, 16, fill="#ffd166"), circle(186, 138, 10, fill="#8ac926"),
         path("M210,150 C240,160 236,200 210,210", stroke="#4cc9f0", width=7)]
    return art("night_machine", 240, 214, "".join(s))


def catheter():
    """A CVK: a small soft tube out of the chest under a plaster, with two ends, red and blue,
    where the blood lines are joined."""
    s = [rect(4, 44, 34, 22, 8, fill="#fff3bf", width=3),
         path("M20,54 C36,50 40,30 52,24", stroke="#ffffff", width=9),
         path("M20,54 C36,50 40,30 52,24", width=3),
         rect(46, 8, 16, 16, 5, fill="#e63946", width=3),
         rect(56, 24, 16, 16, 5, fill="#4361ee", width=3)]
    return art("catheter", 76, 70, "".join(s))


def chewing_gum():
    s = [rect(14, 30, 150, 80, 16, fill="#ff8fab"),
         rect(30, 46, 118, 48, 10, fill="#ffc2d1", width=4),
         circle(62, 70, 12, fill="#ffffff", width=3), circle(92, 70, 12, fill="#ffffff", width=3),
         circle(122, 70, 12, fill="#ffffff", width=3),
         rect(140, 10, 40, 22, 6, fill="#ffe5ec", width=4),
         rect(150, 0, 40, 22, 6, fill="#ffe5ec", width=4)]
    return art("chewing_gum", 196, 120, "".join(s))


def ball():
    s = [circle(70, 70, 62, fill="#ffffff")]
    colours = ("#ff595e", "#ffca3a", "#8ac926", "#1982c4")
    for i, c in enumerate(colours):
        a0, a1 = math.radians(i * 90 - 90), math.radians(i * 90 - 45)
        s.append(path(f"M70,70 L{70 + 60 * math.cos(a0):.1f},{70 + 60 * math.sin(a0):.1f} "
                      f"A60,60 0 0 1 {70 + 60 * math.cos(a1):.1f},{70 + 60 * math.sin(a1):.1f} Z",
                      fill=c, width=0))
    s.append(circle(70, 70, 62))
    s.append(circle(50, 46, 10, fill="#ffffff", width=0, opacity=0.7))
    return art("ball", 140, 140, "".join(s))


def tracer_ball():
    defs = radial("tg", "#fffbe0", "#ffb703", 1, 1)
    s = [circle(70, 70, 54, fill="url(#tg)")]
    for x, y, r in ((18, 20, 12), (124, 30, 9), (120, 118, 11), (14, 112, 8)):
        s.append(poly(star(x, y, r, r / 2.4, 4), fill="#ffffff", width=3))
    return art("tracer_ball", 140, 140, "".join(s), defs)


def toy_box():
    s = [circle(60, 50, 28, fill="#ff595e"),
         rect(104, 20, 50, 50, 8, fill="#8ac926"),
         poly(star(129, 45, 14, 6), fill="#ffffff", width=3),
         circle(150, 42, 14, fill="#c08552"), circle(172, 34, 10, fill="#c08552"),
         rect(20, 60, 180, 96, 14, fill="#ffca3a"),
         rect(20, 60, 180, 24, 10, fill="#f4a261"),
         poly(star(110, 118, 24, 11), fill="#ffffff", width=4)]
    return art("toy_box", 220, 164, "".join(s))


def glass():
    s = [path("M14,10 L86,10 L76,126 L24,126 Z", fill="#f1faff"),
         path("M20,56 L80,56 L76,120 L24,120 Z", fill="#74c0fc", width=0),
         path("M14,10 L86,10 L76,126 L24,126 Z"),
         line(30, 24, 26, 100, stroke="#ffffff", width=6)]
    return art("glass", 100, 136, "".join(s))


def butterfly():
    s = [ellipse(54, 48, 44, 38, fill="#ff9f1c"), ellipse(126, 48, 44, 38, fill="#ff9f1c"),
         ellipse(60, 104, 34, 28, fill="#ffbf69"), ellipse(120, 104, 34, 28, fill="#ffbf69"),
         circle(54, 48, 12, fill="#ffffff", width=4), circle(126, 48, 12, fill="#ffffff", width=4),
         ellipse(90, 76, 10, 52, fill="#6a4c93"),
         path("M86,26 C80,8 70,4 62,6", width=4), path("M94,26 C100,8 110,4 118,6", width=4)]
    return art("butterfly", 180, 140, "".join(s))


def fish():
    s = [poly([(150, 58), (196, 20), (196, 96)], fill="#4cc9f0"),
         ellipse(90, 58, 68, 42, fill="#56cfe1"),
         path("M70,26 C84,6 104,6 118,24", fill="#4cc9f0"),
         circle(52, 50, 10, fill="#ffffff", width=4), circle(50, 50, 4, fill=INK, width=0),
         path("M30,72 Q40,80 50,72", width=4),
         path("M96,40 Q110,58 96,76", width=4), path("M116,40 Q130,58 116,76", width=4)]
    return art("fish", 200, 116, "".join(s))


def kite():
    s = [path("M80,110 C70,150 100,170 80,200 C64,220 92,236 80,250", width=4)]
    for y, c in ((150, "#ff595e"), (190, "#ffca3a"), (228, "#8ac926")):
        s.append(poly([(66, y - 10), (94, y + 10), (94, y - 10), (66, y + 10)], fill=c, width=3))
    s.append(poly([(80, 6), (150, 60), (80, 110), (10, 60)], fill="#9b5de5"))
    s.append(poly([(80, 6), (150, 60), (80, 60)], fill="#f15bb5", width=0))
    s.append(poly([(80, 6), (150, 60), (80, 110), (10, 60)]))
    s.append(line(80, 6, 80, 110, width=4) + line(10, 60, 150, 60, width=4))
    return art("kite", 160, 256, "".join(s))


def poster():
    """The dietitian's poster of food that is good for Kiro's kidneys: an apple, a pear, a slice
    of cucumber, blueberries and a slice of bread (nothing rich in salt or potassium)."""
    s = [rect(10, 10, 180, 220, 14, fill="#fffbea"),
         circle(100, 20, 8, fill="#e63946", width=4),
         circle(56, 74, 26, fill="#e63946"), line(56, 48, 62, 36, width=4),  # apple
         ellipse(70, 40, 10, 5, fill="#52b788", width=3),
         path("M138,46 C126,46 128,64 120,76 C112,90 124,104 140,104 C156,104 168,90 160,76 "
              "C152,64 154,46 138,46 Z", fill="#a9d66f"),  # pear
         line(138, 46, 142, 34, width=4),
         circle(56, 146, 24, fill="#74c69d"), circle(56, 146, 16, fill="#d8f3dc", width=3),
         circle(50, 142, 2.5, fill="#52b788", width=0) + circle(62, 150, 2.5, fill="#52b788",
                                                               width=0),  # cucumber
         circle(126, 150, 11, fill="#4361ee", width=3), circle(148, 146, 11, fill="#4361ee",
                                                               width=3),
         circle(138, 130, 11, fill="#3a0ca3", width=3), circle(154, 164, 10, fill="#3a0ca3",
                                                               width=3),  # blueberries
         path("M62,186 C44,186 44,206 56,208 L56,222 L140,222 L140,208 C152,206 152,186 134,186"
              " Z", fill="#f4d58d")]  # bread
    return art("poster", 200, 240, "".join(s))


def framed_picture():
    s = [rect(8, 8, 164, 134, 10, fill="#c08552"),
         rect(24, 24, 132, 102, 4, fill="#caf0f8", width=4),
         circle(130, 46, 12, fill="#ffd166", width=3),
         rect(50, 72, 50, 44, fill="#ffadad", width=4),
         poly([(44, 74), (75, 48), (106, 74)], fill="#e76f51", width=4),
         rect(24, 112, 132, 14, fill="#80ed99", width=0)]
    return art("framed_picture", 180, 150, "".join(s))


def suitcase():
    s = [rect(70, 10, 60, 30, 10, width=8),
         rect(10, 34, 180, 116, 18, fill="#f77f00"),
         line(60, 34, 60, 150, width=5), line(140, 34, 140, 150, width=5),
         circle(100, 92, 22, fill="#ffffff", width=4),
         poly(star(100, 92, 14, 6), fill="#ffd166", width=3)]
    return art("suitcase", 200, 160, "".join(s))


def call_cord():
    s = [line(40, 4, 40, 150, width=6),
         circle(40, 176, 34, fill="#e63946"),
         circle(40, 176, 16, fill="#ffffff", width=4),
         path("M30,176 Q40,158 50,176 Z", fill="#ffd166", width=3)]
    return art("call_cord", 80, 220, "".join(s))


def book():
    s = [path("M10,20 Q50,6 90,24 L90,120 Q50,104 10,118 Z", fill="#ffffff"),
         path("M170,20 Q130,6 90,24 L90,120 Q130,104 170,118 Z", fill="#ffffff"),
         path("M10,118 Q50,104 90,120 Q130,104 170,118 L170,128 Q130,114 90,130 Q50,114 10,128 Z",
              fill="#4f9de8")]
    for y in (44, 62, 80):
        s.append(line(24, y, 76, y - 6, width=4) + line(104, y - 6, 156, y, width=4))
    return art("book", 180, 136, "".join(s))


def mask():
    s = [path("M40,60 C20,80 30,130 80,136 C130,130 140,80 120,60 C100,40 60,40 40,60 Z",
              fill="#bde0fe"),
         path("M20,80 C0,70 0,40 30,40", width=5), path("M140,80 C160,70 160,40 130,40", width=5),
         path("M80,136 C80,160 120,160 150,150", stroke="#a0c4ff", width=12),
         path("M80,136 C80,160 120,160 150,150", width=3)]
    return art("mask", 166, 166, "".join(s))


def monitor():
    s = [rect(10, 10, 180, 120, 16, fill="#ced4da"),
         rect(26, 24, 148, 92, 8, fill="#073b4c"),
         path("M34,74 l30,0 l10,-26 l14,50 l12,-24 l60,0", stroke="#06d6a0", width=5),
         path("M140,40 c6,-10 20,-2 12,8 l-12,12 l-12,-12 c-8,-10 6,-18 12,-8 z",
              fill="#ef476f", width=0),
         rect(86, 130, 28, 24, fill="#adb5bd"), rect(56, 150, 88, 14, 6, fill="#adb5bd")]
    return art("monitor", 200, 170, "".join(s))


def television():
    s = [line(80, 30, 56, 4, width=5), line(120, 30, 150, 4, width=5),
         rect(10, 30, 200, 140, 18, fill="#6d597a"),
         rect(28, 46, 140, 108, 10, fill="#b8e0ff", width=4),
         circle(98, 92, 26, fill="#ffd166", width=4),
         circle(90, 86, 3, fill=INK, width=0), circle(106, 86, 3, fill=INK, width=0),
         path("M86,100 Q98,110 110,100", width=3),
         circle(188, 70, 8, fill="#ffd166", width=3), circle(188, 100, 8, fill="#06d6a0", width=3),
         rect(40, 170, 20, 16, fill="#6d597a"), rect(160, 170, 20, 16, fill="#6d597a")]
    return art("television", 220, 190, "".join(s))


def lamp_lit():
    defs = radial("lg", "#fff3b0", "#fff3b0", 0.9, 0.0)
    s = [circle(110, 70, 100, fill="url(#lg)", width=0),
         poly([(70, 30), (150, 30), (170, 90), (50, 90)], fill="#ffd166"),
         rect(100, 90, 20, 70, fill="#c08552"), rect(60, 156, 100, 20, 8, fill="#c08552")]
    return art("lamp_lit", 220, 190, "".join(s), defs)


def lamp_dark():
    s = [poly([(70, 30), (150, 30), (170, 90), (50, 90)], fill="#b5a26a"),
         rect(100, 90, 20, 70, fill="#8c6a43"), rect(60, 156, 100, 20, 8, fill="#8c6a43")]
    return art("lamp_dark", 220, 190, "".join(s))


def sofa():
    s = [rect(20, 30, 260, 80, 30, fill="#ef8354"),
         rect(10, 80, 50, 80, 20, fill="#ef8354"), rect(240, 80, 50, 80, 20, fill="#ef8354"),
         rect(50, 96, 200, 50, 14, fill="#f4a261"),
         line(150, 100, 150, 146, width=4),
         rect(30, 158, 18, 20, fill="#8c6a43"), rect(252, 158, 18, 20, fill="#8c6a43")]
    return art("sofa", 300, 180, "".join(s))


def games_cupboard():
    s = [rect(10, 10, 200, 240, 14, fill="#c08552"),
         rect(26, 26, 168, 64, 6, fill="#fdf0d5", width=4),
         rect(26, 104, 168, 64, 6, fill="#fdf0d5", width=4),
         rect(26, 182, 168, 54, 6, fill="#fdf0d5", width=4),
         rect(36, 46, 60, 40, 4, fill="#ff595e", width=4),
         rect(104, 56, 70, 30, 4, fill="#1982c4", width=4),
         circle(64, 144, 20, fill="#8ac926", width=4),
         rect(100, 124, 40, 40, 6, fill="#ffca3a", width=4),
         circle(120, 144, 5, fill=INK, width=0), circle(160, 144, 18, fill="#6a4c93", width=4),
         rect(40, 196, 130, 30, 6, fill="#ff924c", width=4)]
    return art("games_cupboard", 220, 260, "".join(s))


def globe_back():
    s = [circle(110, 110, 100, fill="#e0fbfc"), ellipse(110, 110, 100, 34, width=4),
         line(110, 10, 110, 210, width=4)]
    return art("globe_back", 220, 220, "".join(s))


def _half(side: str) -> str:
    return ("M100,10 A90,90 0 0 0 100,190 Z" if side == "left"
            else "M100,10 A90,90 0 0 1 100,190 Z")


def half_disc(key, side, fill, icon):
    """One half of the ball of the two kinds of dialysis, with a picture of where it happens:
    the machine at the hospital, or the bag at home at night."""
    x = 55 if side == "left" else 145
    if icon == "machine":
        mark = (rect(x - 26, 62, 52, 76, 10, fill="#dfe7fd", width=4)
                + rect(x - 18, 72, 36, 22, 4, fill="#90e0ef", width=3)
                + circle(x - 10, 112, 6, fill="#ffffff", width=3)
                + circle(x + 10, 112, 6, fill="#ffffff", width=3)
                + path(f"M{x - 26},90 C{x - 40},100 {x - 40},130 {x - 30},150", stroke="#e63946",
                       width=5))
    else:  # the bag by a bed under the moon
        mark = (circle(x + 14, 52, 12, fill="#ffe066", width=0)
                + circle(x + 20, 48, 11, fill=fill, width=0)
                + rect(x - 20, 64, 30, 40, 10, fill="#cfefff", width=4)
                + path(f"M{x - 5},104 C{x - 5},124 {x + 10},128 {x + 18},136", stroke="#e7f5ff",
                       width=5)
                + rect(x - 30, 132, 60, 18, 6, fill="#ffffff", width=4))
    return art(key, 200, 200, path(_half(side), fill=fill) + mark)


def veil(key, side):
    """A dim wash over one half of the ball: the half lights up when its veil goes."""
    return art(key, 200, 200, path(_half(side), fill="#2b2d42", width=0, opacity=0.55))


AGES = {"kiro": "child", "fimme": "child", "sygep": "adult", "laege": "adult", "far": "adult",
        "mor": "adult", "dietist": "adult", "pello": "mascot", "enhjoerning": "toy"}


def cast_marks(kind: str, pic) -> object:
    """A picture of the cast with the marks the staging and the talking use, from the cast's
    own layout (art_people): eyes (x, y, r, scale), mouth (x, y, scale), face, feet, hand and
    where a tube goes in (chest, arm, belly), all around the picture's origin."""
    face = face_of(kind)
    who, pose = who_of(kind)
    if kind == "enhjoerning":
        who, pose = "enhjoerning", "unicorn"
    if face is None and pose is None:
        return pic
    marks = {}
    if face is not None:
        mouth, eyes, r, sc = face[0]
        marks["eye_l"] = (*eyes[0], r, sc)
        if len(eyes) > 1:
            marks["eye_r"] = (*eyes[1], r, sc)
        if mouth is not None:
            marks["mouth"] = (*mouth, sc)
    if who == "enhjoerning":
        marks.update(face=(-99, -70, 80, 72), feet=(15, 100))
    elif pose in ("standing", "masked"):
        lay, f = layout(who), CAST[who]
        ox, oy = lay.origin
        rx, ry = f.body
        cx, by = lay.cx - ox, lay.body_y - oy
        # Pello's head is the top of its round body: its face is the upper half of the ball.
        head = (cx - f.head, lay.head_y - oy - f.head, 2 * f.head, 2 * f.head) if f.head else (
            cx - rx * 0.75, by - ry, rx * 1.5, ry)
        marks.update(face=head, feet=(cx, FEET), hand=(cx + rx - 8, by + 10), arm=(cx + rx - 6, by - 4),
                     chest=(cx, by - ry * 0.45), belly=(cx, by + ry * 0.3))
    elif pose in ("bed", "asleep"):
        lay, f = layout(who), CAST[who]
        tx, ty, sc = bed_transform(who)
        ox, oy = BED_SIZE[0] / 2, BED_SIZE[1] / 2
        hx, hy = tx + sc * lay.cx - ox, ty + sc * lay.head_y - oy
        rx, ry = f.body
        by = ty + sc * lay.body_y - oy
        marks.update(face=(hx - sc * f.head, hy - sc * f.head, 2 * sc * f.head, 2 * sc * f.head),
                     feet=(0, 113), chest=(hx, by - sc * ry * 0.55),
                     arm=(tx + sc * (lay.cx - rx + 8) - ox, by), hand=(hx - 34, by + 4),
                     belly=(hx + 60, by + 10))
    elif pose == "flat":
        lay, f = layout(who), CAST[who]
        sc = 0.9 * 240 / max(240, lay.height)
        hx = 20 + sc * lay.head_y - 160
        marks.update(face=(hx - sc * f.head, 20 - sc * f.head, 2 * sc * f.head,
                           2 * sc * f.head), back=(0, 91), arm=(hx + 40, 20 + sc * f.body[0]))
    data = {"age": AGES.get(who, "")}
    return with_marks(pic, key=pic.key, is_=who, marks=marks, **data)


THINGS = {
    "nyrer": kidneys, "blaere": bladder, "blodtryk": blood_pressure, "ultralyd": ultrasound,
    "manchet": cuff, "gele": gel, "hjerte": heart, "blaere_plakat": bladder_poster,
    "dialysemaskine": dialysis_machine, "natmaskine": night_machine, "cvk": catheter,
    "tyggegummi": chewing_gum, "bold": ball, "sporkugle": tracer_ball,
    "legekasse": toy_box, "glas": glass, "sommerfugl": butterfly, "fisk": fish, "drage": kite,
    "plakat": poster, "billede": framed_picture, "kuffert": suitcase, "snor": call_cord,
    "bog": book, "maske": mask, "skaerm": monitor, "tv": television, "enhjoerning": unicorn,
    "sofa": sofa, "spilleskab": games_cupboard, "lampe": lamp_lit, "lampe_sluk": lamp_dark,
}
# The cast standing ("kiro"), in bed ("kiro_seng"), and either with a mood ("kiro_bekymret",
# "kiro_seng_lettet"; see art_people.MOODS).
for _who in CAST:
    THINGS[_who] = lambda who=_who: person(who)
    THINGS[f"{_who}_seng"] = lambda who=_who: lying_person(who)
    for _mood in MOODS:
        THINGS[f"{_who}_{_mood}"] = lambda who=_who, mood=_mood: person(who, mood=mood)
        THINGS[f"{_who}_seng_{_mood}"] = lambda who=_who, mood=_mood: lying_person(who, mood)


# What stands, rests and joins where, in each drawing's own units (see svg.Art.marks): `feet`
# on the floor, `base` on a top, `top` a surface things rest on, `seat` and `bed` where
# people sit and lie, `port_*` where tubes meet a machine, `hang` and `hook` for bags.
MARKS = {
    "nyrer": {"port_bl": (86, 88), "port_br": (154, 88), "port_ul": (114, 176),
              "port_ur": (126, 176)},
    "blaere": {"port_l": (84, 32), "port_r": (96, 32)},
    "hjerte": {"port_l": (30, 60), "port_r": (60, 60)},
    "blodtryk": {"feet": (70, 296), "port": (131, 63)},
    "manchet": {"base": (40, 23), "port": (4, 23)},
    "gele": {"base": (24, 15)},
    "blaere_plakat": {},
    "dialysemaskine": {"feet": (100, 264), "port_ud": (24, 116), "port_ind": (24, 150)},
    "natmaskine": {"feet": (110, 192), "port": (8, 148)},
    "lampe": {"base": (110, 176)}, "lampe_sluk": {"base": (110, 176)},
    "cvk": {"base": (20, 56), "port_ud": (54, 10), "port_ind": (70, 32)},
    "tyggegummi": {"base": (89, 112)},
    "bold": {"feet": (70, 134), "base": (70, 134)},
    "sporkugle": {"base": (70, 126)},
    "legekasse": {"feet": (110, 158), "base": (110, 158)},
    "glas": {"base": (50, 128)},
    "kuffert": {"feet": (100, 152)},
    "bog": {"base": (90, 130), "grip": (90, 70)},
    "maske": {"grip": (150, 150)},
    "skaerm": {"base": (100, 166)},
    "tv": {"base": (110, 188)},
    "sofa": {"feet": (150, 180), "seat": (50, 96, 200, 2)},
    "spilleskab": {"feet": (110, 252)},
    "ultralyd": {"feet": (115, 196)},
}


def thing(kind: str):
    a = cast_marks(kind, THINGS[kind]())
    return marked(a, MARKS.get(kind, {}), is_=a.is_ or kind)

