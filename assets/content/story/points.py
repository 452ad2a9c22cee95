"""Where the actors of a scene will rest, before its beats are written: so that something can
travel to a mark (a drop to an arm, a camera up to the bed) without typing coordinates."""

from __future__ import annotations

from .. import art_places, staging
from ..storyboard import Scene, _pictures, _resting_places


class Points:
    """The resting places of `actors` in `place`, and their marks on the stage."""

    def __init__(self, place: str, actors: list):
        probe = Scene("probe", None, 2, "", place, actors, [])
        self._actors = {a.name: a for a in actors}
        self._pictures = _pictures(probe)
        floor = staging.floor_of(art_places.place(place))
        self._placed = _resting_places(probe, self._pictures, floor)

    def at(self, name: str) -> tuple:
        return self._placed[name]

    def mark(self, name: str, mark: str, dx: float = 0, dy: float = 0) -> tuple:
        x, y = self._placed[name]
        p = staging.mark(self._pictures[name], mark, x, y, self._actors[name].s)
        if p is None:
            raise ValueError(f"{name}'s picture has no mark {mark}")
        return (round(p[0] + dx, 1), round(p[1] + dy, 1))
