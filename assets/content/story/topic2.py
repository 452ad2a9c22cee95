"""Haemodialysis: the films of what it is and of coming for it, then the dialysis unit."""

from __future__ import annotations

from ..film_scenes import Actor, Film
from ..hotspot_scenes import Scene, Spot

UNICORN_LINE = "Jeg er Kiros enhjørning. Jeg holder Kiro selskab."

SCENES = [
    Scene("hdialyse3", "film_haemo3_2", 923, "På dialyse", "hospital", [
        "Her er dialyseafsnittet.",
        "Maskinen renser Kiros blod, mens Kiro hviler.",
        "Tryk på de ting, der lyser.",
    ], a=[
        Spot("h_dialyse", "dialysemaskine", "Dialysemaskinen",
             "Maskinen renser blodet. Det tager et par timer."),
        Spot("cvk", "cvk", "CVK",
             "Et CVK er et lille rør. Gennem det løber blodet til maskinen."),
        Spot("tyggegummi", "tyggegummi", "Tyggegummi",
             "Tyggegummi hjælper mod tørst, når man ikke må drikke så meget."),
    ], e=[
        Spot("unicorn", "enhjoerning", "Enhjørningen", UNICORN_LINE),
    ]),
    Scene("hdialyse4", "film_haemo3_1", 476, "Kiro i sengen", "hospital", [
        "Kiro ligger i sengen, mens maskinen arbejder.",
        "Det er godt at have noget at lave imens.",
    ], e=[
        Spot("kiros", "kiro_seng", "Kiro", "Jeg ser tegnefilm, mens maskinen renser mit blod."),
        # No inner lyd: this one goes on sounding whatever else is tapped.
        Spot("unicorn", "enhjoerning", "Enhjørningen", "Ihh! Jeg passer på dig, Kiro.",
             inner_lyd=False),
    ]),
    Scene("hdialyse5", "film_haemo3_1", 291, "Sygeplejersken", "hospital", [
        "Sygeplejersken hjælper Kiro med dialysen.",
    ], a=[
        Spot("sygep", "sygep", "Sygeplejersken", "Jeg sørger for, at alt går godt med maskinen."),
        Spot("kiro", "kiro", "Kiro", "Nu er jeg færdig for i dag!"),
    ], e=[
        Spot("unicorn", "enhjoerning", "Enhjørningen", "Godt klaret, Kiro!"),
    ]),
]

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
]
