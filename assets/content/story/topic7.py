"""A new kidney: the call, the ward, the operation while asleep, waking up, getting better,
going home. Nine moments, each in its own place; Pello tells and invites, the others say what
happens to them."""

from __future__ import annotations

from .. import art_places
from ..hotspot_scenes import build
from ..storyboard import Actor as A, Beat as B, Scene, Spot
from .points import Points

G = "pello"  # the guide
FLUID = ("#e7f5ff", "#74c0fc", 60, 8)  # the drip's thin tube and what runs in it
ROLL = 0.01  # a bed comes in on its wheels: "in" with a height to cover glides, it takes no steps


# ny_nyre1: the living room in the evening; the telephone on its little table rings.
N1 = [
    A("billede", "familiebillede", on="wall", x=345, y=235, is_="billede"),
    A("sofa", "sofa", x=470, depth=0),
    A("sidebord", "sidebord", x=770, depth=5),
    A("telefon", "telefon", on="sidebord"),
    A("mor", "mor", x=395, depth=25),
    A("kiro", "kiro", x=545, depth=45),
    A("kuffert", "kuffert", x=600, depth=140, shown=False),
    A("bamse", "bamse", x=440, depth=135, shown=False),
]
N1_AT = Points("stue_aften", N1)
N1.insert(4, A("ringer", "ringer", at=N1_AT.mark("telefon", "base", 0, -70), shown=False))
N1_PHONE_X = N1_AT.at("sidebord")[0] - 125  # where mor stands to answer it

# ny_nyre2: the ward at night; Kiro's bed is rolled in, the nurse comes with a book.
N2 = [
    A("snor", "snor", on="wall", x=230, y=330),
    A("kiro", "kiro_seng", x=470, depth=0),
    A("sygep", "sygep", x=720, depth=5, shown=False),
    A("bog", "bog", held="sygep", s=0.6, shown=False),
    A("unicorn", "enhjoerning", x=345, depth=110, shown=False),
]

# ny_nyre3: the doctor explains by Kiro's bed, with a drawing of a child's body on a board.
BOARD = 0.8  # the board's size
N3 = [
    A("tavle", "tavle", x=560, depth=0, s=BOARD, shown=False),
    A("kiro", "kiro_seng_bekymret", x=320, depth=10),
    A("laege", "laege", x=790, depth=20),
    A("unicorn", "enhjoerning", x=597, depth=130, s=0.8),
]
N3_AT = Points("forberedelse", N3)
_TX, _TY = N3_AT.at("tavle")
N3.insert(1, A("nyre", "ny_nyre_lille", at=(_TX + 110, _TY - 110), shown=False))
N3_BELLY = (_TX + 10 * BOARD, _TY + 56 * BOARD)  # low in the belly of the board's child

# ny_nyre4: the operating room. Kiro is rolled in, the mask, sleep; inside the belly the new
# kidney goes low on the right, its blood vessels joined to Kiro's, its ureter to the bladder.
N4 = [
    A("maskine", pic=art_places.ceiling_monitor(), on="air", x=515, y=118),
    A("kiro", "kiro_seng_bekymret", x=515, depth=60),
    A("sover", "kiro_sover", x=515, depth=60, shown=False),
    A("laege", "laege_kirurg", x=250, depth=15),
    A("sygep", "sygep_kirurg", x=780, depth=20),
]
N4_AT = Points("operationsstue", N4)
N4_HAND = N4_AT.mark("laege", "hand", -20, -40)
N4_FACE = N4_AT.mark("kiro", "mouth", -6, -10)
INSET, INSET_AT = 0.65, (512, 315)  # the belly's picture: its size and middle


def inside(x: float, y: float) -> tuple:
    """Where a point of the belly's picture drawn full size at (512, 390) lies as it is drawn."""
    return (INSET_AT[0] + (x - 512) * INSET, INSET_AT[1] + (y - 390) * INSET)


N4 += [
    A("maske", "maske", at=N4_HAND, s=0.6, shown=False),
    A("zzz", "zzz", at=N4_AT.mark("sover", "face", 60, -40), shown=False),
    A("mave", "mave", at=INSET_AT, s=INSET, shown=False),
    A("nyre", "ny_nyre", at=(340, 300), s=INSET, shown=False),
    A("aare_roed", "aare_roed", at=inside(455, 452), s=INSET, shown=False),
    A("aare_blaa", "aare_blaa", at=inside(455, 470), s=INSET, shown=False),
    A("urinleder", "urinleder", at=inside(450, 500), s=INSET, shown=False),
    A("tis", "tisdraabe", at=inside(455, 500), shown=False, is_="urinleder"),
]
N4_KIDNEY = inside(420, 470)
N4_URINE = [inside(*p) for p in ((475, 512), (500, 520))]

