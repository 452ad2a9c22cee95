"""Haemodialysis: the films of what it is and of coming for it, then the dialysis unit."""

from __future__ import annotations

from ..storyboard import Actor as A, Beat as B, Scene, Spot

OUT, BACK = ("#ffc9c9", "#c92a2a", 72, 8), ("#ffc9c9", "#e03131", 72, 8)


def blood_lines(bed: str, machine: str, at: str = "cvk") -> list:
    """The two blood lines between the CVK on a child's chest and the machine: blood out to
    the machine along one, cleaned blood back along the other."""
    return [A("slange_ud", ends=((at, "port_ud"), (machine, "port_ud"), 50), tube=OUT,
              shown=False, is_="slanger"),
            A("slange_ind", ends=((machine, "port_ind"), (at, "port_ind"), 70), tube=BACK,
              shown=False, is_="slanger")]


def cvk(bed: str, shown: bool = False) -> A:
    return A("cvk", "cvk", on=f"{bed}.chest", shown=shown)


# hdialyse1: what haemodialysis is. Kiro in bed, the machine beside it.
HDIALYSE1 = Scene("hdialyse1", "film_haemo1_1", 865, "Hvad er hæmodialyse?", "hospital", [
    A("kiro", "kiro_seng", x=400),
    A("nyrer", "nyrer", on="air", x=690, y=300, shown=False, s=0.8),
    A("maskine", "dialysemaskine", x=700, shown=False),
    cvk("kiro"),
    *blood_lines("kiro", "maskine"),
], [
    B("pello", "Her er Kiro.", about=("kiro",), pause=1.0),
    B("kiro", "Hej! Mine nyrer er syge.", [("pop", "nyrer")], about=("nyrer",)),
    B("pello", "Syge nyrer kan ikke rense blodet godt nok.", about=("nyrer",)),
    B("pello", "Så bliver der affald og vand i kroppen."),
    B("pello", "Derfor får Kiro hjælp af en maskine.", [("hide", "nyrer"), ("pop", "maskine")],
      about=("maskine",)),
    B("pello", "Det hedder hæmodialyse.", [("pop", "cvk")], about=("maskine",)),
    B(None, None, [("show", "slange_ud"), ("show", "slange_ind")], sfx="maskine"),
    B("pello", "Blodet løber ud i maskinen.", about=("slanger", "maskine"),
      moving=("slanger",)),
    B("pello", "Maskinen renser blodet.", about=("maskine",)),
    B("pello", "Så løber det rene blod tilbage i kroppen.", about=("slanger", "kiro"),
      moving=("slanger",)),
    B("kiro", "Det gør ikke ondt. Jeg kan lege imens!", pause=0),
], guide="pello", defer=True, film_frames=900, lyd_cls="lyd_37", lyd_frames=880)

# hdialyse2: Kiro comes in, the nurse waits by the machine, the bed is ready.
HDIALYSE2 = Scene("hdialyse2", "film_haemo2_1", 455, "Kiro kommer på dialyse", "hospital", [
    A("seng", "seng", x=400, depth=10),
    A("kiro_gaar", "kiro", x=300, is_="kiro"),
    A("kiro", "kiro_seng", x=400, shown=False),
    A("maskine", "dialysemaskine", x=690),
    A("sygep", "sygep", x=780, depth=50, shown=False),
    cvk("kiro"),
    *blood_lines("kiro", "maskine"),
    A("bog", "bog", held="kiro", s=0.6, shown=False),
], [
    B("pello", "Kiro kommer på dialyse tre gange om ugen.", [("in", "kiro_gaar", 240)],
      about=("kiro",), moving=("kiro",)),
    B("sygep", "Hej Kiro! Velkommen igen.", [("in", "sygep", 200)], about=("kiro",),
      moving=("sygep",)),
    B("pello", "Sygeplejersken kobler Kiro til maskinen.",
      [("swap", "kiro_gaar", "kiro"), ("hide", "seng"), ("show", "cvk"), ("show", "slange_ud"),
       ("show", "slange_ind")], about=("sygep", "slanger", "maskine")),
    B("kiro", "Imens kan jeg hvile mig."),
    B("kiro", "Og jeg kan læse en god bog.", [("pop", "bog")], about=("bog",), pause=0),
], guide="pello", defer=True, film_frames=480, lyd_cls="lyd_79", lyd_frames=470)

UNICORN_LINE = "Jeg er Kiros enhjørning. Jeg holder Kiro selskab."

