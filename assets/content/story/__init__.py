"""The storyboards of the seven topics, one file each (topic1.py ... topic7.py, in menu order).

A topic file lists its hotspot scenes (`SCENES`, rows of hotspot_scenes.Scene), its films
(`FILMS`, film_scenes.Film) and any scene with a builder of its own (`BUILDERS`: scene name ->
function(speech) returning the Movie).
"""

from __future__ import annotations

from . import topic1, topic2, topic3, topic4, topic5, topic6, topic7

TOPICS = (topic1, topic2, topic3, topic4, topic5, topic6, topic7)

SCENES = [sc for t in TOPICS for sc in getattr(t, "SCENES", [])]
FILMS = [f for t in TOPICS for f in getattr(t, "FILMS", [])]
BUILDERS = {name: fn for t in TOPICS for name, fn in getattr(t, "BUILDERS", {}).items()}
