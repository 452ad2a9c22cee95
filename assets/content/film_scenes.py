"""The three film scenes: a narrated film that plays without taps and hands over by itself.

A film is told sentence by sentence. Every sentence is one sound of the narration clip and one
subtitle; the cast of each entry comes on when its sentence starts and goes when another
sentence starts. The hand-over frames belong to the scenes' code; the films and narrations
here are long enough to reach them, and their texts end before them.
"""

from __future__ import annotations

from dataclasses import dataclass, field

from . import art_ui
from .art_things import thing
from .common import (Narration, finish_root, narration_clip, require_before, scene_movie,
                     walk_keys, appear_keys)
from .reel import Movie, key
from .speech import Speech
from .storyboard import Story, tell


@dataclass
class Actor:
    kind: str
    x: float
    y: float
    first: int  # sentence on which it comes on (counted from 0)
    last: int | None = None  # sentence on which it goes (None: stays to the end)
    walk: bool = False


@dataclass
class Film:
    scene: str
    subtitle: str
    theme: str
    film_cls: str
    film_frames: int
    lyd_cls: str | None
    lyd_frames: int | None
    handover: int  # frame (of the narration clip or of the film) that hands over
    sentences: list
    cast: list = field(default_factory=list)
    story: Story | None = None  # the film as a storyboard (then sentences and cast are unused)




def build(f: Film, speech: Speech) -> Movie:
    m = scene_movie(f.scene)
    film = m.clip("film", f.film_frames, f.film_cls)
    if f.story:
        lyd = m.clip("lyd", f.lyd_frames or f.handover, f.lyd_cls)
        lyd.stop(lyd.frames)
        tell(m, speech, f.story, film, lyd, end=f.handover, last=f.film_frames)
        film.stop(f.film_frames)
        finish_root(m, f.subtitle, film, lyd=lyd)
        return m
    film.place(art_ui.backdrop(f.theme))

    narration = Narration(m, speech, f.sentences)
    require_before(m, narration, f.handover, "the hand-over")
    starts = [t[0] for t in narration.timing] + [f.film_frames + 1]

    for actor in f.cast:
        first = starts[actor.first]
        last = (starts[actor.last] - 1) if actor.last is not None else f.film_frames
        pic = thing(actor.kind)
        if actor.walk:
            arrive = min(last, first + 60)
            keys = walk_keys(first, arrive, -140, actor.x, actor.y) + [key(last, actor.x, actor.y)]
            keys = _unique_frames(keys)
        else:
            keys = appear_keys(first, actor.x, actor.y)
        film.place(pic, frames=(first, last), keys=keys, taps=False)
    narration.captions(film, f.film_frames)
    # The scene's code stops the film (and hands over) before this; a film looked at on its
    # own holds still at its end.
    film.stop(f.film_frames)

    lyd = narration_clip(m, narration, f.lyd_frames, f.lyd_cls)
    finish_root(m, f.subtitle, film, lyd=lyd)
    return m


def _unique_frames(keys: list) -> list:
    out = {}
    for k in keys:
        out[k["frame"]] = k
    return [out[f] for f in sorted(out)]
