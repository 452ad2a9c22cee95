"""How the kidneys work: the kidneys and the bladder, examinations, two kinds of dialysis."""

from __future__ import annotations

from .. import layout, motions
from ..art_things import globe_back, half_disc, veil
from ..storyboard import Actor as A, Beat as B, Scene, Spot

# nyrerne1: a body in the middle, the kidneys high in it, the bladder low, Kiro beside it.
KIDNEYS = (512, 310)
BLADDER = (512, 560)
URETERS = ([(484, 316), (466, 390), (486, 470)], [(540, 316), (558, 390), (538, 470)])
ARTERY = ([(512, 215), (470, 250), (434, 300)], [(512, 215), (554, 250), (590, 300)])


def _ureters(m, ctx):
    """Both ureters with urine running down them into the bladder."""
    clip = m.clip("urinledere", ctx.length)
    boxes = []
    for i, pts in enumerate(URETERS):
        pic, box = motions.tube(f"urinleder{i}", pts, "#fff3b0", 10)
        clip.place(pic)
        drops, _ = motions.flow(m, f"tis{i}", pts, "#ffd43b", dots=4, period=60, r=6)
        clip.place(drops)
        boxes.append(box)
    clip.stop(ctx.length)
    return clip, _union(boxes)


def _blood(m, ctx):
    """Blood running into each kidney."""
    clip = m.clip("blod_ind", ctx.length)
    boxes = []
    for i, pts in enumerate(ARTERY):
        pic, box = motions.tube(f"blodaare{i}", pts, "#ff8787", 12)
        clip.place(pic)
        drops, _ = motions.flow(m, f"blod{i}", pts, "#e03131", dots=4, period=48, r=7)
        clip.place(drops)
        boxes.append(box)
    clip.stop(ctx.length)
    return clip, _union(boxes)


def _union(boxes):
    x0 = min(b[0] for b in boxes)
    y0 = min(b[1] for b in boxes)
    x1 = max(b[0] + b[2] for b in boxes)
    y1 = max(b[1] + b[3] for b in boxes)
    return (x0, y0, x1 - x0, y1 - y0)


NYRERNE1 = Scene("nyrerne1", "film_hvordan_virker_1_1", 1264, "Nyrerne og blæren", "krop", [
    A("kiro", "kiro", at=(790, 470), shown=False),
    A("nyrer", "nyrer", at=KIDNEYS, shown=False),
    A("blod", motion=_blood, shown=False),
    A("urinledere", motion=_ureters, shown=False),
    A("blaere", "blaere", at=BLADDER, shown=False),
], [
    B(None, "Det her er Kiro.", [("show", "kiro")]),
    B("kiro", "Hej! Skal vi kigge ind i kroppen?"),
    B(None, "Inde i kroppen har du to nyrer.", [("pop", "nyrer")]),
    B(None, "De sidder bag i ryggen, en på hver side."),
    B("kiro", "De ligner to store bønner!"),
    B(None, "Blodet løber hele tiden ind i nyrerne.", [("show", "blod")]),
    B(None, "Nyrerne renser blodet, ligesom et filter."),
    B(None, "Affald og ekstra vand bliver til tis."),
    B(None, "Tisset løber ned gennem to tynde rør.", [("show", "urinledere")]),
    B(None, "Rørene hedder urinledere."),
    B(None, "De fører tisset ned i blæren.", [("pop", "blaere")]),
    B("kiro", "Blæren er som en lille ballon."),
    B("kiro", "Når den er fuld, skal jeg tisse."),
    B("kiro", "Tryk på nyrerne eller blæren, så hører du mere!", pause=0),
], e=[
    Spot("blaere", None, "Blæren",
         "Blæren er som en lille ballon. Den samler tisset, til du skal på toilettet."),
    Spot("nyrer", None, "Nyrerne",
         "Nyrerne er som to små filtre. De fjerner affald og vand fra blodet."),
], sounds_on_film=True, strict=False)

# nyrerne2: the three examinations in a row, Kiro and the doctor below them.
EXAMS = [(290, 310), (520, 310), (760, 310)]

