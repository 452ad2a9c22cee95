"""How the kidneys work: the kidneys and the bladder, examinations, two kinds of dialysis."""

from __future__ import annotations

from .. import layout
from ..art_things import globe_back, half_disc, veil
from ..storyboard import Actor as A, Beat as B, Scene, Spot

# The guide: Pello, the app's mascot in the corner, tells and invites in every scene
# (guide="pello" names no actor: its bubbles point at the mascot); the children tell what
# happens to them.

BLOOD = ("#ffc9c9", "#e03131", 48, 8)
URINE = ("#fff3b0", "#ffd43b", 60, 8)


def vessel(name: str, start: tuple, end: tuple, what: tuple) -> A:
    """A tube inside the body between two marks, with blood or urine running along it."""
    return A(name, ends=(start, end, 0), tube=what, shown=False, is_=name.rstrip("_vh"))


# nyrerne1: the body in the middle (its outline is the place's), Kiro beside it, Pello on the
# other side. The heart sends blood down to the kidneys, the ureters take the urine on down.
NYRERNE1 = Scene("nyrerne1", "film_hvordan_virker_1_1", 1264, "Nyrerne og blæren", "krop", [
    A("kiro", "kiro", x=780, shown=False),
    A("hjerte", "hjerte", at=(512, 232), shown=False),
    A("nyrer", "nyrer", at=(512, 342), shown=False),
    A("blaere", "blaere", at=(512, 566), shown=False),
    vessel("blod_v", ("hjerte", "port_l"), ("nyrer", "port_bl"), BLOOD),
    vessel("blod_h", ("hjerte", "port_r"), ("nyrer", "port_br"), BLOOD),
    vessel("urinleder_v", ("nyrer", "port_ul"), ("blaere", "port_l"), URINE),
    vessel("urinleder_h", ("nyrer", "port_ur"), ("blaere", "port_r"), URINE),
], [
    B("pello", "Her er Kiro.", [("pop", "kiro")], about=("kiro",), pause=1.5),
    B("kiro", "Hej! Skal vi kigge ind i kroppen?"),
    B("pello", "Inde i kroppen har du to nyrer.", [("pop", "nyrer")], about=("nyrer",)),
    B("pello", "De sidder bag i ryggen.", about=("nyrer",)),
    B("kiro", "De ligner to bønner!", about=("nyrer",)),
    B("pello", "Hjertet sender blodet ind i nyrerne.",
      [("pop", "hjerte"), ("show", "blod_v"), ("show", "blod_h")],
      about=("hjerte", "blod", "nyrer"), moving=("blod",)),
    B("pello", "Nyrerne renser blodet.", about=("nyrer", "blod"), moving=("blod",)),
    B("pello", "Affald og vand bliver til tis."),
    B("pello", "Tisset løber ned i blæren.",
      [("pop", "blaere"), ("show", "urinleder_v"), ("show", "urinleder_h")],
      about=("blaere", "urinleder"), moving=("urinleder",)),
    B("pello", "Det løber i to tynde rør.", about=("urinleder",), moving=("urinleder",)),
    B("pello", "Rørene hedder urinledere.", about=("urinleder",), moving=("urinleder",)),
    B("kiro", "Blæren er som en lille ballon.", about=("blaere",)),
    B("kiro", "Når den er fuld, skal jeg tisse.", about=("blaere",)),
    B("pello", "Tryk på nyrerne eller blæren!", pause=0),
], guide="pello", defer=True, e=[
    Spot("blaere", None, "Blæren",
         "Blæren er som en lille ballon. Den samler tisset, til du skal på toilettet."),
    Spot("nyrer", None, "Nyrerne",
         "Nyrerne er som to små filtre. De fjerner affald og vand fra blodet."),
], sounds_on_film=True)

