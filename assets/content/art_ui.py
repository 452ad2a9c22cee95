"""Labels, captions, buttons, arrows, glows and backdrops."""

from __future__ import annotations

import hashlib
import math

from .reel import STAGE_H, STAGE_W
from .svg import (INK, art, circle, ellipse, fmt, line, path, poly, radial, rect, text, text_lines,
                  text_width, wrap)


def _slug(prefix: str, content: str) -> str:
    return f"{prefix}_{hashlib.sha1(content.encode('utf-8')).hexdigest()[:10]}"


def label(content: str, size: int = 28, fill: str = "#ffffff", color: str = INK,
          key: str | None = None, pad: int = 18) -> object:
    """A rounded tag with one line of text, centred on its origin."""
    w = text_width(content, size) + 2 * pad
    h = size * 1.6
    body = rect(3, 3, w - 6, h - 6, h / 2 - 3, fill=fill, width=4) + text(
        w / 2, h / 2 + size * 0.36, content, size, color)
    return art(key or _slug("label", f"{content}|{size}|{fill}|{color}"), w, h, body)


def title_banner(content: str, size: int = 28) -> object:
    w = text_width(content, size) + 56
    h = 56
    body = (rect(3, 3, w - 6, h - 6, 24, fill="#fffdf5", width=5)
            + text(w / 2, h / 2 + size * 0.36, content, size))
    return art(_slug("title", f"{content}|{size}"), w, h, body)


def caption(content: str, width: int = 760, size: int = 30) -> object:
    """A subtitle box: wrapped lines on a soft panel, centred on its origin."""
    lines = wrap(content, size, width - 48)
    h = len(lines) * size * 1.3 + 30
    body = (rect(3, 3, width - 6, h - 6, 20, fill="#ffffff", width=4, opacity=0.94)
            + text_lines(width / 2, 15 + size, lines, size, weight="normal"))
    return art(_slug("caption", f"{content}|{width}|{size}"), width, h, body)


def bubble(content: str, width: int = 380, size: int = 28, tail: str = "down",
           lean: float = 0) -> object:
    """A speech bubble whose tail tip is the origin; the bubble sits above (or below) it. With
    `lean` the tail leans that far sideways, towards a speaker beside the bubble."""
    lines = wrap(content, size, width - 36)
    bh = len(lines) * size * 1.3 + 26
    total_h = bh + 30
    lean = max(-(width / 2 - 44), min(width / 2 - 44, lean))
    base = width / 2 + lean * 0.5
    if tail == "down":
        box_y, tip = 0, (width / 2 + lean, total_h)
        tail_pts = [(base - 18, bh - 4), (base + 18, bh - 4), tip]
    else:
        box_y, tip = 30, (width / 2 + lean, 0)
        tail_pts = [(base - 18, 34), (base + 18, 34), tip]
    body = (poly(tail_pts, fill="#ffffff", width=4)
            + rect(3, box_y + 3, width - 6, bh - 6, 22, fill="#ffffff", width=4)
            + poly([(base - 15, box_y + bh - 8 if tail == "down" else box_y + 8),
                    (base + 15, box_y + bh - 8 if tail == "down" else box_y + 8),
                    (base, box_y + bh + 2 if tail == "down" else box_y - 2)],
                   fill="#ffffff", width=0)
            + text_lines(width / 2, box_y + 13 + size, lines, size, weight="normal"))
    return art(_slug("bubble", f"{content}|{width}|{size}|{tail}|{round(lean)}"), width,
               total_h, body, origin=tip)


def far_bubble(content: str, width: int, size: int, reach: tuple) -> object:
    """A speech bubble whose long tail runs to a speaker further off: its tip, the origin, lies
    `reach` (dx, dy) from the middle of the bubble's bottom edge."""
    lines = wrap(content, size, width - 36)
    bh = len(lines) * size * 1.3 + 26
    dx, dy = reach
    tip_x, tip_y = width / 2 + dx, bh + dy
    x0, x1 = min(0.0, tip_x - 6), max(float(width), tip_x + 6)
    w, h = x1 - x0, max(bh, tip_y) + 6
    base = width / 2 + max(-(width / 2 - 40), min(width / 2 - 40, dx * 0.4))
    body = (poly([(base - 16 - x0, bh - 6), (base + 16 - x0, bh - 6), (tip_x - x0, tip_y)],
                 fill="#ffffff", width=4)
            + rect(3 - x0, 3, width - 6, bh - 6, 22, fill="#ffffff", width=4)
            + poly([(base - 13 - x0, bh - 8), (base + 13 - x0, bh - 8),
                    (base - x0 + dx * 0.05, bh + 2)], fill="#ffffff", width=0)
            + text_lines(width / 2 - x0, 13 + size, lines, size, weight="normal"))
    return art(_slug("bubble_far", f"{content}|{width}|{size}|{round(dx)}|{round(dy)}"), w, h,
               body, origin=(tip_x - x0, tip_y))


