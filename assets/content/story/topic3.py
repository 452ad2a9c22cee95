"""Peritoneal dialysis: the film of what it is, fluid in the belly, the night machine."""

from __future__ import annotations

from .. import motions
from ..art_body import bag, belly_fluid, fluid, stand
from ..art_things import lamp_lit
from ..film_scenes import Film
from ..hotspot_scenes import NIGHT, Scene, Spot
from ..storyboard import Beat, Prop, Story

CLEAR, USED, TUBE = "#74c0fc", "#ffe066", "#e7f5ff"


def bag_props(pid: str, hook: tuple, fill: int, drain: int | None = None) -> list:
    """A bag of fresh fluid on a stand, whose fluid runs out while beat `fill` is said; with
    `drain`, an empty bag on the floor too, which fills while beat `drain` is said."""
    hx, hy = hook
    bx, by = hx, hy + 75  # the bag's middle
    level = motions.changing(f"{pid}_pose", fluid(96, 122, CLEAR, "bag_fluid"),
                             lambda c: [(c.start(fill), 1.0), (c.end(fill) + 24, 0.06)])
    props = [Prop(f"{pid}_stativ", pic=stand(), x=hx, y=hy, enter="fade", keep=True),
             Prop(f"{pid}_pose", pic=bag(), x=bx, y=by, enter="fade", keep=True),
             Prop(f"{pid}_vaeske", x=bx, y=by + 68, enter="none", motion=level, keep=True)]
    return props


def drain_props(pid: str, at: tuple, drain: int) -> list:
    x, y = at
    level = motions.changing(f"{pid}_ud", fluid(68, 86, USED, "drain_fluid"),
                             lambda c: [(c.start(drain), 0.04), (c.end(drain) + 24, 1.0)])
    return [Prop(f"{pid}_tom", pic=bag("#fffbe6"), x=x, y=y, s=0.7, enter="fade", keep=True),
            Prop(f"{pid}_brugt", x=x, y=y + 48, enter="none", motion=level, keep=True)]


def belly(pid: str, at: tuple, fill: int, drain: int) -> Prop:
    """The fluid in the belly: it grows while the bag empties and shrinks while it drains."""
    grow = motions.changing(pid, belly_fluid(), lambda c: [
        (c.start(fill), 0.05), (c.end(fill) + 24, 1.0), (c.start(drain), 1.0),
        (c.end(drain) + 24, 0.05)])
    return Prop(pid, x=at[0], y=at[1], enter="none", motion=grow, keep=True)


def tube(name: str, points: list, colour: str) -> Prop:
    return Prop(name, x=0, y=0, enter="fade", keep=True,
                motion=motions.pipes(name, [(points, TUBE, colour, 60)]))


# p_dialyse1: Fimme on the left, the bag on its stand beside her.
P1_FIMME, P1_HOOK, P1_DRAIN = (300, 470), (600, 215), (470, 655)
P1_BELLY = (P1_FIMME[0], P1_FIMME[1] + 50)

PDIALYSE1 = Story("stue", [
    Beat("Her er Fimme.", show=[Prop("fimme", "fimme", *P1_FIMME)]),
    Beat("Hej! Jeg får posedialyse.", who="fimme", show=bag_props("p1", P1_HOOK, 4)),
    Beat("Fimme har et blødt rør i maven.",
         show=[tube("ind", [(P1_HOOK[0], P1_HOOK[1] + 150), (470, 430), P1_BELLY], CLEAR)]),
    Beat(sfx="vand", show=[belly("mave", P1_BELLY, 4, 6)]),
    Beat("Gennem røret løber væske ind i maven."),
    Beat("Væsken trækker affald og vand ud af blodet."),
    Beat("Så løber væsken ud igen.", hide=["ind"],
         show=drain_props("p1", P1_DRAIN, 6)
         + [tube("ud", [P1_BELLY, (400, 600), (P1_DRAIN[0], P1_DRAIN[1] - 50)], USED)]),
])

# p_dialyse2: the same at home with mother, the whole way round.
P2_FIMME, P2_HOOK, P2_DRAIN = (300, 470), (600, 215), (470, 655)
P2_BELLY = (P2_FIMME[0], P2_FIMME[1] + 50)

