"""The cast: round, bird-like people (with beaks) and a unicorn.

One drawing function makes every person from a few colours and extras, so a new character
is one entry in CAST.
"""

from __future__ import annotations

from .svg import INK, art, circle, ellipse, line, path, poly, rect, star

SKIN_BEAK = "#f59f3a"
FOOT = "#f8961e"

# body, clothes, clothes kind, hair, extras
CAST = {
    "kiro": ("#ffd166", "#4f9de8", "shirt", "#f4845f", ("star",)),
    "fimme": ("#b8e28c", "#f28482", "dress", "#5e9c4a", ("bow",)),
    "sygep": ("#ffe1b8", "#ffffff", "coat", "#b07cd8", ("cap",)),
    "laege": ("#f1d38b", "#ffffff", "coat", "#7a7a8c", ("stethoscope",)),
    "far": ("#9ccff5", "#2a9d8f", "jacket", "#7b5437", ("glasses",)),
    "mor": ("#f7b7c3", "#9b5de5", "dress", "#d9a066", ("necklace",)),
    "dietist": ("#ffd0d8", "#b9f1b4", "coat", "#ff9f1c", ("apple",)),
    "pello": ("#8fd3f4", "#ffd166", "scarf", "#3d8bd4", ("bigbeak",)),
}


def person_body(who: str, w: float = 200, h: float = 250) -> str:
    """SVG body of a person standing in a 200 x 250 box (feet at the bottom)."""
    body, clothes, kind, hair, extras = CAST[who]
    cid = f"clip_{who}"
    s = []
    # feet and wings first, so the body overlaps them
    s.append(ellipse(72, 236, 24, 11, fill=FOOT))
    s.append(ellipse(128, 236, 24, 11, fill=FOOT))
    s.append(ellipse(36, 168, 18, 34, fill=body))
    s.append(ellipse(164, 168, 18, 34, fill=body))
    s.append(ellipse(100, 168, 64, 66, fill=body, width=0))
    # clothes are clipped to the body so they follow its curve
    if kind == "shirt":
        cl = rect(20, 140, 160, 110, fill=clothes, width=0)
    elif kind == "dress":
        cl = poly([(70, 120), (130, 120), (175, 240), (25, 240)], fill=clothes, width=0)
    elif kind == "jacket":
        cl = (rect(20, 125, 160, 80, fill=clothes, width=0)
              + rect(20, 200, 160, 50, fill="#44556b", width=0))
    elif kind == "coat":
        cl = rect(20, 118, 160, 130, fill=clothes, width=0)
    else:  # scarf
        cl = rect(20, 112, 160, 26, fill=clothes, width=0)
    s.append(f'<g clip-path="url(#{cid})">{cl}</g>')
    s.append(ellipse(100, 168, 64, 66))
    if kind == "coat":
        s.append(line(100, 122, 100, 230, width=4))
        s.append(circle(100, 160, 4, fill=INK, width=0) + circle(100, 190, 4, fill=INK, width=0))
    if kind == "jacket":
        s.append(line(100, 125, 100, 200, width=4))
    if "star" in extras:
        s.append(poly(star(100, 180, 20, 9), fill="#ffe066", width=4))
    if "apple" in extras:
        s.append(circle(168, 196, 17, fill="#e63946", width=4) + line(168, 180, 172, 170, width=4))
    # head
    s.append(circle(100, 76, 56, fill=body))
    # hair tuft
    s.append(path("M78,28 C70,6 92,4 96,22 C96,2 118,2 114,24 C124,8 140,16 124,34",
                  fill=hair, width=5))
    if "cap" in extras:
        s.append(rect(68, 12, 64, 26, 8, fill="#ffffff", width=5))
        s.append(rect(95, 16, 10, 18, fill="#e63946", width=0)
                 + rect(91, 20, 18, 10, fill="#e63946", width=0))
    if "bow" in extras:
        s.append(path("M100,26 L78,12 L78,40 Z M100,26 L122,12 L122,40 Z", fill="#ff70a6", width=4))
    # eyes
    for ex in (78, 122):
        s.append(circle(ex, 70, 14, fill="#ffffff", width=4))
        s.append(circle(ex + 2, 72, 7, fill=INK, width=0))
        s.append(circle(ex + 5, 68, 2.5, fill="#ffffff", width=0))
    if "glasses" in extras:
        s.append(circle(78, 70, 20, width=4) + circle(122, 70, 20, width=4)
                 + line(98, 70, 102, 70, width=4))
    # cheeks
    s.append(circle(62, 94, 9, fill="#ff8fa3", width=0, opacity=0.55))
    s.append(circle(138, 94, 9, fill="#ff8fa3", width=0, opacity=0.55))
    # beak
    if "bigbeak" in extras:
        s.append(path("M80,88 Q100,82 120,88 Q116,120 100,128 Q84,120 80,88 Z",
                      fill=SKIN_BEAK, width=5))
    else:
        s.append(path("M86,88 Q100,84 114,88 Q106,106 100,108 Q94,106 86,88 Z",
                      fill=SKIN_BEAK, width=5))
    if "necklace" in extras:
        for i in range(7):
            x = 70 + i * 10
            y = 128 + abs(i - 3) * -3 + 9
            s.append(circle(x, y, 5, fill="#ffd6ff", width=3))
    if "stethoscope" in extras:
        s.append(path("M76,124 Q70,170 100,176 Q130,170 124,124", width=5))
        s.append(circle(100, 182, 8, fill="#adb5bd", width=4))
    defs = f'<clipPath id="{cid}"><ellipse cx="100" cy="168" rx="64" ry="66"/></clipPath>'
    return "".join(s), defs


def person(who: str, scale: float = 1.0) -> object:
    body, defs = person_body(who)
    w, h = 200 * scale, 250 * scale
    inner = f'<g transform="scale({scale})">{body}</g>' if scale != 1.0 else body
    return art(f"person_{who}" + (f"_{int(scale * 100)}" if scale != 1.0 else ""),
               w, h, inner, defs)


def lying_person(who: str) -> object:
    """A person sitting up in bed under a blanket, head on a pillow."""
    body, defs = person_body(who)
    s = [rect(10, 150, 300, 40, 10, fill="#d9c2a7"),  # bed frame
         line(30, 190, 30, 228) + line(290, 190, 290, 228),
         rect(16, 118, 292, 40, 14, fill="#ffffff"),  # mattress
         ellipse(70, 112, 52, 22, fill="#e9f5ff"),  # pillow
         f'<g transform="translate(40,4) scale(0.55)">{body}</g>',
         rect(84, 100, 222, 58, 22, fill="#a0c4ff"),  # blanket
         path("M110,122 Q180,108 290,124", stroke="#7fa8e8", width=5)]
    return art(f"bed_{who}", 320, 236, "".join(s), defs)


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