def text_panel(heading: str, content: str, width: int = 720, height: int = 460,
               fill: str | None = "#ffffff", align: str = "middle") -> object:
    """A heading and wrapped text; with `fill` None the text stands on whatever lies below."""
    size = 26
    lines = wrap(content, size, width - 80)
    x = width / 2 if align == "middle" else 44
    body = ((rect(4, 4, width - 8, height - 8, 30, fill=fill, width=6) if fill else "")
            + text(width / 2, 62, heading, 36)
            + text_lines(x, 118, lines, size, anchor=align if align == "middle" else "start",
                         weight="normal", leading=1.35))
    return art(_slug("panel", f"{heading}|{content}|{width}|{height}|{fill}|{align}"), width,
               height, body)


def art_panel(width: float, height: float) -> object:
    body = rect(4, 4, width - 8, height - 8, 30, fill="#ffffff", width=6)
    return art(f"panel_{int(width)}x{int(height)}", width, height, body)


def hit_area(w: float, h: float) -> object:
    """An empty look for an invisible button: nothing drawn, only its size."""
    return art(f"hit_{int(w)}x{int(h)}", w, h,
               rect(0, 0, w, h, fill="#ffffff", width=0, opacity=0))


def glow(size: float = 200, color: str = "#fff176", height: float | None = None) -> object:
    """A soft round halo, `size` across (an oval `height` high when given)."""
    defs = radial("g", color, color, 0.95, 0.0)
    if height is None:
        body = circle(size / 2, size / 2, size / 2, fill="url(#g)", width=0)
        return art(f"glow_{int(size)}", size, size, body, defs)
    body = ellipse(size / 2, height / 2, size / 2, height / 2, fill="url(#g)", width=0)
    return art(f"glow_{int(size)}x{int(height)}", size, height, body, defs)


def card_halo(width: float, height: float, hole_w: float, hole_h: float,
              color: str = "#fff176", opacity: float = 1.0) -> list:
    """The soft oval halo of `glow` at `opacity`, cut into four pieces around a middle of
    `hole_w` x `hole_h` that a card always covers: a picture costs what its box holds, and
    the middle would be drawn only to be hidden. Each piece's origin is the halo's centre."""
    rx, ry = width / 2, height / 2
    defs = (f'<radialGradient id="g" gradientUnits="userSpaceOnUse" cx="0" cy="0" r="1" '
            f'gradientTransform="translate({fmt(rx)},{fmt(ry)}) scale({fmt(rx)},{fmt(ry)})">'
            f'<stop offset="0" stop-color="{color}" stop-opacity="{fmt(0.95 * opacity)}"/>'
            f'<stop offset="1" stop-color="{color}" stop-opacity="0"/></radialGradient>')
    oval = ellipse(rx, ry, rx, ry, fill="url(#g)", width=0)
    x0, y0 = (width - hole_w) / 2, (height - hole_h) / 2
    # Above and below the middle the oval is no wider than where it meets the middle's edge.
    reach = rx * math.sqrt(1 - (hole_h / 2 / ry) ** 2)
    sx, sw = math.floor(rx - reach), math.ceil(2 * reach)
    boxes = [("top", sx, 0, sw, y0), ("bottom", sx, y0 + hole_h, sw, y0),
             ("left", 0, y0, x0, hole_h), ("right", x0 + hole_w, y0, x0, hole_h)]
    pieces = []
    for side, px, py, pw, ph in boxes:
        body = f'<g transform="translate({fmt(-px)},{fmt(-py)})">{oval}</g>'
        key = f"halo_{int(width)}x{int(height)}_{int(hole_w)}x{int(hole_h)}_{int(opacity * 100)}"
        pieces.append(art(f"{key}_{side}", pw, ph, body, defs, origin=(rx - px, ry - py)))
    return pieces


