"""A new kidney: from the telephone call to going home."""

from __future__ import annotations

from ..hotspot_scenes import Scene, Spot

SCENES = [
    Scene("ny_nyre1", "film_scene1_1", 831, "Klar til en ny nyre", "stue", [
        "Kiro skal have en ny nyre.",
        "Telefonen har ringet, og nu skal familien på hospitalet.",
        "Tryk på de ting, der lyser.",
    ], e=[
        Spot("billede", "billede", "Billedet", "Et billede af familien skal med på hospitalet."),
        Spot("kuffert", "kuffert", "Kufferten", "Kufferten er pakket med nattøj og tandbørste."),
    ]),
    Scene("ny_nyre2", "film_indlagt_scene2_1", 625, "Indlagt", "hospital", [
        "Nu er Kiro indlagt på hospitalet.",
        "Kiro skal vente lidt før operationen.",
    ], e=[
        Spot("unicorn", "enhjoerning", "Enhjørningen", "Jeg er med dig hele vejen, Kiro."),
        Spot("snor", "snor", "Snoren", "Træk i snoren, hvis du har brug for hjælp."),
        Spot("bog", "bog", "Bogen", "En god bog gør ventetiden kortere."),
    ]),
    Scene("ny_nyre3", "film_scene3_ope_1", 599, "Før operationen", "operation", [
        "Nu skal Kiro opereres.",
        "Lægen fortæller, hvad der skal ske.",
    ], a=[
        Spot("kiro", "kiro", "Kiro", "Jeg er lidt spændt, men lægen er sød."),
    ], e=[
        Spot("laege", "laege", "Lægen", "Du sover hele tiden, mens vi sætter den nye nyre ind."),
        Spot("unicorn", "enhjoerning", "Enhjørningen", "Jeg venter på dig her, Kiro."),
    ]),
    Scene("ny_nyre4", "film_scene3_ope_1", 902, "Narkosen", "operation", [
        "På operationsstuen får Kiro en maske.",
        "Luften fra masken får Kiro til at sove.",
    ], a=[
        Spot("maske", "maske", "Masken", "Træk vejret helt roligt. Snart sover du."),
    ], e=[
        Spot("kiro", "kiro_seng", "Kiro", "Jeg bliver så søvnig."),
        Spot("maskine", "skaerm", "Maskinen", "Maskinen holder øje med hjertet, mens du sover."),
    ]),
    Scene("ny_nyre5", "film_ny_nyre_opvaagning_1", 886, "Opvågning", "hospital", [
        "Operationen er slut.",
        "Kiro vågner langsomt, og far er der.",
    ], e=[
        Spot("far", "far", "Far", "Godmorgen, skat. Operationen gik godt."),
        Spot("screen", "skaerm", "Skærmen", "Skærmen viser, at hjertet slår fint."),
    ]),
    Scene("ny_nyre6", "film_ny_nyre_5_1", 770, "Besøg", "hospital", [
        "Kiro skal hvile sig nogle dage.",
        "Mor kommer på besøg.",
    ], e=[
        Spot("mor", "mor", "Mor", "Jeg er så glad for at se dig, Kiro."),
        Spot("tv", "tv", "Fjernsynet", "Du må gerne se fjernsyn, mens du hviler dig."),
    ]),
    Scene("ny_nyre7", "film_ny_nyre_7_2", 1144, "Den nye nyre virker", "hospital", [
        "Den nye nyre er begyndt at arbejde.",
        "Kiro har det bedre for hver dag.",
        "Tryk på de ting, der lyser.",
    ], e=[
        Spot("kiro", "kiro", "Kiro", "Den nye nyre virker. Jeg har selv tisset!"),
        Spot("billede", "billede", "Billedet", "Jeg har tegnet et billede af min nye nyre."),
    ]),
    Scene("ny_nyre8", "film_8_2", 601, "Snart hjem", "hospital", [
        "Kiro må snart tage hjem.",
        "Enhjørningen er glad.",
    ], e=[
        Spot("kiro", "kiro", "Kiro", "Jeg glæder mig til at komme hjem."),
        Spot("unicorn", "enhjoerning", "Enhjørningen", "Hurra for den nye nyre!"),
    ]),
    Scene("ny_nyre9", "film_scene9_1", 642, "Hjem igen", "stue", [
        "Nu skal Kiro hjem.",
        "Sygeplejersken siger farvel.",
    ], b=[
        Spot("sygep", "sygep", "Sygeplejersken",
             "Husk din medicin hver dag, så har nyren det godt."),
        Spot("kiro", "kiro", "Kiro", "Tak for hjælpen. Farvel!"),
    ]),]