# hdialyse3 and 4: Kiro in bed, joined to the machine by the blood lines.
HDIALYSE3 = Scene("hdialyse3", "film_haemo3_2", 923, "På dialyse", "hospital", [
    A("h_dialyse", "dialysemaskine", x=660),
    A("seng", "kiro_seng", x=400, depth=30, shown=False),
    cvk("seng"),
    *blood_lines("seng", "h_dialyse"),
    A("sygep", "sygep", x=780, depth=40, shown=False),
    A("unicorn", "enhjoerning", x=262, depth=135, s=0.8, shown=False),
    A("bakke", "bakke", x=480, depth=190, s=0.7, shown=False),
    A("tyggegummi", "tyggegummi", on="bakke", s=0.55, shown=False),
], [
    B("pello", "Se, her er dialyseafsnittet.", about=("h_dialyse",)),
    B("pello", "Kiro ligger i en god seng ved maskinen.", [("pop", "seng")],
      about=("kiro", "h_dialyse")),
    B("seng", "Hej! Nu skal mit blod gøres rent."),
    B("pello", "Sygeplejersken kobler Kiro til maskinen.", [("in", "sygep", 120)],
      about=("sygep",), moving=("sygep",)),
    B("pello", "Det sker gennem et rør på brystet.", [("pop", "cvk")], about=("cvk", "kiro")),
    B(None, None, [("show", "slange_ud"), ("show", "slange_ind")], sfx="maskine"),
    B("sygep", "Det tager et par timer. Du må gerne hvile dig.", about=("kiro",)),
    B("pello", "Blodet løber ud i maskinen.", [("hide", "sygep")],
      about=("slanger", "h_dialyse"), moving=("slanger",)),
    B("pello", "Maskinen renser blodet.", about=("h_dialyse",)),
    B("pello", "Det rene blod løber tilbage til Kiro.", about=("slanger", "kiro"),
      moving=("slanger",)),
    B("pello", "Tryk på de ting, der lyser!",
      [("pop", "bakke"), ("pop", "tyggegummi"), ("pop", "unicorn")], pause=0),
], guide="pello", defer=True, a=[
    Spot("h_dialyse", None, "Dialysemaskinen", "Maskinen renser blodet. Det tager et par timer."),
    Spot("cvk", None, "CVK", "Et CVK er et lille rør. Gennem det løber blodet til maskinen.",
         who="seng"),
    Spot("tyggegummi", None, "Tyggegummi",
         "Tyggegummi hjælper mod tørst, når man ikke må drikke så meget."),
], e=[
    Spot("unicorn", None, "Enhjørningen", UNICORN_LINE),
], lyd_frames=923, children={21: 3, 48: 3})

HDIALYSE4 = Scene("hdialyse4", "film_haemo3_1", 476, "Kiro i sengen", "hospital", [
    A("maskine", "dialysemaskine", x=690, s=0.9),
    A("tv", "tv", on="wall", x=820, y=225, s=0.8),
    A("kiros", "kiro_seng", x=410),
    cvk("kiros", shown=True),
    *blood_lines("kiros", "maskine"),
    A("unicorn", "enhjoerning", x=850, depth=130, s=0.8, shown=False),
], [
    B("pello", "Maskinen arbejder, og Kiro ligger i sengen.", about=("maskine", "kiro")),
    B("pello", "Blodet løber ud og ind gennem slangerne.",
      [("show", "slange_ud"), ("show", "slange_ind")], about=("slanger",),
      moving=("slanger",)),
    B("kiros", "Jeg ser tegnefilm, mens jeg venter!", about=("tv",)),
    B("unicorn", "Og jeg holder dig med selskab.", [("pop", "unicorn")], about=("kiro",)),
    B("pello", "Tryk på Kiro eller på enhjørningen.", pause=0),
], guide="pello", defer=True, e=[
    Spot("kiros", None, "Kiro", "Jeg ser tegnefilm, mens maskinen renser mit blod."),
    # No inner lyd: this one goes on sounding whatever else is tapped.
    Spot("unicorn", None, "Enhjørningen", "Ihh! Jeg passer på dig, Kiro.", inner_lyd=False),
], lyd_frames=476)

# hdialyse5: done for today: the lines off, the bed empty, Kiro up and ready to go home. The
# story of the topic closes here.
HDIALYSE5 = Scene("hdialyse5", "film_haemo3_1", 291, "Sygeplejersken", "hospital", [
    A("maskine", "dialysemaskine", x=776, s=0.9),
    A("seng", "seng", x=515, depth=10, s=0.9),  # both ends in sight: an empty bed, not a plank
    A("sygep", "sygep", x=265, depth=10),
    A("kiro", "kiro_glad", x=515, is_="kiro"),
    A("unicorn", "enhjoerning", x=800, depth=130, s=0.8),
], [
    B("pello", "Færdig for i dag!", about=("kiro",), pause=1.0),
    B("sygep", "Godt klaret, Kiro! Du var så tålmodig i dag.", about=("kiro",)),
    B("pello", "Nu ved du, hvad hæmodialyse er. Tryk på os!", pause=0),
], guide="pello", defer=True, a=[
    Spot("sygep", None, "Sygeplejersken", "Jeg sørger for, at alt går godt med maskinen."),
    Spot("kiro", None, "Kiro", "Nu er jeg færdig for i dag!"),
], e=[
    Spot("unicorn", None, "Enhjørningen", "Godt klaret, Kiro!"),
], lyd_frames=291, children={291: 11})

SCENES = [HDIALYSE3, HDIALYSE4, HDIALYSE5]
FILMS = [HDIALYSE1, HDIALYSE2]
