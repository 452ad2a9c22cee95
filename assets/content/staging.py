"""Staging: where the things of a scene stand, by their anchors, and how they move.

Every picture may carry marks (svg.Art.marks): a figure its face, eyes, mouth, feet (or seat,
back), hand and where a tube may go in (chest, arm, belly); a table its top, a bed its mattress,
a machine its ports, a place its floor. A scene's actors are put by them:

- on the floor (the default): the feet on the place's floor line, `depth` in front of it;
- `on="seng"`: sitting or lying on that actor (its seat to the other's seat, its back to the
  other's bed), or, for a thing, resting on its top;
- `held="far"`: in that actor's hand, moving with it;
- `on="wall"` or `on="air"`: where `y` says (a poster, a kite);
- a tube runs from one actor's mark to another's (`ends=(("kiro", "chest"), ("maskine",
  "port_out"))`), along a sagging curve.

`Track` holds one actor's keys over the introduction; `animate` runs a beat's actions on them.
"""

from __future__ import annotations

import math

from . import art_places, art_things
from .layout import CONTROLS
from .reel import key
from .svg import Art

# Figures keep clear of the shell's arrows (and the margin the layout keeps around them) while
# they move.
STAGE_LEFT = CONTROLS["leftBtn"][0] + CONTROLS["leftBtn"][2]
STAGE_RIGHT = CONTROLS["rightBtn"][0]
# A figure whose feet come this close to a surface stands (or sits) on it.
CONTACT = 14


def picture(kind: str) -> Art:
    """The picture of `kind`: a room's prop, a thing, or one of the cast."""
    if kind in art_places.PROPS:
        return art_places.prop(kind)
    return art_things.thing(kind)


def mark(pic: Art, name: str, x: float = 0, y: float = 0, s: float = 1.0) -> tuple | None:
    """Mark `name` of `pic` placed at (x, y) with scale s, on the stage: a point, or a box."""
    v = pic.mark(name)
    if v is None:
        return None
    if len(v) == 4:
        return (x + v[0] * s, y + v[1] * s, v[2] * s, v[3] * s)
    return (x + v[0] * s, y + v[1] * s) + tuple(c * s for c in v[2:])


def floor_of(place_pic: Art) -> tuple:
    """The floor of a place as a stage box (x, y of the floor line, width, depth)."""
    f = place_pic.mark("floor")
    if f is None:
        raise ValueError(f"the place {place_pic.key} has no floor mark")
    return f


def rest_position(actor, pic: Art, actors: dict, pictures: dict, floor: tuple, scene: str,
                  placed: dict) -> tuple:
    """Where `actor` stands at the end of the introduction: (x, y) of its origin."""
    where = f"{scene}: {actor.name}"
    if actor.at is not None:
        return actor.at
    if actor.held:
        holder = actors[actor.held]
        hx, hy = placed[holder.name]
        hand = mark(pictures[holder.name], "hand", hx, hy, holder.s)
        if hand is None:
            raise ValueError(f"{where} is held by {holder.name}, whose picture has no hand")
        grip = pic.mark("grip") or (0, 0)
        return hand[0] - grip[0] * actor.s, hand[1] - grip[1] * actor.s
    if actor.on in ("wall", "air"):
        if actor.y is None or actor.x is None:
            raise ValueError(f"{where} is on the {actor.on}: give its x and y")
        return actor.x, actor.y
    if actor.on:  # on another actor: at one of its marks, or sitting, lying, resting on it
        other, _, at_mark = actor.on.partition(".")
        base = actors[other]
        bx, by = placed[other]
        bpic = pictures[other]
        if at_mark:
            point = mark(bpic, at_mark, bx, by, base.s)
            own = next((pic.mark(n) for n in ("base", "hang", "seat", "back", "feet")
                        if pic.mark(n)), (0, 0))
            if point is None:
                raise ValueError(f"{where} is on {other}'s {at_mark}, which its picture "
                                 f"{bpic.key} does not mark")
            return point[0] - own[0] * actor.s, point[1] - own[1] * actor.s
        for own_name, surface in (("seat", "seat"), ("back", "bed"), ("base", "top"),
                                  ("feet", "top")):
            contact = pic.mark(own_name)
            area = mark(bpic, surface, bx, by, base.s)
            if contact is None or area is None:
                continue
            x = area[0] + area[2] / 2 if actor.x is None else actor.x
            x = min(max(x, area[0]), area[0] + area[2])
            return x - contact[0] * actor.s, area[1] - contact[1] * actor.s
        raise ValueError(f"{where} is on {other}, but their marks do not meet (a seat on a "
                         f"seat, a back on a bed, a base on a top)")
    feet = pic.mark("feet") or pic.mark("base")  # standing, or lying on the floor
    if feet is None:
        raise ValueError(f"{where} stands on the floor, but its picture {pic.key} has no feet")
    if actor.x is None:
        raise ValueError(f"{where} stands on the floor: give its x")
    return actor.x - feet[0] * actor.s, floor[1] + actor.depth - feet[1] * actor.s