# ny_nyre5: the recovery room. Kiro wakes with the drip's tube in the arm; the unicorn waits.
N5 = [
    A("screen", pic=art_places.wall_monitor(), on="wall", x=530, y=225, s=0.75),
    A("drop", "drop", x=200, depth=0),
    A("sover", "kiro_sover", x=430, depth=5),
    A("kiro", "kiro_seng_lettet", x=430, depth=5, shown=False),
    A("slange", ends=(("drop", "outlet"), ("sover", "arm"), 30), tube=FLUID, shown=False),
    A("far", "far", x=760, depth=30, shown=False),
    A("unicorn", "enhjoerning", x=590, depth=150, shown=False),
]
N5_AT = Points("opvaagning", N5)
N5.insert(3, A("zzz", "zzz", at=N5_AT.mark("sover", "face", 60, -40)))

# ny_nyre6: back on the ward by day; mor comes through the door with flowers.
N6 = [
    A("tv", "tv_vaeg", on="wall", x=735, y=225, is_="tv"),
    A("kiro", "kiro_seng", x=520, depth=10),
    A("kiro_glad", "kiro_seng_glad", x=520, depth=10, shown=False),
    A("balloner", "balloner", on="air", x=745, y=430, shown=False),
    A("mor", "mor_blomster", x=270, depth=20, shown=False),
]

# ny_nyre7: days later; the new kidney works, the nurse measures, Kiro shows a drawing.
N7 = [
    A("kurve", "kurve", on="wall", x=765, y=235, shown=False),
    A("billede", "tegning", on="wall", x=555, y=245, shown=False, is_="tegning"),
    A("kiro", "kiro", x=330, depth=30),
    A("sygep", "sygep", x=560, depth=20, shown=False),
    A("baeger", "maalebaeger", held="sygep", shown=False),
    A("mave", "mave", at=(690, 400), s=0.8, shown=False),
]
N7 += [A("nyre", "ny_nyre", at=(645, 436), s=0.8, shown=False),
       A("tis1", "tisdraabe", at=(652, 452), shown=False),
       A("tis2", "tisdraabe", at=(652, 452), shown=False)]
N7_BLADDER = (690, 540)

# ny_nyre8: a walk in the corridor, with the unicorn, and the new medicine.
N8 = [
    A("kiro", "kiro", x=420, depth=60, shown=False),
    A("pilleaeske", "pilleaeske", held="kiro", s=0.6, shown=False),
    A("unicorn", "enhjoerning", x=700, depth=40, shown=False),
]

# ny_nyre9: outside the hospital; far comes in the car and gets out beside it.
N9 = [
    A("bil", "bil", x=1300, depth=70),
    A("far", "far", x=655, depth=85, shown=False),
    A("kiro", "kiro", x=290, depth=30, shown=False),
    A("kuffert", "kuffert", x=250, depth=70, s=0.7, shown=False),
    A("sygep", "sygep", x=500, depth=10, shown=False),
]
N9_CAR = 850

