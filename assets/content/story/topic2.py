"""Haemodialysis: the films of what it is and of coming for it, then the dialysis unit."""

from __future__ import annotations

from .. import motions
from ..film_scenes import Film
from ..hotspot_scenes import Scene, Spot
from ..storyboard import Beat, Prop, Story

RED, DARK_RED, TUBE = "#e03131", "#c92a2a", "#ffc9c9"


def blood_lines(name: str, chest: tuple, machine: tuple, bend: float = 60) -> object:
    """The two blood lines between a child's chest and the machine: blood out to the machine
    along the upper one, cleaned blood back along the lower one."""
    (cx, cy), (mx, my) = chest, machine
    mid = (cx + mx) / 2
    out = [(cx, cy), (mid, cy - bend), (mx, my - 30)]
    back = [(mx, my + 30), (mid, cy + bend * 0.6), (cx + 6, cy + 10)]
    return motions.pipes(name, [(out, TUBE, DARK_RED, 72), (back, TUBE, RED, 72)])


# hdialyse1: Kiro standing on the left, the machine on the right.
H1_KIRO, H1_MACHINE = (280, 470), (700, 400)

HDIALYSE1 = Story("hospital", [
    Beat("Her er Kiro.", pause=1.0, show=[Prop("kiro", "kiro", *H1_KIRO)]),
    Beat("Hej! Mine nyrer er syge.", who="kiro"),
    Beat("Syge nyrer kan ikke rense blodet godt nok.",
         show=[Prop("nyrer", "nyrer", 640, 340)]),
    Beat("Så bliver der affald og vand i kroppen."),
    Beat("Derfor får Kiro hjælp af en maskine.", hide=["nyrer"],
         show=[Prop("maskine", "dialysemaskine", *H1_MACHINE)]),
    Beat("Det hedder hæmodialyse."),
    Beat(sfx="maskine", show=[Prop("slanger", x=0, y=0, enter="fade", motion=blood_lines(
        "h1", (H1_KIRO[0] + 10, H1_KIRO[1] + 25), (H1_MACHINE[0] - 110, H1_MACHINE[1])))]),
    Beat("Blodet løber ud i maskinen."),
    Beat("Maskinen renser blodet."),
    Beat("Så løber det rene blod tilbage i kroppen."),
    Beat("Det gør ikke ondt. Jeg kan lege imens!", who="kiro", pause=0),
])

# hdialyse2: Kiro walks in, the nurse waits by the machine.
H2_KIRO, H2_MACHINE = (300, 600), (740, 330)

HDIALYSE2 = Story("hospital", [
    Beat("Kiro kommer på dialyse tre gange om ugen.",
         show=[Prop("kiro", "kiro", *H2_KIRO, enter="walk"),
               Prop("maskine", "dialysemaskine", *H2_MACHINE)]),
    Beat("Hej Kiro! Velkommen igen.", who="sygep",
         show=[Prop("sygep", "sygep", 540, 600)]),
    Beat("Sygeplejersken kobler Kiro til maskinen.",
         show=[Prop("slanger", x=0, y=0, enter="fade", motion=blood_lines(
             "h2", (H2_KIRO[0] + 10, H2_KIRO[1] + 25), (H2_MACHINE[0] - 110, H2_MACHINE[1])))]),
    Beat("Imens kan jeg hvile mig.", who="kiro"),
    Beat("Og jeg kan læse en god bog.", who="kiro", pause=0),
])

# hdialyse3 and 4: Kiro in bed, joined to the machine by the blood lines.
H3_BED, H3_MACHINE = (330, 480), (740, 310)
H3_CHEST = (H3_BED[0] - 65, H3_BED[1] - 30)

HDIALYSE3 = Story("hospital", [
    Beat("Se, her er dialyseafsnittet.",
         show=[Prop("maskine", "dialysemaskine", *H3_MACHINE)]),
    Beat("Kiro ligger i en god seng ved maskinen.",
         show=[Prop("seng", "kiro_seng", *H3_BED, keep=True, bob=False)]),
    Beat("Hej! Nu skal mit blod gøres rent.", who="kiro"),
    Beat("Sygeplejersken kobler Kiro til maskinen.",
         show=[Prop("sygep", "sygep", 560, 600)]),
    Beat("Det sker gennem et rør på brystet.",
         show=[Prop("cvk", "cvk", 280, 240)]),
    Beat(sfx="maskine", show=[Prop("slanger", x=0, y=0, enter="fade", keep=True,
                                   motion=blood_lines("h3", H3_CHEST,
                                                      (H3_MACHINE[0] - 110, H3_MACHINE[1])))]),
    Beat("Blodet løber gennem slangen ud til maskinen."),
    Beat("Maskinen renser blodet."),
    Beat("Det rene blod løber tilbage til Kiro."),
    Beat("Det tager et par timer. Du må gerne hvile dig.", who="sygep"),
    Beat("Tryk på de ting, der lyser!", who="kiro", pause=0),
])

