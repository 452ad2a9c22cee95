"""The three film scenes: a story that plays without taps and hands over by itself.

A film is a storyboard.Scene with `film_frames`: its main clip shows the story, its narration
clip `lyd` holds the lines, which end before the hand-over frame (`end`). The hand-over frames
belong to the scenes' code; the film and its narration clip are long enough to reach them.
"""

from __future__ import annotations

from .common import finish_root, scene_movie
from .reel import Movie
from .speech import Speech
from .storyboard import Scene, finish, tell


def build(sc: Scene, speech: Speech) -> Movie:
    m = scene_movie(sc.scene)
    film = m.clip("film", sc.film_frames, sc.cls)
    lyd = m.clip("lyd", sc.lyd_frames or sc.end, sc.lyd_cls)
    lyd.stop(lyd.frames)
    told = tell(m, speech, sc, film, lyd, last=sc.film_frames, stay_to=sc.film_frames)
    finish(m, sc, film, told, speech.dry)
    # The scene's code stops the film (and hands over) before this; a film looked at on its
    # own holds still at its end.
    film.stop(sc.film_frames)
    finish_root(m, sc.subtitle, film, lyd=lyd)
    return m