BOARDS = [
    Scene("ny_nyre1", "film_scene1_1", 831, "Telefonen ringer", "stue_aften", N1, [
        B(G, "Kiro har ventet længe på en ny nyre.", about=("kiro",)),
        B(G, "Nyren kommer fra en donor, der er død."),
        B(G, "Donoren ville gerne hjælpe andre."),
        B(None, None, [("show", "ringer"), ("pulse", "telefon"),
                       ("to", "mor", N1_PHONE_X, N1_AT.at("mor")[1], 40)], sfx="ring"),
        B(G, "Pludselig ringer telefonen.", about=("telefon",)),
        B("mor", "Det er hospitalet! De har en ny nyre til dig, Kiro!", [("hide", "ringer")],
          about=("kiro",)),
        B("kiro", "Hurra! Skal vi af sted nu?", [("pulse", "kiro")]),
        B("mor", "Ja! Vi pakker kufferten og bamsen.",
          [("show", "kuffert"), ("show", "bamse")], about=("kuffert", "bamse")),
        B("kiro", "Billedet af os skal også med.", [("pulse", "billede")], about=("billede",)),
        B(G, "Tryk på billedet og kufferten.", about=("billede", "kuffert")),
    ], guide=G, e=[
        Spot("billede", None, "Billedet", "Det er et billede af os alle sammen.", who="kiro"),
        Spot("kuffert", None, "Kufferten", "I kufferten er der nattøj og en tandbørste.",
             who="mor"),
    ], start=8, tail=28, pause=0.25),
    Scene("ny_nyre2", "film_indlagt_scene2_1", 625, "Indlagt", "sengestue_nat", N2, [
        B(G, "Nu er det aften på hospitalet.", [("in", "kiro", -320, ROLL)], sfx="hjul"),
        B(G, "Snart skal Kiro opereres.", about=("kiro",)),
        B(G, "Lægerne tager blodprøver og gør alt klar."),
        B("kiro", "Jeg må ikke spise før operationen."),
        B("kiro", "Enhjørningen er med mig.", [("pop", "unicorn")], about=("unicorn",)),
        B(G, "Kiro kan trække i snoren og få hjælp.",
          [("pulse", "snor"), ("at", 10, ("in", "sygep", 260)), ("at", 10, ("show", "bog"))],
          sfx="ding", about=("snor",)),
        B("sygep", "Hej, Kiro. Jeg har en god bog med til dig.", about=("bog",)),
        B(G, "Tryk på det, der lyser."),
    ], guide=G, e=[
        Spot("unicorn", None, "Enhjørningen", "Jeg er med dig hele vejen, Kiro."),
        Spot("snor", None, "Snoren", "Træk i snoren, hvis du har brug for hjælp.",
             who="sygep"),
        Spot("bog", None, "Bogen", "En god bog gør ventetiden kortere.", who="sygep"),
    ], start=8, tail=28, pause=0.25),
    Scene("ny_nyre3", "film_scene3_ope_1", 599, "Lægen forklarer", "forberedelse", N3, [
        B(G, "Lægen fortæller Kiro, hvad der skal ske.", about=("laege", "kiro")),
        B("laege", "Du sover hele tiden og mærker ingenting.",
          [("show", "tavle"), ("at", 30, ("show", "nyre"))], about=("kiro",)),
        B("laege", "Vi lægger den nye nyre nederst i maven.",
          [("to", "nyre", *N3_BELLY, 100)], about=("tavle", "nyre"),
          moving=("nyre",)),
        B("laege", "Dine egne nyrer bliver som regel, hvor de er.", about=("tavle",)),
        B("kiro", "Er enhjørningen med?", about=("unicorn",)),
        B("laege", "Enhjørningen venter på dig, når du vågner.", about=("unicorn",)),
        B(G, "Tryk på Kiro, lægen eller enhjørningen."),
    ], guide=G, a=[
        Spot("kiro", None, "Kiro", "Jeg er lidt spændt, men lægen er sød."),
    ], e=[
        Spot("laege", None, "Lægen", "Du sover hele tiden, mens vi sætter den nye nyre ind."),
        Spot("unicorn", None, "Enhjørningen", "Jeg venter på dig her, Kiro."),
    ], start=8, tail=28, pause=0.25),
    Scene("ny_nyre4", "film_scene3_ope_1", 902, "Operationen", "operationsstue", N4, [
        B(G, "Her er operationsstuen.", [("in", "kiro", -330, ROLL)], sfx="hjul"),
        B(G, "Alle har grønne dragter på.", about=("laege", "sygep")),
        B(G, "En skærm viser Kiros hjerte.", [("pulse", "maskine")], sfx="bip_lang",
          about=("maskine",)),
        B("kiro", "Jeg er lidt spændt.", [("at", 10, ("show", "maske"))], about=("kiro",)),
        B("laege", "Her er masken. Træk vejret helt roligt.",
          [("to", "maske", *N4_FACE, 100)], about=("maske",),
          moving=("maske",)),
        B(G, "Luften i masken gør Kiro søvnig. Snart sover Kiro.",
          [("swap", "kiro", "sover"), ("show", "zzz")], about=("zzz",)),
        B(G, "Mens Kiro sover, sætter lægerne den nye nyre ind.",
          [("hide", "maske"), ("hide", "zzz"), ("show", "mave"), ("at", 30, ("show", "nyre"))],
          about=("mave",)),
        B(G, "Nyren bliver lagt nederst i maven.",
          [("to", "nyre", *N4_KIDNEY, 100)], about=("mave", "nyre"),
          moving=("nyre",)),
        B(G, "Dens blodårer syes sammen med Kiros blodårer.",
          [("show", "aare_roed"), ("show", "aare_blaa")], about=("aare_roed", "aare_blaa")),
        B(G, "Nyrens urinleder syes fast på blæren.",
          [("show", "urinleder"), ("at", 20, ("show", "tis")),
           ("at", 20, ("path", "tis", N4_URINE, 40)), ("to", "maske", *N4_HAND, 20)],
          sfx="plask", about=("urinleder",)),
        B(G, "Tryk på det, der lyser.",
          [("hide", "mave"), ("hide", "nyre"), ("hide", "tis"), ("hide", "aare_roed"),
           ("hide", "aare_blaa"), ("hide", "urinleder"), ("swap", "sover", "kiro"),
           ("show", "maske")]),
    ], guide=G, a=[
        Spot("maske", None, "Masken", "Træk vejret helt roligt. Snart sover du.",
             who="laege"),
    ], e=[
        Spot("kiro", None, "Kiro", "Jeg bliver så søvnig."),
        Spot("maskine", None, "Skærmen", "Skærmen holder øje med hjertet, mens du sover."),
    ], start=8, tail=28, pause=0.25),
    Scene("ny_nyre5", "film_ny_nyre_opvaagning_1", 886, "Opvågning", "opvaagning", N5, [
        B(G, "Det gik rigtig godt.", sfx="bip", pause=0.8),
        B(G, "Operationen er forbi. Kiro sover lidt endnu.", about=("sover",)),
        B(G, "Nu vågner Kiro langsomt.",
          [("hide", "zzz"), ("swap", "sover", "kiro"), ("at", 6, ("in", "far", 200))],
          about=("kiro",)),
        B("kiro", "Enhjørningen er her!", [("pop", "unicorn")], about=("unicorn",)),
        B("far", "Hej, skat. Jeg er lige her. Operationen gik godt.", about=("kiro",)),
        B("kiro", "Jeg er lidt øm i maven."),
        B(G, "Det er helt normalt. Kiro får medicin mod det."),
        B(G, "Gennem en tynd slange i armen får Kiro væske og medicin.",
          [("show", "slange")], about=("slange", "drop")),
        B(G, "Skærmen holder øje med Kiros hjerte.", [("pulse", "screen")], sfx="bip",
          about=("screen",)),
        B(G, "Tryk på far og skærmen."),
    ], guide=G, e=[
        Spot("far", None, "Far", "Godmorgen, skat. Operationen gik godt."),
        Spot("screen", None, "Skærmen", "Skærmen viser, at hjertet slår fint."),
    ], start=8, tail=28, pause=0.25, children={48: 8}),
    Scene("ny_nyre6", "film_ny_nyre_5_1", 770, "Besøg", "sengestue_dag", N6, [
        B(G, "Kiro er tilbage på sin egen stue.", about=("kiro",)),
        B(G, "Nu skal Kiro hvile sig og blive stærk igen.", about=("kiro",)),
        B(None, None, [], sfx="bank"),
        B(G, "Det banker på døren. Hvem mon det er?", [("at", 30, ("show", "mor"))]),
        B("mor", "Hej, Kiro! Jeg har blomster med til dig.", about=("kiro",)),
        B("kiro_glad", "Mor! Jeg har savnet dig.",
          [("swap", "kiro", "kiro_glad"), ("show", "balloner")], about=("mor",)),
        B(G, "Kiro får medicin hver dag."),
        B(G, "Medicinen hjælper kroppen med at passe på den nye nyre."),
        B(G, "Tryk på mor og fjernsynet."),
    ], guide=G, e=[
        Spot("mor", None, "Mor", "Jeg er så glad for at se dig, Kiro."),
        Spot("tv", None, "Fjernsynet", "Du må gerne se fjernsyn, mens du hviler dig.",
             who="mor"),
    ], start=8, tail=28, pause=0.25),
    Scene("ny_nyre7", "film_ny_nyre_7_2", 1144, "Nyren virker", "stue_tegning", N7, [
        B(G, "Dagene går.", pause=0.8),
        B(G, "Den nye nyre er begyndt at arbejde.", [("show", "mave"), ("show", "nyre")],
          about=("nyre",)),
        B(G, "Den renser blodet og laver tis, ligesom en rask nyre.",
          [("show", "tis1"), ("to", "tis1", *N7_BLADDER, 40), ("at", 24, ("show", "tis2")),
           ("at", 24, ("to", "tis2", *N7_BLADDER, 40))], about=("nyre",)),
        B("kiro", "Se! Jeg kan selv tisse igen!",
          [("hide", "tis1"), ("hide", "tis2"), ("hide", "mave"), ("hide", "nyre"),
           ("at", 12, ("in", "sygep", 250))]),
        B("sygep", "Hvor er det flot, Kiro. Vi måler, hvor meget du tisser.",
          [("show", "baeger")], about=("kiro", "baeger")),
        B(G, "Hver dag tager lægerne en blodprøve.",
          [("hide", "baeger")]),
        B(G, "Den viser, hvor godt nyren virker."),
        B(G, "Blodprøverne bliver bedre og bedre.", [("show", "kurve"), ("pulse", "kurve")],
          about=("kurve",)),
        B("sygep", "Du skal stadig tage din medicin hver dag, også når du har det godt.",
          about=("kiro",)),
        B(G, "Kiro har det bedre for hver dag.", [("at", 20, ("out", "sygep", 400))],
          about=("kiro",)),
        B("kiro", "Jeg har tegnet et billede af min nye nyre.",
          [("show", "billede"), ("pulse", "billede")], sfx="pling", about=("billede",)),
        B(G, "Tryk på Kiro og tegningen.", about=("kiro", "billede")),
    ], guide=G, e=[
        Spot("kiro", None, "Kiro", "Den nye nyre virker. Jeg har selv tisset!"),
        Spot("billede", None, "Tegningen", "Her er min nye nyre. Den er glad!", who="kiro"),
    ], start=8, tail=28, pause=0.25),
    Scene("ny_nyre8", "film_8_2", 601, "På gangen", "gang", N8, [
        B(G, "Nu er det tid til en tur på gangen.",
          [("in", "kiro", 380), ("at", 20, ("in", "unicorn", 300))]),
        B("kiro", "Se, jeg kan gå selv!", about=("kiro",)),
        B("unicorn", "Jeg følger med dig hele vejen.", about=("unicorn",)),
        B(G, "Kiro lærer, hvordan den nye medicin skal tages.", [("show", "pilleaeske")],
          about=("pilleaeske",)),
        B(G, "Medicinen skal tages hver dag, så kroppen passer på den nye nyre.",
          [("pulse", "pilleaeske")], about=("pilleaeske",)),
        B("kiro", "Om lidt må jeg komme hjem!"),
        B(G, "Tryk på Kiro og enhjørningen.", about=("kiro", "unicorn")),
    ], guide=G, e=[
        Spot("kiro", None, "Kiro", "Jeg glæder mig til at komme hjem."),
        Spot("unicorn", None, "Enhjørningen", "Hurra for den nye nyre!"),
    ], start=8, tail=28, pause=0.25),
    Scene("ny_nyre9", "film_scene9_1", 642, "Hjem igen", "udenfor", N9, [
        B(G, "Endelig er dagen kommet. Kiro må tage hjem.",
          [("pop", "kiro"), ("show", "kuffert"), ("pop", "sygep")], about=("kiro",)),
        B(None, None, [("to", "bil", N9_CAR, Points("udenfor", N9).at("bil")[1], 30)],
          sfx="dut"),
        B(G, "Far henter Kiro i bilen.", [("show", "far")], about=("far", "bil")),
        B(G, "Kiro skal stadig til kontrol på hospitalet.", about=("kiro",)),
        B("sygep", "Vi ses til kontrol, Kiro. Pas godt på din nye nyre.", about=("kiro",)),
        B("kiro", "Farvel, hospital! Nu skal jeg hjem.", [("pulse", "kiro")]),
        B(G, "Godt klaret, Kiro! Tryk på sygeplejersken eller Kiro.",
          about=("sygep", "kiro")),
    ], guide=G, b=[
        Spot("sygep", None, "Sygeplejersken",
             "Husk din medicin hver dag, så har nyren det godt."),
        Spot("kiro", None, "Kiro", "Tak for hjælpen. Farvel!"),
    ], start=8, tail=28, pause=0.25, children={642: 11}),
]


BUILDERS = {b.scene: (lambda speech, b=b: build(b, speech)) for b in BOARDS}
