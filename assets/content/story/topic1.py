"""How the kidneys work: the kidneys and the bladder, examinations, two kinds of dialysis."""

from __future__ import annotations

from .. import motions
from ..art_things import globe_back, half_disc
from ..svg import art, path, text
from ..hotspot_scenes import Scene, Spot
from ..storyboard import Beat, Prop, Story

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


NYRERNE1 = Story("krop", [
    Beat("Det her er Kiro.", show=[Prop("kiro", "kiro", 790, 470, enter="fade", keep=True)]),
    Beat("Hej! Skal vi kigge ind i kroppen?", who="kiro"),
    Beat("Inde i kroppen har du to nyrer.",
         show=[Prop("nyrer", "nyrer", *KIDNEYS)]),
    Beat("De sidder bag i ryggen, en på hver side."),
    Beat("De ligner to store bønner!", who="kiro"),
    Beat("Blodet løber hele tiden ind i nyrerne.",
         show=[Prop("blod", x=0, y=0, enter="fade", motion=_blood, keep=True)]),
    Beat("Nyrerne renser blodet, ligesom et filter."),
    Beat("Affald og ekstra vand bliver til tis."),
    Beat("Tisset løber ned gennem to tynde rør.",
         show=[Prop("urinledere", x=0, y=0, enter="fade", motion=_ureters, keep=True)]),
    Beat("Rørene hedder urinledere."),
    Beat("De fører tisset ned i blæren.", show=[Prop("blaere", "blaere", *BLADDER)]),
    Beat("Blæren er som en lille ballon.", who="kiro"),
    Beat("Når den er fuld, skal jeg tisse.", who="kiro"),
    Beat("Tryk på nyrerne eller blæren, så hører du mere!", who="kiro", pause=0),
])

# nyrerne2: the three examinations in a row, Kiro and the doctor below them.
EXAMS = [(290, 330), (520, 330), (760, 330)]

NYRERNE2 = Story("hospital", [
    Beat("Kiro er på hospitalet i dag.",
         show=[Prop("kiro", "kiro", 250, 600, keep=True)]),
    Beat("Lægen vil se Kiros nyrer.",
         show=[Prop("laege", "laege", 860, 600, keep=True)]),
    Beat("Hej Kiro! Først måler vi dit blodtryk.", who="laege",
         show=[Prop("blodtryk", "blodtryk", *EXAMS[0])]),
    Beat("En blød manchet kommer om armen."),
    Beat("Den klemmer lidt, og så slipper den igen."),
    Beat("Det kilder bare lidt!", who="kiro"),
    Beat("Nu kigger vi på dine nyrer med ultralyd.", who="laege",
         show=[Prop("ultralyd", "ultralyd", *EXAMS[1])]),
    Beat("Lægen smører lidt kold gelé på huden."),
    Beat("Så kan man se nyrerne på en skærm."),
    Beat("Til sidst ser vi på din blære.", who="laege",
         show=[Prop("blaere", "blaere", *EXAMS[2])]),
    Beat("Tryk på tingene, så hører du mere!", who="kiro", pause=0),
])

def both_halves():
    """The ball's two halves together: H for haemodialysis, P for peritoneal dialysis."""
    body = (path("M100,10 A90,90 0 0 0 100,190 Z", fill="#4f9de8")
            + text(62, 118, "H", size=56, fill="#ffffff")
            + path("M100,10 A90,90 0 0 1 100,190 Z", fill="#8ac926")
            + text(138, 118, "P", size=56, fill="#ffffff"))
    return art("half_hp", 200, 200, body)


# nyrerne3: Fimme on the left, Kiro on the right, the ball of the two kinds between them.
PAIR = [(285, 450), (740, 450)]

NYRERNE3 = Story("krop", [
    Beat("Kiro og Fimme.", pause=1.0,
         show=[Prop("fimme", "fimme", *PAIR[0], keep=True),
               Prop("kiro", "kiro", *PAIR[1], keep=True)]),
    Beat("Hej! Vores nyrer virker ikke så godt.", who="fimme"),
    Beat("De kan ikke rense blodet ordentligt.", who="kiro"),
    Beat("Så bliver der for meget affald og vand i kroppen."),
    Beat("Man kan blive træt og få hævede ben."),
    Beat("Men der er hjælp at få. Det hedder dialyse.",
         show=[Prop("kugle", pic=globe_back(), x=512, y=330)]),
    Beat("Dialyse renser blodet i stedet for nyrerne."),
    Beat("Jeg får hæmodialyse på hospitalet.", who="kiro",
         show=[Prop("h", pic=half_disc("half_h", "left", "#4f9de8", "H"), x=512, y=330)]),
    Beat("En maskine renser mit blod.", who="kiro"),
    Beat("Jeg får posedialyse derhjemme.", who="fimme", hide=["h"],
         show=[Prop("hp", pic=both_halves(), x=512, y=330, enter="none")]),
    Beat("Det sker inde i min mave, mens jeg sover.", who="fimme"),
    Beat("Tryk på Kiro eller Fimme, så fortæller de mere.", pause=0),
])

SCENES = [
    Scene("nyrerne1", "film_hvordan_virker_1_1", 1264, "Nyrerne og blæren", "krop", [], e=[
        Spot("blaere", "blaere", "Blæren",
             "Blæren er som en lille ballon. Den samler tisset, til du skal på toilettet.",
             at=BLADDER),
        Spot("nyrer", "nyrer", "Nyrerne",
             "Nyrerne er som to små filtre. De fjerner affald og vand fra blodet.",
             at=KIDNEYS),
    ], story=NYRERNE1),
    Scene("nyrerne2", "film_hvordan_virker2_1", 870, "Undersøgelser", "hospital", [], a=[
        Spot("blodtryk", "blodtryk", "Blodtryk",
             "Blodtrykket måles med en manchet om armen. Den strammer lidt, men gør ikke ondt.",
             at=EXAMS[0]),
        Spot("ultra", "ultralyd", "Ultralyd",
             "Med ultralyd kan lægen se nyrerne på en skærm.",
             glow="ultralyd_glow", knap="ultralyd_knap", at=EXAMS[1]),
        Spot("urinblaeren2", "blaere", "Blæren",
             "Lægen kan også se, om blæren bliver helt tom, når du tisser.",
             glow="blaere_glow", knap="blaere_knap", at=EXAMS[2]),
    ], story=NYRERNE2),
    Scene("nyrerne3", "film_hvordan_virker3_1", 1150, "To slags dialyse", "krop", [], b=[
        # Their own code shows `kugle`'s halves again on their last frames, 100 and 111,
        # where the engine hooks them.
        Spot("fimme", "fimme", "Fimme", "Jeg får posedialyse om natten.",
             cls="fimmes_66", frames=100, at=PAIR[0]),
        Spot("kiro", "kiro", "Kiro", "Jeg får hæmodialyse på hospitalet.",
             cls="kiros_68", frames=111, at=PAIR[1]),
    ], story=NYRERNE3),
]