PDIALYSE2 = Story("stue", [
    Beat("Fimme er hjemme.", pause=1.0, show=[Prop("fimme", "fimme", *P2_FIMME)]),
    Beat("Nu skal jeg have ny væske.", who="fimme"),
    Beat("Mor hænger en pose op.",
         show=[Prop("mor", "mor", 820, 600)] + bag_props("p2", P2_HOOK, 6)),
    Beat("Først vasker vi hænderne godt.", who="mor"),
    Beat("Mor kobler slangen til Fimmes rør.",
         show=[tube("ind", [(P2_HOOK[0], P2_HOOK[1] + 150), (470, 430), P2_BELLY], CLEAR)]),
    Beat(sfx="vand", show=[belly("mave", P2_BELLY, 6, 11)]),
    Beat("Væsken løber ind i maven."),
    Beat("Det kilder lidt i maven.", who="fimme"),
    Beat("Væsken bliver i maven i nogle timer.", hide=["ind"]),
    Beat("Så løber den brugte væske ud i en tom pose.",
         show=drain_props("p2", P2_DRAIN, 11)
         + [tube("ud", [P2_BELLY, (400, 600), (P2_DRAIN[0], P2_DRAIN[1] - 50)], USED)]),
    Beat(sfx="vand"),
    Beat("Så er jeg klar til at lege igen!", who="fimme"),
    Beat("Tryk på Fimme, så fortæller hun mere.", pause=0),
])

# p_dialyse3: night; Fimme asleep, the night machine by the bed.
P3_MACHINE, P3_BALL = (775, 600), (560, 650)
P3_BELLY = (NIGHT["fimme"][0] + 40, NIGHT["fimme"][1] - 10)

PDIALYSE3 = Story("nat", [
    Beat("Nu er det nat.", pause=1.0,
         show=[Prop("seng", "fimme_seng", *NIGHT["fimme"], bob=False),
               Prop("lampe", pic=lamp_lit(), x=NIGHT["lamp"][0], y=NIGHT["lamp"][1])]),
    Beat("Godnat! Nu passer maskinen på mig.", who="fimme"),
    Beat("Ved sengen står natmaskinen.",
         show=[Prop("maskine", "natmaskine", *P3_MACHINE)]),
    Beat("En slange går fra maskinen til Fimmes mave.",
         show=[tube("slange", [(P3_MACHINE[0] - 150, P3_MACHINE[1] + 10), (560, 560),
                               P3_BELLY], CLEAR)]),
    Beat(sfx="maskine"),
    Beat("Hele natten skifter maskinen væsken i maven."),
    Beat("Ny væske løber ind, og den brugte løber ud."),
    Beat("Fimme sover trygt imens."),
    Beat("Om morgenen er blodet renset, og Fimme kan lege.",
         show=[Prop("bold", "bold", *P3_BALL)]),
    Beat("Tænd og sluk lampen, eller tryk på bolden og maskinen.", pause=0),
])

SCENES = [
    Scene("p_dialyse2", "film_p_dialyse_i_maven_1", 992, "Væske i maven", "stue", [], e=[
        Spot("fimme", "fimme", "Fimme",
             "Væsken løber ind i maven og ud igen. Det mærker jeg næsten ikke.", at=P2_FIMME),
    ], story=PDIALYSE2),
    Scene("p_dialyse3", "film_p_dialyse_natmaskine_2", 884, "Natmaskinen", "nat", [], e=[
        Spot("bold", "bold", "Bolden", "Bolden kan Fimme lege med i morgen.", at=P3_BALL),
        Spot("dialyse_mask", "natmaskine", "Natmaskinen",
             "Natmaskinen skifter væsken i maven, mens Fimme sover.", at=P3_MACHINE),
    ], story=PDIALYSE3),
]

FILMS = [
    Film("p_dialyse1", "Hvad er posedialyse?", "stue", "film_p_dialyse1_1", 540, None, None, 526,
         [], story=PDIALYSE1),
]
