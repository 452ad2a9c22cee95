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


FILMS = [
    Film("hdialyse1", "Hvad er hæmodialyse?", "hospital", "film_haemo1_1", 900, "lyd_37", 880,
         865, [
             "Det her er Kiro.",
             "Kiros nyrer virker ikke så godt.",
             "Derfor bliver blodet ikke rent af sig selv.",
             "På hospitalet er der en maskine, der kan rense blodet.",
             "Det hedder hæmodialyse.",
             "Blodet løber gennem et tyndt rør ind i maskinen.",
             "Maskinen renser blodet og sender det tilbage til Kiro.",
             "Det gør ikke ondt, og Kiro kan lege eller se film imens.",
         ], [
             Actor("kiro", 300, 430, 0, walk=True),
             Actor("nyrer", 700, 340, 1, 3),
             Actor("dialysemaskine", 720, 410, 3),
             Actor("cvk", 510, 330, 5),
             Actor("tv", 510, 600, 7),
         ]),
    Film("hdialyse2", "Kiro kommer på dialyse", "hospital", "film_haemo2_1", 480, "lyd_79", 470,
         455, [
             "Kiro kommer på dialyse tre gange om ugen.",
             "Sygeplejersken kobler Kiro til maskinen.",
             "Mens maskinen arbejder, hviler Kiro sig.",
             "Bagefter er Kiro træt, men glad.",
         ], [
             Actor("dialysemaskine", 800, 410, 0),
             Actor("kiro", 330, 430, 0, 2, walk=True),
             Actor("sygep", 560, 420, 1),
             Actor("kiro_seng", 330, 470, 2),
         ]),
    Film("p_dialyse1", "Hvad er posedialyse?", "stue", "film_p_dialyse1_1", 540, None, None, 526, [
        "Det her er Fimme.",
        "Fimme får posedialyse.",
        "Fimme har et lille, blødt rør i maven.",
        "Gennem røret løber en særlig væske ind.",
        "Væsken tager affaldet fra blodet med ud igen.",
    ], [
        Actor("fimme", 320, 430, 0, walk=True),
        Actor("cvk", 560, 340, 2),
        Actor("natmaskine", 780, 430, 3),
        Actor("nyrer", 560, 560, 4),
    ]),
]


def build(f: Film, speech: Speech) -> Movie:
    m = scene_movie(f.scene)
    film = m.clip("film", f.film_frames, f.film_cls)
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
