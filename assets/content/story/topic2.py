"""Haemodialysis: the films of what it is and of coming for it, then the dialysis unit."""

from __future__ import annotations

from .. import motions
from ..storyboard import Actor as A, Beat as B, Scene, Spot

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

HDIALYSE1 = Scene("hdialyse1", "film_haemo1_1", 865, "Hvad er hæmodialyse?", "hospital", [
    A("kiro", "kiro", at=H1_KIRO),
    A("nyrer", "nyrer", at=(640, 340), shown=False),
    A("maskine", "dialysemaskine", at=H1_MACHINE, shown=False),
    A("slanger", motion=blood_lines("h1", (H1_KIRO[0] + 10, H1_KIRO[1] + 25),
                                    (H1_MACHINE[0] - 110, H1_MACHINE[1])), shown=False),
], [
    B(None, "Her er Kiro.", pause=1.0),
    B("kiro", "Hej! Mine nyrer er syge."),
    B(None, "Syge nyrer kan ikke rense blodet godt nok.", [("pop", "nyrer")]),
    B(None, "Så bliver der affald og vand i kroppen."),
    B(None, "Derfor får Kiro hjælp af en maskine.", [("hide", "nyrer"), ("pop", "maskine")]),
    B(None, "Det hedder hæmodialyse."),
    B(None, None, [("show", "slanger")], sfx="maskine"),
    B(None, "Blodet løber ud i maskinen."),
    B(None, "Maskinen renser blodet."),
    B(None, "Så løber det rene blod tilbage i kroppen."),
    B("kiro", "Det gør ikke ondt. Jeg kan lege imens!", pause=0),
], film_frames=900, lyd_cls="lyd_37", lyd_frames=880, strict=False)

# hdialyse2: Kiro walks in, the nurse waits by the machine.
H2_KIRO, H2_MACHINE = (300, 600), (740, 330)

HDIALYSE2 = Scene("hdialyse2", "film_haemo2_1", 455, "Kiro kommer på dialyse", "hospital", [
    A("kiro", "kiro", at=H2_KIRO),
    A("maskine", "dialysemaskine", at=H2_MACHINE),
    A("sygep", "sygep", at=(540, 600), shown=False),
    A("slanger", motion=blood_lines("h2", (H2_KIRO[0] + 10, H2_KIRO[1] + 25),
                                    (H2_MACHINE[0] - 110, H2_MACHINE[1])), shown=False),
], [
    B(None, "Kiro kommer på dialyse tre gange om ugen.", [("in", "kiro", 500)]),
    B("sygep", "Hej Kiro! Velkommen igen.", [("pop", "sygep")]),
    B(None, "Sygeplejersken kobler Kiro til maskinen.", [("show", "slanger")]),
    B("kiro", "Imens kan jeg hvile mig."),
    B("kiro", "Og jeg kan læse en god bog.", pause=0),
], film_frames=480, lyd_cls="lyd_79", lyd_frames=470, strict=False)

# hdialyse3 and 4: Kiro in bed, joined to the machine by the blood lines.
H3_BED, H3_MACHINE = (330, 480), (740, 310)
H3_CHEST = (H3_BED[0] - 65, H3_BED[1] - 30)

UNICORN_LINE = "Jeg er Kiros enhjørning. Jeg holder Kiro selskab."

