"""At home: medicine and a little to drink at breakfast, playing in the garden, the dietitian."""

from __future__ import annotations

from ..hotspot_scenes import build
from ..storyboard import Actor as A, Beat as B, Scene, Spot

G = "pello"  # the guide: Pello explains and invites, in the scene with the others


BOARDS = [
    Scene("hjemme1", "film_hjemme_1", 534, "Medicin", "koekken", [
        A("far", "far", x=245, depth=16, shown=False),
        A("kande", "kande", held="far", shown=False),
        A("kiro", "kiro", x=712, depth=20),
        A("bord", "bord", x=445, depth=44),
        A("morgenmad", "morgenmad", on="bord", x=345),
        A("pilleaeske", "pilleaeske", on="bord", x=480, s=0.75, shown=False),
        A("glas", "glas", on="bord", x=552),
    ], [
        B(G, "Det er morgen.", sfx="fugle"),
        B(G, "Far kommer ind i køkkenet.", [("in", "far", -300)], about=("far",),
          moving=("far",)),
        B("far", "Husk dine piller, Kiro.", [("show", "pilleaeske"), ("pulse", "pilleaeske")],
          about=("kiro", "pilleaeske")),
        B(G, "Medicinen hjælper Kiros krop.", about=("pilleaeske",)),
        B("kiro", "Jeg tager dem sammen med maden.", about=("morgenmad",)),
        B(G, "Kiro må kun drikke lidt ad gangen.", [("show", "kande"), ("pulse", "glas")],
          sfx="haeld", about=("glas",)),
        B(G, "Tryk på far, Kiro eller glasset.", about=("far", "kiro", "glas")),
    ], guide=G, a=[
        Spot("far", "far", "Far", "Jeg hjælper Kiro med at huske medicinen."),
        Spot("kiro", "kiro", "Kiro", "Jeg tager mine piller sammen med maden."),
        Spot("glas", "glas", "Glasset", "Kiro må kun drikke lidt. Et lille glas ad gangen.",
             who="far"),
    ], start=8, tail=28, pause=0.25),
    Scene("hjemme2", "film_hjemme2_1", 600, "I haven", "have", [
        A("drage", "drage", on="air", x=720, y=220, shown=False),
        A("kiro", "kiro_glad", x=290, depth=40, shown=False),  # playing: happy faces
        A("fimme", "fimme_glad", x=500, depth=30, shown=False),
        A("sommerfugl", "sommerfugl", on="air", x=430, y=180, shown=False),
        A("fisk", "fisk", at=(430, 660)),
    ], [
        B(G, "Efter skole leger Kiro i haven med Fimme.",
          [("in", "kiro", -400), ("at", 10, ("in", "fimme", 400))]),
        B("fimme", "Kom, Kiro! Vi leger fangeleg!",
          [("path", "fimme", [(430, 400), (500, 385)])], about=("kiro",), moving=("fimme",)),
        B(G, "Børn med syge nyrer må gerne løbe og lege.",
          [("path", "kiro", [(380, 395), (290, 405)])], about=("kiro",), moving=("kiro",)),
        B("kiro", "Se, dragen flyver helt højt!",
          [("show", "drage"), ("path", "drage", [(690, 180), (750, 200), (720, 220)])],
          about=("drage",), moving=("drage",)),
        B(G, "En sommerfugl flyver forbi.",
          [("show", "sommerfugl"),
           ("path", "sommerfugl", [(620, 200), (520, 260), (450, 170), (430, 180)])],
          about=("sommerfugl",), moving=("sommerfugl",)),
        B(G, "Og fisken plasker i dammen.",
          [("path", "fisk", [(430, 615), (430, 660), (430, 625), (430, 660)])], sfx="plask",
          about=("fisk",), moving=("fisk",)),
        B(G, "Tryk på de ting, der lyser."),
    ], guide=G, e=[
        Spot("sommerfugl", "sommerfugl", "Sommerfuglen",
             "Se, en sommerfugl! Den flyver fra blomst til blomst.",
             glow="sommer_glow", knap="sommer_knap"),
        Spot("fisk", "fisk", "Fisken", "Fisken svømmer rundt i havedammen."),
        Spot("drage", "drage", "Dragen", "Dragen flyver højt oppe i vinden."),
    ], start=8, tail=28, pause=0.25, children={48: 7}),
    Scene("hjemme3", "film_hjemme3_1", 915, "Diætisten", "spisestue", [
        A("plakat", "plakat", on="wall", x=480, y=225, shown=False),
        A("dietist", "dietist", x=240, depth=16, shown=False),
        A("kiro", "kiro", x=772, depth=20),
        A("bord", "bord", x=470, depth=44),
        A("chips", "chips", on="bord", x=350, shown=False),
        A("poelse", "poelse", on="bord", x=480, shown=False),
        A("aeble", "aeble", on="bord", x=390, shown=False),
        A("agurk", "agurk", on="bord", x=490, shown=False),
        A("is", "is", on="bord", x=440, shown=False),
        A("glas", "glas", on="bord", x=640),
    ], [
        B(None, None, [], sfx="bank"),
        B(G, "I dag kommer diætisten på besøg hos Kiro.", [("in", "dietist", -250)]),
        B("dietist", "Hej Kiro! Jeg hjælper dig med din mad.", about=("kiro",)),
        B(G, "Syge nyrer kan ikke fjerne salt fra maden så godt.",
          [("show", "chips"), ("show", "poelse")]),
        B("dietist", "Chips og pølser er meget salte. Spis kun lidt af dem.",
          [("pulse", "chips"), ("at", 20, ("pulse", "poelse"))], about=("chips", "poelse")),
        B(G, "Plakaten viser mad, der er god for Kiros nyrer.",
          [("hide", "chips"), ("hide", "poelse"), ("show", "plakat"), ("show", "aeble"),
           ("show", "agurk")]),
        B("kiro", "Må jeg stadig få is?",
          [("hide", "aeble"), ("hide", "agurk"), ("show", "is")], about=("dietist",)),
        B("dietist", "Ja, en lille en engang imellem. Is tæller som noget at drikke.",
          [("pulse", "is")], about=("is", "kiro")),
        B(G, "Nu ved Kiro, hvad der er godt for nyrerne.", [("hide", "is"), ("pulse", "glas")],
          about=("kiro",)),
        B(G, "Tryk på de ting, der lyser."),
    ], guide=G, a=[
        Spot("glas", "glas", "Glasset",
             "Kiro må kun drikke lidt. Suppe og is tæller også med.", who="dietist"),
    ], e=[
        Spot("plakat", "plakat", "Plakaten", "Plakaten viser, hvilken mad der er god for nyrerne.",
             who="dietist"),
        Spot("dietist", "dietist", "Diætisten", "Jeg er diætist. Vi laver en madplan sammen."),
    ], start=8, tail=28, pause=0.25, children={915: 18}),
]


BUILDERS = {b.scene: (lambda speech, b=b: build(b, speech)) for b in BOARDS}
