"""Small animations that show what a line describes: something flowing along a tube, a level
rising or falling, a wheel turning. Each returns (clip, bounds): a looping clip to place on the
picture, and the rectangle it covers around its origin (for the layout)."""

from __future__ import annotations

import math

from .reel import Clip, key
from .svg import art, circle, fmt, path, rect


def _along(points: list, f: float) -> tuple:
    """The point a fraction f (0..1) of the way along the polyline."""
    lengths = [math.dist(a, b) for a, b in zip(points, points[1:])]
    total = sum(lengths) or 1.0
    d = f * total
    for (a, b), seg in zip(zip(points, points[1:]), lengths):
        if d <= seg or seg == lengths[-1] and (a, b) == (points[-2], points[-1]):
            t = 0 if seg == 0 else min(1.0, d / seg)
            return a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
        d -= seg
    return points[-1]


def _box(points: list, pad: float) -> tuple:
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return (min(xs) - pad, min(ys) - pad, max(xs) - min(xs) + 2 * pad,
            max(ys) - min(ys) + 2 * pad)


def tube(name: str, points: list, colour: str, width: float = 14) -> tuple:
    """A tube along `points` (drawn, still), in stage coordinates relative to the origin."""
    x, y, w, h = _box(points, width)
    d = "M" + " L".join(f"{fmt(px - x)},{fmt(py - y)}" for px, py in points)
    body = (path(d, stroke="#3b3552", width=width + 6) + path(d, stroke=colour, width=width))
    return art(f"tube_{name}", w, h, body, origin=(-x, -y)), (x, y, w, h)


def flow(m, name: str, points: list, colour: str, dots: int = 6, period: int = 72,
         r: float = 7) -> tuple:
    """Drops of `colour` travelling along `points` for ever, one full way every `period` frames."""
    c = m.clip(f"flow_{name}", period)
    drop = art(f"drop_{colour.strip('#')}_{int(r)}", 2 * r + 4, 2 * r + 4,
               circle(r + 2, r + 2, r, fill=colour, width=3))
    steps = 12
    for i in range(dots):
        keys = []
        for j in range(steps + 1):
            frame = 1 + round(j * (period - 1) / steps)
            f = (i / dots + j / steps) % 1.0
            nxt = (i / dots + (j + 1) / steps) % 1.0
            x, y = _along(points, f)
            # Where the next sample wraps round, hold here and jump back to the start.
            keys.append(key(frame, x, y, tween=j < steps and nxt > f))
        c.place(drop, keys=list({k["frame"]: k for k in keys}.values()))
    return c, _box(points, r + 2)


def level(m, name: str, w: float, h: float, colour: str, keys_at: list) -> tuple:
    """A liquid `w` wide whose height follows `keys_at` [(frame, fraction 0..1)] and then holds;
    the origin is the middle of its bottom edge."""
    frames = max(f for f, _ in keys_at)
    c = m.clip(f"level_{name}", frames)
    liquid = art(f"liquid_{name}", w, h, rect(0, 0, w, h, 10, fill=colour, width=0),
                 anchor="bottom")
    ks = [key(f, 0, 0, sx=1.0, sy=max(0.001, v), tween=i < len(keys_at) - 1)
          for i, (f, v) in enumerate(keys_at)]
    c.place(liquid, keys=ks)
    c.stop(frames)
    return c, (-w / 2, -h, w, h)


def turn(m, name: str, pic, period: int = 48) -> tuple:
    """Picture `pic` turning round its origin, once every `period` frames."""
    c = m.clip(f"turn_{name}", period)
    c.place(pic, keys=[key(1, r=0, tween=True), key(period, r=360 * (period - 1) / period)])
    return c, pic.bounds


def pulse(m, name: str, pic, period: int = 36, amount: float = 0.08) -> tuple:
    """Picture `pic` growing and shrinking a little, for ever."""
    c = m.clip(f"pulse_{name}", period)
    c.place(pic, keys=[key(1, s=1.0, tween=True), key(period // 2, s=1 + amount, tween=True),
                       key(period, s=1.0)])
    x, y, w, h = pic.bounds
    g = 1 + amount
    return c, (x * g, y * g, w * g, h * g)


def pipes(name: str, lines: list) -> object:
    """A motion (for a storyboard Prop) of tubes with something flowing in each: `lines` holds
    (points, tube colour, drop colour, frames for one way). Placed at 0, 0: points are stage
    coordinates."""

    def make(m, ctx):
        clip = m.clip(f"pipes_{name}", ctx.length)
        boxes = []
        for i, (pts, tube_colour, drop_colour, period) in enumerate(lines):
            pic, box = tube(f"{name}{i}", pts, tube_colour, 16)
            clip.place(pic)
            drops, _ = flow(m, f"{name}{i}", pts, drop_colour, dots=max(3, period // 16),
                            period=period, r=8)
            clip.place(drops)
            boxes.append(box)
        clip.stop(ctx.length)
        return clip, union(boxes)

    return make


def union(boxes: list) -> tuple:
    x0 = min(b[0] for b in boxes)
    y0 = min(b[1] for b in boxes)
    x1 = max(b[0] + b[2] for b in boxes)
    y1 = max(b[1] + b[3] for b in boxes)
    return (x0, y0, x1 - x0, y1 - y0)


def changing(name: str, pic, steps) -> object:
    """A motion of picture `pic` whose vertical size follows `steps(ctx)`: a list of (frame,
    scale) — a bag emptying, a belly filling. The picture's origin stays put."""

    def make(m, ctx):
        clip = m.clip(f"change_{name}", ctx.length)
        ks = sorted({f: v for f, v in steps(ctx)}.items())
        if ks[0][0] != 1:
            ks.insert(0, (1, ks[0][1]))
        clip.place(pic, keys=[key(min(f, ctx.length), 0, 0, sx=1.0, sy=max(0.02, v),
                                  tween=i < len(ks) - 1) for i, (f, v) in enumerate(ks)])
        clip.stop(ctx.length)
        return clip, pic.bounds

    return make