HDIALYSE3 = Scene("hdialyse3", "film_haemo3_2", 923, "På dialyse", "hospital", [
    A("h_dialyse", "dialysemaskine", at=H3_MACHINE),
    A("seng", "kiro_seng", at=H3_BED, shown=False),
    A("sygep", "sygep", at=(560, 600), shown=False),
    A("cvk", "cvk", at=(280, 240), shown=False),
    A("slanger", motion=blood_lines("h3", H3_CHEST, (H3_MACHINE[0] - 110, H3_MACHINE[1])),
      shown=False),
    A("tyggegummi", "tyggegummi", at=(560, 640), shown=False),
    A("unicorn", "enhjoerning", at=(790, 610), shown=False),
], [
    B(None, "Se, her er dialyseafsnittet."),
    B(None, "Kiro ligger i en god seng ved maskinen.", [("pop", "seng")]),
    B("seng", "Hej! Nu skal mit blod gøres rent."),
    B(None, "Sygeplejersken kobler Kiro til maskinen.", [("pop", "sygep")]),
    B(None, "Det sker gennem et rør på brystet.", [("pop", "cvk")]),
    B(None, None, [("show", "slanger")], sfx="maskine"),
    B(None, "Blodet løber gennem slangen ud til maskinen."),
    B(None, "Maskinen renser blodet."),
    B(None, "Det rene blod løber tilbage til Kiro."),
    B("sygep", "Det tager et par timer. Du må gerne hvile dig."),
    B("seng", "Tryk på de ting, der lyser!", [("pop", "tyggegummi"), ("pop", "unicorn")],
      pause=0),
], a=[
    Spot("h_dialyse", None, "Dialysemaskinen", "Maskinen renser blodet. Det tager et par timer."),
    Spot("cvk", None, "CVK", "Et CVK er et lille rør. Gennem det løber blodet til maskinen."),
    Spot("tyggegummi", None, "Tyggegummi",
         "Tyggegummi hjælper mod tørst, når man ikke må drikke så meget."),
], e=[
    Spot("unicorn", None, "Enhjørningen", UNICORN_LINE),
], lyd_frames=923, children={21: 3, 48: 3}, strict=False)

H4_BED, H4_MACHINE = (360, 480), (560, 300)

HDIALYSE4 = Scene("hdialyse4", "film_haemo3_1", 476, "Kiro i sengen", "hospital", [
    A("maskine", "dialysemaskine", at=H4_MACHINE, s=0.8),
    A("tv", "tv", at=(790, 250), s=0.8),
    A("kiros", "kiro_seng", at=H4_BED),
    A("slanger", motion=blood_lines("h4", (H4_BED[0] - 65, H4_BED[1] - 30),
                                    (H4_MACHINE[0] - 92, H4_MACHINE[1] + 20), 40), shown=False),
    A("unicorn", "enhjoerning", at=(720, 540), shown=False),
], [
    B(None, "Maskinen arbejder, og Kiro ligger i sengen."),
    B(None, "Blodet løber ud og ind gennem slangerne.", [("show", "slanger")]),
    B("kiros", "Jeg ser tegnefilm, mens jeg venter!"),
    B("unicorn", "Og jeg holder dig med selskab.", [("pop", "unicorn")]),
    B(None, "Tryk på Kiro eller på enhjørningen.", pause=0),
], e=[
    Spot("kiros", None, "Kiro", "Jeg ser tegnefilm, mens maskinen renser mit blod."),
    # No inner lyd: this one goes on sounding whatever else is tapped.
    Spot("unicorn", None, "Enhjørningen", "Ihh! Jeg passer på dig, Kiro.", inner_lyd=False),
], lyd_frames=476, strict=False)

HDIALYSE5 = Scene("hdialyse5", "film_haemo3_1", 291, "Sygeplejersken", "hospital", [
    A("sygep", "sygep", at=(280, 460)),
    A("kiro", "kiro", at=(495, 460)),
    A("unicorn", "enhjoerning", at=(725, 610)),
], [
    B(None, "Færdig for i dag!", pause=1.0),
    B("sygep", "Godt klaret, Kiro! Du var så tålmodig i dag."),
    B("kiro", "Tryk på os, så fortæller vi dig lidt mere.", pause=0),
], a=[
    Spot("sygep", None, "Sygeplejersken", "Jeg sørger for, at alt går godt med maskinen."),
    Spot("kiro", None, "Kiro", "Nu er jeg færdig for i dag!"),
], e=[
    Spot("unicorn", None, "Enhjørningen", "Godt klaret, Kiro!"),
], lyd_frames=291, children={291: 11}, strict=False)

SCENES = [HDIALYSE3, HDIALYSE4, HDIALYSE5]
FILMS = [HDIALYSE1, HDIALYSE2]