# nyrerne2: Kiro at the examinations, the doctor beside the machines. The cuff goes round
# Kiro's arm, the gel onto Kiro's belly, and the bladder shows on the screen on the wall.
NYRERNE2 = Scene("nyrerne2", "film_hvordan_virker2_1", 870, "Undersøgelser", "hospital", [
    A("kiro", "kiro", x=370),
    A("laege", "laege", x=790, shown=False),
    A("blodtryk", "blodtryk", x=505, depth=30, shown=False),
    A("manchet", "manchet", on="kiro.arm", shown=False),
    A("slange", ends=(("blodtryk", "port"), ("manchet", "port"), 30),
      tube=("#3b3552", None, 60, 6), shown=False),
    A("ultra", "ultralyd", x=690, depth=10, shown=False, is_="ultralyd"),
    A("gele", "gele", on="kiro.belly", shown=False),
    A("urinblaeren2", "blaere_plakat", on="wall", x=285, y=205, shown=False, is_="blaere"),
], [
    B("pello", "Kiro er på hospitalet i dag.", about=("kiro",)),
    B("pello", "Lægen vil se Kiros nyrer.", [("in", "laege", 240)], about=("laege",),
      moving=("laege",)),
    B("laege", "Hej Kiro! Først måler vi dit blodtryk.", [("pop", "blodtryk")],
      about=("blodtryk", "kiro")),
    B("pello", "En blød manchet kommer om armen.", [("pop", "manchet"), ("show", "slange")],
      about=("manchet", "kiro")),
    B("pello", "Den klemmer lidt og slipper igen.", [("pulse", "manchet")],
      about=("manchet",)),
    B("kiro", "Det kilder bare lidt!", about=("manchet",)),
    B("laege", "Nu kigger vi på dine nyrer.", [("pop", "ultra")], about=("ultralyd",)),
    B("pello", "Lægen kommer kold gelé på huden.", [("pop", "gele")], about=("gele", "kiro")),
    B("pello", "Så kan man se nyrerne på skærmen.", about=("ultralyd",)),
    B("laege", "Til sidst ser vi på din blære.", [("pop", "urinblaeren2")],
      about=("blaere",)),
    B("pello", "Tryk på tingene, så hører du mere!", pause=0),
], guide="pello", defer=True, a=[
    Spot("blodtryk", None, "Blodtryk",
         "Manchetten måler blodtrykket. Den klemmer lidt, men gør ikke ondt.",
         about=("manchet",)),
    Spot("ultra", None, "Ultralyd", "Med ultralyd kan lægen se nyrerne på en skærm.",
         glow="ultralyd_glow", knap="ultralyd_knap"),
    Spot("urinblaeren2", None, "Blæren",
         "Lægen kan også se, om blæren bliver helt tom, når du tisser.",
         glow="blaere_glow", knap="blaere_knap"),
], sounds_on_film=True, children={48: 3})

# nyrerne3: Fimme on the left, Kiro on the right, the ball of the two kinds between them.
PAIR = [250, 700]

KUGLE = (480, 330)
# The ball of the two kinds of dialysis: Kiro's half (the machine at the hospital) on his side,
# Fimme's (the bag at home) on hers. On the set-up frame a dim veil lies over each; tapping a
# child takes the veil off that child's half, so the half lights up.
HALF_H = ("half_h", "right", "#4f9de8", "machine")
HALF_P = ("half_p", "left", "#8ac926", "bag")


def _kugle(m, speech, film, frames, scene) -> None:
    """The veils `h` and `p` over the ball's halves, in the clip `kugle`."""
    kugle = m.clip("kugle", 1)
    for name, side in (("h", HALF_H[1]), ("p", HALF_P[1])):
        cover = m.clip(f"kugle_{name}", 1)
        cover.place(veil(f"veil_{name}", side), x=0, y=0)
        kugle.place(cover, name=name)
    film.place(kugle, name="kugle", frames=frames, x=KUGLE[0], y=KUGLE[1])


NYRERNE3 = Scene("nyrerne3", "film_hvordan_virker3_1", 1150, "To slags dialyse", "krop", [
    A("fimme", "fimme", x=PAIR[0]),
    A("kiro", "kiro", x=PAIR[1]),
    A("kugle", pic=globe_back(), at=KUGLE, shown=False),
    A("h", pic=half_disc(*HALF_H), at=KUGLE, shown=False, is_="hospitalsdialyse"),
    A("p", pic=half_disc(*HALF_P), at=KUGLE, shown=False, is_="posedialyse"),
], [
    B("pello", "Kiro og Fimme.", about=("kiro", "fimme"), pause=1.0),
    B("fimme", "Hej! Vores nyrer virker ikke så godt."),
    B("kiro", "De kan ikke rense blodet ordentligt."),
    B("pello", "Så bliver der affald og vand i kroppen."),
    B("pello", "Man kan blive træt og få hævede ben."),
    B("pello", "Men der er hjælp. Det hedder dialyse.", [("pop", "kugle")], about=("kugle",)),
    B("pello", "Dialyse renser blodet for nyrerne.", about=("kugle",)),
    B("kiro", "Jeg får dialyse på hospitalet.", [("pop", "h")], about=("hospitalsdialyse",)),
    B("kiro", "En maskine renser mit blod.", about=("hospitalsdialyse",)),
    B("fimme", "Jeg får posedialyse derhjemme.", [("pop", "p")], about=("posedialyse",)),
    B("fimme", "Det sker i min mave, mens jeg sover.", about=("posedialyse",)),
    B("pello", "Nu ved du meget om nyrerne. Tryk på Kiro eller Fimme!", pause=0),
], guide="pello", defer=True, b=[
    # Their own code takes the veil off `kugle`'s halves on their frame 5 and puts it back on
    # their last frames, 100 and 111, where the engine hooks them.
    Spot("fimme", None, "Fimme", "Jeg får posedialyse om natten.", cls="fimmes_66", frames=100,
         about=("posedialyse",)),
    Spot("kiro", None, "Kiro", "Jeg får hæmodialyse på hospitalet.", cls="kiros_68", frames=111,
         about=("hospitalsdialyse",)),
], sounds_on_film=True, extras=_kugle, extra_rects=[layout.placed(globe_back().bounds, *KUGLE)],
   children={1150: 11})

SCENES = [NYRERNE1, NYRERNE2, NYRERNE3]
