"""Peritoneal dialysis: the film of what it is, fluid in the belly, the night machine."""

from __future__ import annotations

from ..film_scenes import Actor, Film
from ..hotspot_scenes import Scene, Spot

SCENES = [
    Scene("p_dialyse2", "film_p_dialyse_i_maven_1", 992, "Væske i maven", "stue", [
        "Fimme får posedialyse.",
        "En blød slange fører en særlig væske ind i maven.",
        "Væsken tager affaldsstofferne med sig ud igen.",
        "Tryk på Fimme.",
    ], e=[
        Spot("fimme", "fimme", "Fimme",
             "Væsken løber ind i maven og ud igen. Det mærker jeg næsten ikke."),
    ], decor=[("sofa", 220, 480), ("tv", 810, 440)]),
    Scene("p_dialyse3", "film_p_dialyse_natmaskine_2", 884, "Natmaskinen", "nat", [
        "Om natten kan dialysen klares af en maskine ved sengen.",
        "Fimme sover, mens maskinen arbejder.",
        "Tænd og sluk lampen, eller tryk på Fimme.",
    ], e=[
        Spot("bold", "bold", "Bolden", "Bolden kan Fimme lege med i morgen.", at=(520, 585)),
        Spot("dialyse_mask", "natmaskine", "Natmaskinen",
             "Natmaskinen skifter væsken i maven, mens Fimme sover.", at=(860, 500)),
    ]),
]

FILMS = [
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
    ]),]
