"""Life at home: medicine, playing outside, the dietitian."""

from __future__ import annotations

from ..hotspot_scenes import Scene, Spot

SCENES = [
    Scene("hjemme1", "film_hjemme_1", 534, "Medicin", "stue", [
        "Derhjemme skal Kiro huske sin medicin.",
        "Kiro må heller ikke drikke for meget.",
        "Tryk på far, Kiro eller glasset.",
    ], a=[
        Spot("far", "far", "Far", "Jeg hjælper Kiro med at huske medicinen."),
        Spot("kiro", "kiro", "Kiro", "Jeg tager mine piller sammen med maden."),
        Spot("glas", "glas", "Glasset", "Kiro må kun drikke lidt. Et lille glas ad gangen."),
    ]),
    Scene("hjemme2", "film_hjemme2_1", 600, "I haven", "have", [
        "Det er godt at lege udenfor.",
        "Tryk på de ting, der lyser.",
    ], e=[
        Spot("sommerfugl", "sommerfugl", "Sommerfuglen",
             "Se, en sommerfugl! Den flyver fra blomst til blomst.",
             glow="sommer_glow", knap="sommer_knap", at=(300, 300)),
        Spot("fisk", "fisk", "Fisken", "Fisken svømmer rundt i havedammen.", at=(520, 560)),
        Spot("drage", "drage", "Dragen", "Dragen flyver højt oppe i vinden.", at=(790, 330)),
    ]),
    Scene("hjemme3", "film_hjemme3_1", 915, "Diætisten", "stue", [
        "Diætisten hjælper Kiro med at spise rigtigt.",
        "Noget mad skal man kun spise lidt af.",
        "Tryk på de ting, der lyser.",
    ], a=[
        Spot("glas", "glas", "Glasset",
             "Husk, at suppe og is også tæller som noget at drikke."),
    ], e=[
        Spot("plakat", "plakat", "Plakaten", "Plakaten viser, hvilken mad der er god for nyrerne."),
        Spot("dietist", "dietist", "Diætisten", "Jeg er diætist. Vi laver en madplan sammen."),
    ]),
]