def round_button(key: str, fill: str, icon: str, size: int = 100) -> object:
    c = size / 2
    body = circle(c, c, c - 4, fill=fill, width=6)
    if icon == "right":
        body += poly([(c - 16, c - 24), (c + 22, c), (c - 16, c + 24)], fill="#ffffff", width=5)
    elif icon == "left":
        body += poly([(c + 16, c - 24), (c - 22, c), (c + 16, c + 24)], fill="#ffffff", width=5)
    elif icon == "close":
        body += (line(c - 18, c - 18, c + 18, c + 18, stroke="#ffffff", width=12)
                 + line(c + 18, c - 18, c - 18, c + 18, stroke="#ffffff", width=12))
    elif icon == "info":
        body += (circle(c, c - 22, 7, fill="#ffffff", width=0)
                 + rect(c - 7, c - 8, 14, 38, 6, fill="#ffffff", width=0))
    elif icon == "restart":
        body += (path(f"M{c + 20},{c - 4} A22,22 0 1 1 {c + 6},{c - 20}", stroke="#ffffff",
                      width=9)
                 + poly([(c + 2, c - 34), (c + 22, c - 20), (c + 2, c - 8)], fill="#ffffff",
                        width=0))
    return art(key, size, size, body)


def play_arrow() -> object:
    """The play arrow of the menu: drawn from its origin to the right, over a button's left end
    (the room a topic button leaves for it)."""
    body = (circle(36, 36, 32, fill="#ff6b6b", width=6)
            + poly([(27, 20), (54, 36), (27, 52)], fill="#ffffff", width=5))
    return art("play_arrow", 72, 72, body, origin=(-2, 36))


def pointer_arrow_at(tip_x: float) -> object:
    """A left-pointing arrow whose tip lies `tip_x` right of its origin."""
    body = poly([(4, 40), (44, 6), (44, 24), (96, 24), (96, 56), (44, 56), (44, 74)],
                fill="#ff6b6b", width=6)
    return art(f"pointer_arrow_{int(tip_x)}", 100, 80, body, origin=(4 - tip_x, 40))


def brush_handle() -> object:
    """A paintbrush pointing down-left; its tip (a clip of its own) goes at the origin."""
    body = (line(44, 86, 104, 26, stroke="#c08552", width=20) + line(44, 86, 104, 26, width=4)
            + poly([(28, 88), (44, 72), (58, 86), (42, 102)], fill="#adb5bd", width=4))
    return art("brush_handle", 130, 130, body, origin=(22, 108))


def brush_tip() -> object:
    body = path("M26,4 C40,10 44,30 30,44 C20,54 6,50 4,40 C2,28 14,16 26,4 Z", fill="#ffffff",
                width=5)
    return art("brush_tip", 48, 56, body, origin=(22, 30))


def pill_button(key: str, content: str, fill: str, size: int = 30, min_w: int = 200,
                height: int = 92) -> object:
    w = max(min_w, text_width(content, size) + 60)
    body = (rect(4, 4, w - 8, height - 8, height / 2 - 4, fill=fill, width=6)
            + text(w / 2, height / 2 + size * 0.36, content, size))
    return art(key, w, height, body)


def speaker() -> object:
    body = (path("M10,30 L26,30 L46,12 L46,68 L26,50 L10,50 Z", fill="#ffd166", width=5)
            + path("M58,26 Q68,40 58,54", width=5) + path("M68,16 Q84,40 68,64", width=5))
    return art("speaker", 90, 80, body)


def snore(letters: str, key: str) -> object:
    size = 40
    body = "".join(text(20 + i * 34, 90 - i * 30, ch, size + i * 8, fill="#ffffff")
                   for i, ch in enumerate(letters))
    return art(key, 40 + len(letters) * 40, 120, body)


def full_rect(key: str, fill: str, opacity: float = 1.0, content: str = "",
              color: str = "#ffffff", drawn: str = "") -> object:
    """A sheet over the whole stage; `drawn` is still art in stage coordinates drawn on it (on
    an opaque sheet it costs nothing more: the sheet is copied, not blended)."""
    body = rect(0, 0, STAGE_W, STAGE_H, fill=fill, width=0, opacity=opacity) + drawn
    if content:
        body += text(STAGE_W / 2, STAGE_H / 2 + 14, content, 40, color)
    return art(key, STAGE_W, STAGE_H, body, anchor="topleft")


def notice(content: str) -> object:
    w, h = 560, 180
    body = (rect(4, 4, w - 8, h - 8, 30, fill="#fff3bf", width=6)
            + text_lines(w / 2, 76, wrap(content, 32, w - 60), 32))
    return art("notice", w, h, body)


# -- backdrops ----------------------------------------------------------------------------

