"""Pieces every scene movie shares: the root timeline, narration with subtitles, glows,
invisible buttons and the little animations of tappable things."""

from __future__ import annotations

from . import art_ui
from .catalogue import position
from .reel import Clip, Movie, key
from .speech import NARRATOR, Sound, Speech
from .svg import art, rect

ROOT_FRAMES = 10
GAP = 10  # frames of silence between two sentences of a narration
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

class Narration:
    """Sentences spoken one after another, each a frame sound of one clip."""

    def __init__(self, m: Movie, speech: Speech, sentences: list, voice=NARRATOR,
                 start: int = 1, tag: str = "fortaelling"):
        self.sounds: list = []
        self.timing: list = []  # (first frame, last frame, sentence)
        frame = start
        for i, sentence in enumerate(sentences):
            snd: Sound = speech.say(sentence, voice)
            cls = m.sound(f"{m.name}_{tag}{i + 1}_lyd", snd)
            self.sounds.append((frame, cls))
            self.timing.append((frame, frame + snd.frames - 1, sentence))
            frame += snd.frames + GAP
        self.end = frame - GAP  # first frame after the last sentence

    def attach(self, clip: Clip) -> None:
        for frame, cls in self.sounds:
            clip.sound(frame, cls)

    def captions(self, clip: Clip, last_frame: int, y_top: float = 78) -> None:
        """Shows each sentence as a subtitle under the title while it is spoken."""
        for first, last, sentence in self.timing:
            if first > last_frame:
                break
            cap = art_ui.caption(sentence)
            clip.place(cap, frames=(first, min(last_frame, last + GAP // 2)), x=512,
                       y=y_top + cap.bounds[3] / 2, taps=False)

def narration_clip(m: Movie, narration: Narration, frames: int | None = None,
                   cls: str | None = None) -> Clip:
    """A narration clip `lyd`: its sounds, running a little past the last one, then a stop."""
    length = frames or narration.end + 12
    if length < narration.end:
        raise ValueError(f"{m.name}: narration of {narration.end} frames in a "
                         f"{length}-frame clip")
    clip = m.clip("lyd", length, cls)
    narration.attach(clip)
    clip.stop(length)
    return clip

def require_before(m: Movie, narration: Narration, frame: int, what: str) -> None:
    if narration.end >= frame:
        raise ValueError(f"{m.name}: narration runs to frame {narration.end}, past {what} "
                         f"at {frame}; shorten its text")

def glow_clip(m: Movie) -> Clip:
    """A soft halo that breathes; one symbol serves every glow of a movie."""
    existing = m.symbols.get("glow")
    if isinstance(existing, Clip):
        return existing
    g = m.clip("glow", 36)
    pic = art_ui.glow(200)
    g.place(pic, keys=[key(1, s=0.92, a=0.7, tween=True), key(18, s=1.08, a=1.0, tween=True),
                       key(36, s=0.92, a=0.7)], taps=False)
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

def walk_keys(first: int, last: int, x0: float, x1: float, y: float, step: int = 12,
              hop: float = 12.0) -> list:
    """Keys of a figure walking from x0 to x1, hopping a little on every step."""
    keys = []
    n = max(1, (last - first) // step)
    for i in range(n + 1):
        f = first + round(i * (last - first) / n)
        x = x0 + (x1 - x0) * i / n
        keys.append(key(f, x, y - (hop if i % 2 else 0), tween=i < n))
    return keys

def appear_keys(first: int, x: float, y: float, fall: float = 60, length: int = 18) -> list:
    """Keys of something dropping into place and fading in."""
    return [key(first, x, y - fall, a=0.0, tween=True), key(first + length, x, y, a=1.0)]
