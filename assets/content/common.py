"""Pieces every scene movie shares: the root timeline and its title, glows, invisible buttons
and the little bounce of a tapped thing."""

from __future__ import annotations

from . import art_ui
from .catalogue import position
from .reel import FRAME_RATE, Clip, Movie, key
from .svg import art, rect

ROOT_FRAMES = 10
MIN_HIT = 88  # smallest side of a button's hit area, in stage units

def scene_movie(scene: str) -> Movie:
    return Movie(scene, "SceneRoot", ROOT_FRAMES)

TITLE_WIDTH = 740  # the title stays between the left edge's room and the close button


def scene_title(scene: str, subtitle: str) -> object:
    topic, n, count = position(scene)
    for words in (f"{topic} {n}/{count} – {subtitle}", f"{n}/{count} – {subtitle}"):
        for size in range(28, 21, -1):
            banner = art_ui.title_banner(words, size)
            if banner.bounds[2] <= TITLE_WIDTH:
                return banner
    raise ValueError(f"{scene}: the title {subtitle!r} is too long")

def finish_root(m: Movie, subtitle: str, main: Clip, main_name: str | None = "film",
                lyd: Clip | None = None, before_main=None, after_main=None) -> None:
    """Lays out the root timeline: what lies behind the main clip, the main clip, the
    narration clip, then the title on top (which lets taps through)."""
    root = m.root
    if before_main:
        before_main(root)
    root.place(main, name=main_name)
    if lyd is not None:
        root.place(lyd, name="lyd")
    if after_main:
        after_main(root)
    root.place(scene_title(m.name, subtitle), x=512, y=40, taps=False)
    # The scene's class stops the root on its own; this stop only matters where nothing
    # binds that frame (a movie looked at on its own).
    root.stop(ROOT_FRAMES)

# A glow breathes gently at first; after INVITE_AFTER it grows larger and slower, to invite a
# child who has not tapped yet (with no sound: a sound outside a hotspot's own would play over
# the others). The glow's clip plays on by itself from the set-up frame and then keeps to its
# inviting part.
GLOW_PERIOD = 36
INVITE_AFTER = 10 * FRAME_RATE
INVITE_PERIOD = 60


def glow_clip(m: Movie) -> Clip:
    """A soft halo that breathes, then invites; one symbol serves every glow of a movie."""
    existing = m.symbols.get("glow")
    if isinstance(existing, Clip):
        return existing
    calm = -(-INVITE_AFTER // GLOW_PERIOD) * GLOW_PERIOD  # whole breaths
    g = m.clip("glow", calm + INVITE_PERIOD)
    pic = art_ui.glow(200)
    keys = []
    for f in range(1, calm + 1, GLOW_PERIOD):
        keys += [key(f, s=0.92, a=0.7, tween=True),
                 key(f + GLOW_PERIOD // 2 - 1, s=1.08, a=1.0, tween=True)]
    half = INVITE_PERIOD // 2
    keys += [key(calm + 1, s=0.92, a=0.75, tween=True), key(calm + half, s=1.3, a=1.0, tween=True),
             key(calm + INVITE_PERIOD, s=0.92, a=0.75)]
    g.place(pic, keys=keys, taps=False)
    g.goto_play(calm + INVITE_PERIOD, calm + 1)
    return g


def place_glow(clip: Clip, m: Movie, name: str, frames: tuple, x: float, y: float,
               size: float, visible: bool = True) -> None:
    clip.place(glow_clip(m), name=name, frames=frames, x=x, y=y, s=size / 200.0,
               taps=False, visible=visible)

def hit_over(m: Movie, bounds: tuple) -> str:
    """An invisible button over a picture's `bounds` (x, y, w, h around its origin), at least
    MIN_HIT x MIN_HIT: a figure's origin lies above its feet, not in its middle."""
    x, y, w, h = bounds
    w2, h2 = max(MIN_HIT, round(w)), max(MIN_HIT, round(h))
    x, y = round(x - (w2 - w) / 2), round(y - (h2 - h) / 2)
    if x == -w2 / 2 and y == -h2 / 2:
        return hit_button(m, w2, h2)
    sid = f"hit_button_{w2}x{h2}_{x}_{y}".replace("-", "m")
    if sid not in m.symbols:
        look = art(f"hit_{w2}x{h2}_{x}_{y}".replace("-", "m"), w2, h2,
                   rect(0, 0, w2, h2, fill="#ffffff", width=0, opacity=0), origin=(-x, -y))
        made = m.button(sid, (x, y, w2, h2), [look])
        assert made == sid
    return sid


def hit_button(m: Movie, w: float, h: float) -> str:
    """An invisible button of at least MIN_HIT x MIN_HIT, centred on its origin."""
    w, h = max(MIN_HIT, round(w)), max(MIN_HIT, round(h))
    sid = f"hit_button_{w}x{h}"
    if sid not in m.symbols:
        look = art_ui.hit_area(w, h)
        made = m.button(sid, (-w / 2, -h / 2, w, h), [look])
        assert made == sid
    return sid

def wiggle_keys(first: int, last: int, period: int = 16, amount: float = 0.08,
                turn: float = 5.0, hop: float = 10.0) -> list:
    """Keys of a happy bounce from `first` to `last`, back at rest on both ends."""
    keys = [key(first, 0, 0, s=1.0, r=0, tween=True)]
    f, i = first + period // 2, 0
    while f < last - period // 2:
        sign = 1 if i % 2 == 0 else -1
        keys.append(key(f, 0, -hop if i % 2 == 0 else 0, s=1 + amount, r=sign * turn,
                        tween=True))
        f += period // 2
        keys.append(key(f, 0, 0, s=1.0, r=0, tween=True))
        f += period // 2
        i += 1
    keys.append(key(last, 0, 0, s=1.0, r=0))
    return keys