THEMES = {
    # wall, floor, accent
    "krop": ("#ffeedd", "#ffd9bf", "#ffb4a2"),
    "hospital": ("#e3f4ea", "#cde4d8", "#9ad1b5"),
    "stue": ("#fff1c7", "#e9c89b", "#f4a261"),
    "have": ("#bde0fe", "#95d5b2", "#52b788"),
    "nat": ("#2b2d5c", "#3c3f7a", "#ffe066"),
    "operation": ("#dbeefe", "#c3dcf2", "#90caf9"),
    "scanning": ("#ece4ff", "#d6ccf2", "#b8a6e8"),
    "menu": ("#fef6e4", "#f3d2c1", "#8bd3dd"),
    "sporgsmaal": ("#ece4ff", "#d6ccf2", "#b8a6e8"),
}


def backdrop(theme: str) -> object:
    wall, floor, accent = THEMES[theme]
    W, H = STAGE_W, STAGE_H
    s = [rect(0, 0, W, H, fill=wall, width=0)]
    if theme == "have":
        s.append(circle(880, 110, 60, fill="#ffd166", width=0))
        for cx, cy in ((200, 120), (560, 90)):
            s.append(ellipse(cx, cy, 80, 30, fill="#ffffff", width=0)
                     + ellipse(cx + 50, cy - 16, 50, 30, fill="#ffffff", width=0))
        s.append(path(f"M0,520 Q256,470 512,520 T1024,520 L1024,{H} L0,{H} Z", fill=floor,
                      width=0))
        s.append(rect(50, 320, 40, 220, 10, fill="#a47148", width=0))
        s.append(circle(70, 290, 80, fill=accent, width=0))
    elif theme == "menu":
        for x, y, r, c in ((90, 650, 120, "#8bd3dd"), (960, 120, 140, "#f582ae"),
                           (900, 700, 90, "#ffd803"), (140, 140, 70, "#a0e7e5")):
            s.append(circle(x, y, r, fill=c, width=0, opacity=0.35))
    elif theme == "krop":
        s.append(rect(0, 600, W, H - 600, fill=floor, width=0))
        # a big, friendly body outline behind the organs
        s.append(circle(512, 130, 80, fill="#ffffff", width=0, opacity=0.55))
        s.append(path("M380,230 Q512,200 644,230 L700,600 L324,600 Z", fill="#ffffff",
                      width=0, opacity=0.55))
        for x, y in ((120, 160), (900, 240), (160, 520), (880, 560)):
            s.append(circle(x, y, 26, fill=accent, width=0, opacity=0.5))
    else:
        s.append(rect(0, 560, W, H - 560, fill=floor, width=0))
        s.append(line(0, 560, W, 560, stroke=accent, width=8))
        if theme in ("hospital", "scanning", "stue"):
            s.append(rect(620, 110, 220, 170, 14, fill="#d8f3ff", width=6))
            s.append(line(730, 110, 730, 280, width=5) + line(620, 195, 840, 195, width=5))
        if theme == "operation":
            s.append(line(800, 0, 800, 110, width=6))
            s.append(ellipse(800, 150, 130, 44, fill="#f8f9fa", width=6))
            s.append(ellipse(800, 150, 70, 20, fill="#fff3b0", width=4))
        if theme == "nat":
            s.append(rect(640, 100, 220, 170, 14, fill="#1b1d3f", stroke="#8e94f2", width=6))
            s.append(circle(780, 160, 32, fill="#ffe066", width=0)
                     + circle(794, 150, 30, fill="#1b1d3f", width=0))
            for x, y in ((670, 130), (700, 230), (830, 240)):
                s.append(circle(x, y, 4, fill="#ffffff", width=0))
        if theme == "stue":
            s.append(ellipse(512, 680, 360, 60, fill=accent, width=0, opacity=0.45))
    return art(f"backdrop_{theme}", W, H, "".join(s), anchor="topleft")


def dot_shape(cx: float, cy: float, color: str, size: int = 60) -> str:
    """The round dot of `colour_dot`, centred on (cx, cy)."""
    return circle(cx, cy, size / 2 - 4, fill=color, width=5)


def colour_dot(color: str, size: int = 60) -> object:
    return art(f"dot_{color.strip('#')}_{size}", size, size,
               dot_shape(size / 2, size / 2, color, size))




def wiper_blade() -> object:
    """The colouring page's wiper: a long rainbow sponge on an arm from a pivot at its origin."""
    colours = ("#ff595e", "#ffca3a", "#8ac926", "#1982c4", "#6a4c93")
    s = [rect(36, 0, 16, 560, 8, fill="#adb5bd", width=5)]
    for i, c in enumerate(colours):
        s.append(rect(4 + i * 16, 40, 16, 480, 8, fill=c, width=0))
    s.append(rect(4, 40, 80, 480, 12, width=5))
    s.append(circle(44, 560, 20, fill="#495057", width=5))
    return art("wiper_blade", 88, 584, "".join(s), origin=(44, 560))