NYRERNE2 = Scene("nyrerne2", "film_hvordan_virker2_1", 870, "Undersøgelser", "hospital", [
    A("kiro", "kiro", at=(250, 600)),
    A("laege", "laege", at=(790, 600), shown=False),
    A("blodtryk", "blodtryk", at=EXAMS[0], shown=False),
    A("ultra", "ultralyd", at=EXAMS[1], shown=False),
    A("urinblaeren2", "blaere", at=EXAMS[2], shown=False),
], [
    B(None, "Kiro er på hospitalet i dag."),
    B(None, "Lægen vil se Kiros nyrer.", [("pop", "laege")]),
    B("laege", "Hej Kiro! Først måler vi dit blodtryk.", [("pop", "blodtryk")]),
    B(None, "En blød manchet kommer om armen."),
    B(None, "Den klemmer lidt, og så slipper den igen."),
    B("kiro", "Det kilder bare lidt!"),
    B("laege", "Nu kigger vi på dine nyrer med ultralyd.", [("pop", "ultra")]),
    B(None, "Lægen smører lidt kold gelé på huden."),
    B(None, "Så kan man se nyrerne på en skærm."),
    B("laege", "Til sidst ser vi på din blære.", [("pop", "urinblaeren2")]),
    B("kiro", "Tryk på tingene, så hører du mere!", pause=0),
], a=[
    Spot("blodtryk", None, "Blodtryk",
         "Blodtrykket måles med en manchet om armen. Den strammer lidt, men gør ikke ondt."),
    Spot("ultra", None, "Ultralyd", "Med ultralyd kan lægen se nyrerne på en skærm.",
         glow="ultralyd_glow", knap="ultralyd_knap"),
    Spot("urinblaeren2", None, "Blæren",
         "Lægen kan også se, om blæren bliver helt tom, når du tisser.",
         glow="blaere_glow", knap="blaere_knap"),
], sounds_on_film=True, children={48: 3}, strict=False)

# nyrerne3: Fimme on the left, Kiro on the right, the ball of the two kinds between them.
PAIR = [(285, 450), (740, 450)]

KUGLE = (512, 330)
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
    A("fimme", "fimme", at=PAIR[0]),
    A("kiro", "kiro", at=PAIR[1]),
    A("kugle", pic=globe_back(), at=KUGLE, shown=False),
    A("h", pic=half_disc(*HALF_H), at=KUGLE, shown=False),
    A("p", pic=half_disc(*HALF_P), at=KUGLE, shown=False),
], [
    B(None, "Kiro og Fimme.", pause=1.0),
    B("fimme", "Hej! Vores nyrer virker ikke så godt."),
    B("kiro", "De kan ikke rense blodet ordentligt."),
    B(None, "Så bliver der for meget affald og vand i kroppen."),
    B(None, "Man kan blive træt og få hævede ben."),
    B(None, "Men der er hjælp at få. Det hedder dialyse.", [("pop", "kugle")]),
    B(None, "Dialyse renser blodet i stedet for nyrerne."),
    B("kiro", "Jeg får hæmodialyse på hospitalet.", [("pop", "h")]),
    B("kiro", "En maskine renser mit blod."),
    B("fimme", "Jeg får posedialyse derhjemme.", [("pop", "p")]),
    B("fimme", "Det sker inde i min mave, mens jeg sover."),
    B(None, "Tryk på Kiro eller Fimme, så fortæller de mere.", pause=0),
], b=[
    # Their own code shows `kugle`'s halves again on their last frames, 100 and 111,
    # where the engine hooks them.
    Spot("fimme", None, "Fimme", "Jeg får posedialyse om natten.", cls="fimmes_66", frames=100),
    Spot("kiro", None, "Kiro", "Jeg får hæmodialyse på hospitalet.", cls="kiros_68", frames=111),
], sounds_on_film=True, extras=_kugle, extra_rects=[layout.placed(globe_back().bounds, *KUGLE)],
   children={1150: 11}, strict=False)

SCENES = [NYRERNE1, NYRERNE2, NYRERNE3]