def standing_faults(scene: str, name: str, pic: Art, x: float, y: float, s: float, floor: tuple,
                    tops: list) -> list:
    """What is wrong with a thing standing at (x, y): feet off the floor, or on a table."""
    feet = mark(pic, "feet", x, y, s)
    if feet is None:
        return []
    fx, fy = feet[0], feet[1]
    out = []
    for other, top in tops:
        if top[0] <= fx <= top[0] + top[2] and abs(fy - top[1]) < CONTACT:
            out.append(f"{scene}: {name} stands on the top of {other}")
    if not floor[1] - CONTACT <= fy <= floor[1] + floor[3]:
        out.append(f"{scene}: {name} stands off the floor (feet at y {fy:.0f}, the floor runs "
                   f"from {floor[1]:.0f} to {floor[1] + floor[3]:.0f})")
    return out


def curve(a: tuple, b: tuple, sag: float = 40, steps: int = 8) -> list:
    """Points of a tube hanging from a to b, sagging `sag` below the straight line."""
    pts = []
    for i in range(steps + 1):
        t = i / steps
        x = a[0] + (b[0] - a[0]) * t
        y = a[1] + (b[1] - a[1]) * t + sag * 4 * t * (1 - t)
        pts.append((round(x, 1), round(y, 1)))
    return pts


# -- keyframe tracks ------------------------------------------------------------------------

