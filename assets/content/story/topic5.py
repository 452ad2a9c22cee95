"""At home: medicine and a little to drink at breakfast, playing in the garden, the dietitian."""

from __future__ import annotations

from ..hotspot_scenes import build
from ..storyboard import Actor as A, Beat as B, Scene, Spot

N = None

BOARDS = [
    Scene("hjemme1", "film_hjemme_1", 534, "Medicin", "koekken", [
        A("bord", "bord", at=(430, 555)),
        A("morgenmad", "morgenmad", at=(330, 455)),
        A("far", "far", at=(270, 420), shown=False),
        A("kiro", "kiro", at=(560, 420)),
        A("pilleaeske", "pilleaeske", at=(430, 450), shown=False),
        A("kande", "kande", at=(845, 500), shown=False),
        A("glas", "glas", at=(720, 470)),
    ], [
        B(N, "Det er morgen.", sfx="fugle"),
        B(N, "Far kommer ind i køkkenet.", [("in", "far", -300)]),
        B("far", "Husk dine piller, Kiro.", [("show", "pilleaeske"), ("pulse", "pilleaeske")]),
        B(N, "Kiro tager medicin hver dag. Den hjælper kroppen."),
        B("kiro", "Jeg tager dem sammen med maden."),
        B(N, "Kiro må kun drikke lidt ad gangen.", [("show", "kande"), ("pulse", "glas")],
          sfx="haeld"),
        B(N, "Tryk på far, Kiro eller glasset."),
    ], a=[
        Spot("far", "far", "Far", "Jeg hjælper Kiro med at huske medicinen."),
        Spot("kiro", "kiro", "Kiro", "Jeg tager mine piller sammen med maden."),
        Spot("glas", "glas", "Glasset", "Kiro må kun drikke lidt. Et lille glas ad gangen."),
    ], start=8, tail=28, pause=0.25, strict=False),
    Scene("hjemme2", "film_hjemme2_1", 600, "I haven", "have", [
        A("drage", "drage", at=(790, 330), shown=False),
        A("kiro", "kiro", at=(330, 470), shown=False),
        A("fimme", "fimme", at=(640, 470), shown=False),
        A("sommerfugl", "sommerfugl", at=(300, 260), shown=False),
        A("fisk", "fisk", at=(520, 600)),
    ], [
        B(N, "Efter skole leger Kiro i haven med Fimme.",
          [("in", "kiro", -400), ("at", 10, ("in", "fimme", 400))], ),
        B("fimme", "Kom, Kiro! Vi leger fangeleg!",
          [("path", "fimme", [(560, 450), (640, 470)], 30)]),
        B(N, "Børn med syge nyrer må gerne løbe, lege og have det sjovt.",
          [("path", "kiro", [(420, 450), (330, 470)], 30)]),
        B("kiro", "Se, dragen flyver helt højt!",
          [("show", "drage"), ("path", "drage", [(760, 230), (820, 280), (790, 330)])]),
        B(N, "En sommerfugl flyver forbi, og fisken plasker i dammen.",
          [("show", "sommerfugl"),
           ("path", "sommerfugl", [(200, 200), (260, 300), (330, 220), (300, 260)]),
           ("at", 30, ("path", "fisk", [(520, 560), (520, 600)], 16))], sfx="plask"),
        B(N, "Tryk på de ting, der lyser."),
    ], e=[
        Spot("sommerfugl", "sommerfugl", "Sommerfuglen",
             "Se, en sommerfugl! Den flyver fra blomst til blomst.",
             glow="sommer_glow", knap="sommer_knap"),
        Spot("fisk", "fisk", "Fisken", "Fisken svømmer rundt i havedammen."),
        Spot("drage", "drage", "Dragen", "Dragen flyver højt oppe i vinden."),
    ], start=8, tail=28, pause=0.25, children={48: 7}, strict=False),
    Scene("hjemme3", "film_hjemme3_1", 915, "Diætisten", "spisestue", [
        A("plakat", "plakat", at=(610, 300), shown=False),
        A("bord", "bord", at=(500, 600)),
        A("chips", "chips", at=(380, 530), shown=False),
        A("poelse", "poelse", at=(520, 560), shown=False),
        A("aeble", "aeble", at=(400, 545), shown=False),
        A("gulerod", "gulerod", at=(610, 530), shown=False),
        A("is", "is", at=(560, 520), shown=False),
        A("kiro", "kiro", at=(430, 440)),
        A("dietist", "dietist", at=(270, 440), shown=False),
        A("glas", "glas", at=(660, 517)),
    ], [
        B(N, None, [], sfx="bank"),
        B(N, "I dag kommer diætisten på besøg hos Kiro.", [("in", "dietist", -250)]),
        B("dietist", "Hej Kiro! Jeg hjælper dig med din mad."),
        B(N, "Syge nyrer har svært ved at fjerne salt fra maden.",
          [("show", "chips"), ("show", "poelse")]),
        B("dietist", "Chips og pølser er meget salte. Dem skal du kun spise lidt af.",
          [("pulse", "chips"), ("at", 20, ("pulse", "poelse"))]),
        B(N, "Plakaten på væggen viser, hvilken mad der er god for Kiro.",
          [("hide", "chips"), ("hide", "poelse"), ("show", "plakat"), ("show", "aeble"),
           ("show", "gulerod")]),
        B("kiro", "Må jeg stadig få is?", [("hide", "aeble"), ("hide", "gulerod"),
                                            ("show", "is")]),
        B("dietist", "Ja, en lille en engang imellem. Den tæller som noget at drikke.",
          [("pulse", "is")]),
        B(N, "Lægen siger, hvor meget Kiro må drikke hver dag.",
          [("hide", "is"), ("pulse", "glas")]),
        B(N, "Tryk på de ting, der lyser."),
    ], a=[
        Spot("glas", "glas", "Glasset",
             "Husk, at suppe og is også tæller som noget at drikke."),
    ], e=[
        Spot("plakat", "plakat", "Plakaten", "Plakaten viser, hvilken mad der er god for nyrerne."),
        Spot("dietist", "dietist", "Diætisten", "Jeg er diætist. Vi laver en madplan sammen."),
    ], start=8, tail=28, pause=0.25, children={915: 18}, strict=False),
]


BUILDERS = {b.scene: (lambda speech, b=b: build(b, speech)) for b in BOARDS}
