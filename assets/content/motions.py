"""Small animations that show what a line describes: something flowing along a tube, a bag
emptying or a belly filling. A motion is a function (m, ctx) -> (clip, bounds): a clip to place
on the picture, and the rectangle it covers around its origin (for the layout)."""

from __future__ import annotations

import math

from .reel import key
from .svg import art, circle, fmt, path, with_marks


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


def tube(name: str, points: list, colour: str, width: float = 14, is_: str | None = None) -> tuple:
    """A tube along `points` (drawn, still), in stage coordinates relative to the origin. It
    marks its two ends (`end1`, `end2`), which must meet what it joins."""
    x, y, w, h = _box(points, width)
    d = "M" + " L".join(f"{fmt(px - x)},{fmt(py - y)}" for px, py in points)
    body = (path(d, stroke="#3b3552", width=width + 6) + path(d, stroke=colour, width=width))
    (ax, ay), (bx, by) = points[0], points[-1]
    marks = {"end1": (ax - x, ay - y), "end2": (bx - x, by - y)}
    return (art(f"tube_{name}", w, h, body, origin=(-x, -y), marks=marks, is_=is_),
            (x, y, w, h))


def flow(m, name: str, points: list, colour: str, dots: int = 6, period: int = 72,
         r: float = 7, is_: str | None = None) -> tuple:
    """Drops of `colour` travelling along `points` for ever, one full way every `period` frames."""
    c = m.clip(f"flow_{name}", period)
    drop = art(f"drop_{colour.strip('#')}_{int(r)}" + (f"_{is_}" if is_ else ""), 2 * r + 4,
               2 * r + 4, circle(r + 2, r + 2, r, fill=colour, width=3), is_=is_)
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


def pipes(name: str, lines: list, is_: str | None = None) -> object:
    """A motion (for a storyboard actor) of tubes with something flowing in each: `lines` holds
    (points, tube colour, drop colour, frames for one way[, width]). Placed at 0, 0: points are
    stage coordinates."""

    def make(m, ctx):
        clip = m.clip(f"pipes_{name}", ctx.length)
        boxes = []
        for i, (pts, tube_colour, drop_colour, period, *width) in enumerate(lines):
            w = width[0] if width else 16
            pic, box = tube(f"{name}{i}", pts, tube_colour, w, is_=is_ or name)
            clip.place(pic)
            if drop_colour:  # air in a hose: nothing to see flowing
                drops, _ = flow(m, f"{name}{i}", pts, drop_colour, dots=max(3, period // 16),
                                period=period, r=max(4, w / 2), is_=is_ or name)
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
        shown = with_marks(pic, key=f"{pic.key}_{ctx.is_}", is_=ctx.is_) if ctx.is_ else pic
        clip.place(shown, keys=[key(min(f, ctx.length), 0, 0, sx=1.0, sy=max(0.02, v),
                                  tween=i < len(ks) - 1) for i, (f, v) in enumerate(ks)])
        clip.stop(ctx.length)
        return clip, pic.bounds

    return make