class Track:
    """The keys of one actor: position, alpha, scale, rotation, frame by frame."""

    def __init__(self, x: float, y: float, shown: bool, s: float, r: float, last: int,
                 width: float = 0):
        self.last = last
        self.half = width * s / 2
        self.state = {"x": x, "y": y, "a": 1.0 if shown else 0.0, "s": s, "r": r}
        self.keys: dict = {1: (dict(self.state), False)}

    def _put(self, frame: int, state: dict, tween: bool) -> None:
        frame = max(1, min(self.last, frame))
        self.keys[frame] = (dict(state), tween)

    def inside(self, x: float) -> float:
        """The nearest x at which the actor stays clear of the arrows at the sides."""
        lo, hi = STAGE_LEFT + self.half, STAGE_RIGHT - self.half
        return x if lo > hi else max(lo, min(hi, x))

    def jump(self, frame: int, **change) -> None:
        if frame > 1:
            self._put(frame - 1, self.state, False)
        self.state.update(change)
        self._put(frame, self.state, False)

    def tween(self, f0: int, f1: int, **change) -> None:
        f1 = min(f1, self.last)
        self._put(f0, self.state, True)
        self.state.update(change)
        self._put(f1, self.state, False)

    def walk(self, f0: int, f1: int, x1: float, y1: float, hop: float = 12, step: int = 10):
        x0, y0 = self.state["x"], self.state["y"]
        n = max(1, (f1 - f0) // step)
        for i in range(n + 1):
            f = f0 + round(i * (f1 - f0) / n)
            self.state.update(x=x0 + (x1 - x0) * i / n,
                              y=y0 + (y1 - y0) * i / n - (hop if i % 2 else 0))
            self._put(f, self.state, i < n)
        self.state.update(x=x1, y=y1)

    def at(self, frame: int) -> dict:
        """The actor's state on `frame`, between its keys as the player tweens them."""
        frames = sorted(self.keys)
        before = max((f for f in frames if f <= frame), default=frames[0])
        st, tween = self.keys[before]
        after = [f for f in frames if f > frame]
        if not tween or not after:
            return dict(st)
        nxt = after[0]
        t = (frame - before) / (nxt - before)
        end = self.keys[nxt][0]
        return {k: st[k] + (end[k] - st[k]) * t for k in st}

    def reel_keys(self, last: int, first: int = 1) -> list:
        """The keys from frame `first` (where the actor comes onto its clip) to `last`."""
        out = []
        if first > 1 and first not in self.keys:
            st = self.at(first)
            out.append(key(first, st["x"], st["y"], s=st["s"], r=st["r"], a=st["a"],
                           tween=True))
        for f in sorted(self.keys):
            if f > last:
                break
            if f < first:
                continue
            st, tw = self.keys[f]
            out.append(key(f, st["x"], st["y"], s=st["s"], r=st["r"], a=st["a"],
                           tween=tw and f < last))
        return out


def animate(tracks: dict, do: list, f: int, length: int) -> None:
    """Runs a beat's actions on the tracks from frame `f` on (`length`: the beat's frames).

    ("in", actor, dx[, dy])  walks (or glides) in from that far away and shows
    ("out", actor, dx)       walks away and fades
    ("show"|"hide", actor)   fades in or out
    ("pop", actor)           pops up where it stands
    ("to", actor, x, y[, n]) moves there over n frames (default the beat)
    ("path", actor, [(x, y), ...][, n]) moves through the points
    ("pulse", actor)         grows a little and back, twice
    ("swap", a, b)           a goes and b comes at the same moment
    ("at", delay, action)    the action, `delay` frames into the beat
    """
    for act in do:
        start = f
        if act[0] == "at":
            start, act = f + act[1], act[2]
        op, t = act[0], tracks[act[1]]
        span = max(24, min(length, 48))
        if op == "in":
            dx, dy = act[2], act[3] if len(act) > 3 else 0
            x, y = t.state["x"], t.state["y"]
            dx = t.inside(x + dx) - x
            t.jump(start, x=x + dx, y=y + dy, a=0.0)
            t.tween(start, start + 6, a=1.0)
            t.walk(start + 6, start + span, x, y, hop=12 if dy == 0 else 0)
        elif op == "out":
            x = t.inside(t.state["x"] + act[2])
            t.walk(start, start + span, x, t.state["y"])
            t.tween(start + span, start + span + 6, a=0.0)
        elif op == "show":
            t.tween(start, start + 10, a=1.0)
        elif op == "hide":
            t.tween(start, start + 10, a=0.0)
        elif op == "pop":
            s = t.state["s"]
            t.jump(start, a=0.0, s=s * 0.6)
            t.tween(start, start + 8, a=1.0, s=s * 1.05)
            t.tween(start + 8, start + 14, s=s)
        elif op == "to":
            n = act[4] if len(act) > 4 else length
            t.tween(start, start + n, x=act[2], y=act[3])
        elif op == "path":
            pts = act[2]
            n = act[3] if len(act) > 3 else length
            for i, (x, y) in enumerate(pts):
                a = start + round(i * n / len(pts))
                b = start + round((i + 1) * n / len(pts))
                t.tween(a, b, x=x, y=y)
        elif op == "pulse":
            s = t.state["s"]
            for k in range(2):
                t.tween(start + k * 16, start + k * 16 + 8, s=s * 1.15)
                t.tween(start + k * 16 + 8, start + k * 16 + 16, s=s)
        elif op == "swap":
            tracks[act[1]].jump(start, a=0.0)
            tracks[act[2]].jump(start, a=1.0)
        else:
            raise ValueError(f"unknown action {op}")


def dist(a: tuple, b: tuple) -> float:
    return math.hypot(a[0] - b[0], a[1] - b[1])