H4_BED, H4_MACHINE = (360, 480), (560, 300)

HDIALYSE4 = Story("hospital", [
    Beat("Maskinen arbejder, og Kiro ligger i sengen.",
         show=[Prop("maskine", "dialysemaskine", *H4_MACHINE, s=0.8, keep=True),
               Prop("tv", "tv", 790, 250, s=0.8, keep=True),
               Prop("seng", "kiro_seng", *H4_BED, bob=False)]),
    Beat("Blodet løber ud og ind gennem slangerne.",
         show=[Prop("slanger", x=0, y=0, enter="fade", keep=True, motion=blood_lines(
             "h4", (H4_BED[0] - 65, H4_BED[1] - 30), (H4_MACHINE[0] - 92, H4_MACHINE[1] + 20),
             40))]),
    Beat("Jeg ser tegnefilm, mens jeg venter!", who="kiro"),
    Beat("Og jeg holder dig med selskab.", who="enhjoerning",
         show=[Prop("enhjoerning", "enhjoerning", 720, 540)]),
    Beat("Tryk på Kiro eller på enhjørningen.", pause=0),
])

HDIALYSE5 = Story("hospital", [
    Beat("Færdig for i dag!", pause=1.0,
         show=[Prop("sygep", "sygep", 270, 460), Prop("kiro", "kiro", 480, 460),
               Prop("enhjoerning", "enhjoerning", 725, 610)]),
    Beat("Godt klaret, Kiro! Du var så tålmodig i dag.", who="sygep"),
    Beat("Tryk på os, så fortæller vi dig lidt mere.", who="kiro", pause=0),
])

UNICORN_LINE = "Jeg er Kiros enhjørning. Jeg holder Kiro selskab."

SCENES = [
    Scene("hdialyse3", "film_haemo3_2", 923, "På dialyse", "hospital", [], a=[
        Spot("h_dialyse", "dialysemaskine", "Dialysemaskinen",
             "Maskinen renser blodet. Det tager et par timer.", at=H3_MACHINE),
        Spot("cvk", "cvk", "CVK",
             "Et CVK er et lille rør. Gennem det løber blodet til maskinen.", at=(280, 240)),
        Spot("tyggegummi", "tyggegummi", "Tyggegummi",
             "Tyggegummi hjælper mod tørst, når man ikke må drikke så meget.", at=(560, 640)),
    ], e=[
        Spot("unicorn", "enhjoerning", "Enhjørningen", UNICORN_LINE, at=(790, 610)),
    ], story=HDIALYSE3),
    Scene("hdialyse4", "film_haemo3_1", 476, "Kiro i sengen", "hospital", [], e=[
        Spot("kiros", "kiro_seng", "Kiro", "Jeg ser tegnefilm, mens maskinen renser mit blod.",
             at=H4_BED),
        # No inner lyd: this one goes on sounding whatever else is tapped.
        Spot("unicorn", "enhjoerning", "Enhjørningen", "Ihh! Jeg passer på dig, Kiro.",
             inner_lyd=False, at=(720, 540)),
    ], story=HDIALYSE4),
    Scene("hdialyse5", "film_haemo3_1", 291, "Sygeplejersken", "hospital", [], a=[
        Spot("sygep", "sygep", "Sygeplejersken", "Jeg sørger for, at alt går godt med maskinen.",
             at=(270, 460)),
        Spot("kiro", "kiro", "Kiro", "Nu er jeg færdig for i dag!", at=(480, 460)),
    ], e=[
        Spot("unicorn", "enhjoerning", "Enhjørningen", "Godt klaret, Kiro!", at=(725, 610)),
    ], story=HDIALYSE5),
]

FILMS = [
    Film("hdialyse1", "Hvad er hæmodialyse?", "hospital", "film_haemo1_1", 900, "lyd_37", 880,
         865, [], story=HDIALYSE1),
    Film("hdialyse2", "Kiro kommer på dialyse", "hospital", "film_haemo2_1", 480, "lyd_79", 470,
         455, [], story=HDIALYSE2),
]
