"""Pictures of the inside of the body: a child's torso, and the tubes between the organs."""

from __future__ import annotations

from .svg import art, circle, ellipse, path, rect

SKIN = "#ffe0c2"


def torso() -> object:
    """A child's body from the neck down, seen from the front, pale so the organs show."""
    body = (circle(200, 40, 44, fill=SKIN, width=5, opacity=0.9)
            + path("M110,100 Q200,70 290,100 L330,300 Q340,420 300,500 L100,500 Q60,420 70,300 Z",
                   fill=SKIN, width=5, opacity=0.9)
            + path("M110,110 L40,330", stroke=SKIN, width=40)
            + path("M290,110 L360,330", stroke=SKIN, width=40))
    return art("torso", 400, 510, body)


def bag(fill: str = "#cfefff") -> object:
    """A soft bag of clear dialysis fluid, hanging from its top."""
    body = (rect(10, 10, 100, 130, 30, fill=fill, width=5)
            + rect(45, 0, 30, 16, 6, fill="#adb5bd", width=4)
            + ellipse(60, 60, 26, 14, fill="#ffffff", width=0, opacity=0.6))
    return art(f"bag_{fill.strip('#')}", 120, 150, body, anchor="center",
               marks={"hang": (60, 2), "outlet": (60, 146), "bottom": (60, 136), "base": (60, 146)})


def fluid(w: float, h: float, colour: str = "#8fd3ff", key: str = "fluid") -> object:
    """A body of fluid, its origin the middle of its bottom edge (so it fills upwards)."""
    return art(f"{key}_{int(w)}x{int(h)}", w, h,
               rect(2, 2, w - 4, h - 4, min(w, h) / 3, fill=colour, width=3, opacity=0.85),
               anchor="bottom")


def belly_fluid() -> object:
    """Dialysis fluid seen inside a child's belly: an oval, its origin at its middle."""
    return art("belly_fluid", 110, 80,
               ellipse(55, 40, 52, 37, fill="#8fd3ff", width=3, opacity=0.8), anchor="center")


def stand() -> object:
    """A drip stand to hang a bag on; its hook is the origin."""
    body = (rect(18, 0, 44, 8, 4, fill="#adb5bd", width=4) + rect(36, 0, 8, 300, 3,
                                                                   fill="#ced4da", width=4)
            + path("M10,300 L70,300", width=8))
    return art("stand", 80, 310, body, origin=(40, 4), marks={"hook": (40, 4), "feet": (40, 304)})
