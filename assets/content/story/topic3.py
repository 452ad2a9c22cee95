"""Peritoneal dialysis: the film of what it is, fluid in the belly, the night machine."""

from __future__ import annotations

from .. import art_ui, layout, motions, staging
from ..art_body import bag, belly_fluid, fluid, stand
from ..art_things import thing
from ..common import hit_button, place_glow
from ..reel import key
from ..storyboard import Actor as A, Beat as B, Scene, Spot

CLEAR, USED, TUBE = "#74c0fc", "#ffe066", "#e7f5ff"
FRESH = (TUBE, CLEAR, 60, 10)  # the fresh fluid's tube and what runs in it
SPENT = (TUBE, USED, 60, 10)


def bag_actors(pid: str, x: float, fill: int, shown: bool = False) -> list:
    """A bag of fresh fluid on a stand, whose fluid runs out while beat `fill` is said."""
    level = motions.changing(f"{pid}_pose", fluid(96, 122, CLEAR, "bag_fluid"),
                             lambda c: [(c.start(fill), 1.0), (c.end(fill) + 24, 0.06)])
    return [A(f"{pid}_stativ", pic=stand(), x=x, depth=10, shown=shown, is_="stativ"),
            A(f"{pid}_pose", pic=bag(), on=f"{pid}_stativ.hook", shown=shown, is_="pose"),
            A(f"{pid}_vaeske", on=f"{pid}_pose.bottom", motion=level, shown=shown,
              is_="pose")]


def drain_actors(pid: str, x: float, drain: int) -> list:
    """An empty bag on the floor, which fills with the used fluid while beat `drain` is said."""
    level = motions.changing(f"{pid}_ud", fluid(68, 86, USED, "drain_fluid"),
                             lambda c: [(c.start(drain), 0.04), (c.end(drain) + 24, 1.0)])
    return [A(f"{pid}_tom", pic=bag("#fffbe6"), x=x, depth=150, s=0.7, shown=False,
              is_="tom_pose"),
            A(f"{pid}_brugt", on=f"{pid}_tom.bottom", motion=level, shown=False,
              is_="tom_pose")]


def belly(pid: str, who: str, fill: int, drain: int) -> A:
    """The fluid in the belly: it grows while the bag empties and shrinks while it drains."""
    grow = motions.changing(pid, belly_fluid(), lambda c: [
        (c.start(fill), 0.05), (c.end(fill) + 24, 1.0), (c.start(drain), 1.0),
        (c.end(drain) + 24, 0.05)])
    return A(pid, on=f"{who}.belly", motion=grow, shown=False, is_="vaeske_i_maven")


def tube(name: str, start: tuple, end: tuple, what: tuple, sag: float = 60) -> A:
    return A(name, ends=(start, end, sag), tube=what, shown=False, is_="slange")


# p_dialyse1: Fimme at home, the bag on its stand beside her, the empty bag on the floor.
PDIALYSE1 = Scene("p_dialyse1", "film_p_dialyse1_1", 526, "Hvad er posedialyse?", "stue", [
    A("fimme", "fimme", x=330),
    *bag_actors("p1", 560, 4),
    tube("ind", ("p1_pose", "outlet"), ("fimme", "belly"), FRESH),
    belly("mave", "fimme", 4, 6),
    *drain_actors("p1", 470, 6),
    tube("ud", ("fimme", "belly"), ("p1_tom", "hang"), SPENT, 30),
], [
    B("pello", "Her er Fimme.", about=("fimme",), pause=0.3),
    B("fimme", "Hej! Jeg får posedialyse.",
      [("show", "p1_stativ"), ("show", "p1_pose"), ("show", "p1_vaeske")], about=("pose",)),
    B("pello", "Fimme har et blødt rør i maven.", [("show", "ind")], about=("slange", "fimme")),
    B(None, None, [("show", "mave")], sfx="vand"),
    B("pello", "Gennem røret løber væske ind i maven.", about=("slange", "vaeske_i_maven"),
      moving=("slange",)),
    B("pello", "Væsken trækker affald og vand ud af blodet.", about=("vaeske_i_maven",)),
    B("pello", "Så løber væsken ud igen.",
      [("hide", "ind"), ("show", "p1_tom"), ("show", "p1_brugt"), ("show", "ud")],
      about=("slange", "tom_pose"), moving=("slange",)),
], guide="pello", defer=True, film_frames=540, children={520: 10})

# p_dialyse2: the same at home with mother, the whole way round.
PDIALYSE2 = Scene("p_dialyse2", "film_p_dialyse_i_maven_1", 992, "Væske i maven", "stue", [
    A("fimme", "fimme", x=330),
    A("mor", "mor", x=785, shown=False),
    *bag_actors("p2", 560, 6),
    tube("ind", ("p2_pose", "outlet"), ("fimme", "belly"), FRESH),
    belly("mave", "fimme", 6, 10),
    *drain_actors("p2", 470, 10),
    tube("ud", ("fimme", "belly"), ("p2_tom", "hang"), SPENT, 30),
], [
    B("pello", "Fimme er hjemme.", about=("fimme",), pause=1.0),
    B("fimme", "Nu skal jeg have ny væske."),
    B("pello", "Mor hænger en pose op.",
      [("in", "mor", 200), ("show", "p2_stativ"), ("show", "p2_pose"), ("show", "p2_vaeske")],
      about=("mor", "pose"), moving=("mor",)),
    B("mor", "Først vasker vi hænderne godt.", about=("fimme",)),
    B("pello", "Mor kobler slangen til Fimmes rør.", [("show", "ind")],
      about=("slange", "fimme")),
    B(None, None, [("show", "mave")], sfx="vand"),
    B("pello", "Væsken løber ind i maven.", about=("slange", "vaeske_i_maven"),
      moving=("slange",)),
    B("fimme", "Det kilder lidt i maven."),
    B("pello", "Væsken bliver i maven i nogle timer.", [("hide", "ind")],
      about=("vaeske_i_maven",)),
    B("pello", "Så løber den brugte væske ud i en tom pose.",
      [("show", "p2_tom"), ("show", "p2_brugt"), ("show", "ud")], about=("slange", "tom_pose"),
      moving=("slange",)),
    B(None, None, sfx="vand"),
    B("fimme", "Så er jeg klar til at lege igen!"),
    B("pello", "Tryk på Fimme, så fortæller hun mere.", pause=0),
], guide="pello", defer=True, e=[
    Spot("fimme", None, "Fimme",
         "Væsken løber ind i maven og ud igen. Det mærker jeg næsten ikke."),
], lyd_frames=992, children={48: 2})

# p_dialyse3: night; Fimme in bed, the night machine beside it, a lamp on the bedside table.
# The lamp's place follows from the table's top (its clip, on the set-up frame, stands there).
NIGHT = {"fimme": (390, 467), "lamp": (625, 434), "switch": (175, 230)}


def _night_machine(m, speech, film, frames, scene) -> None:
    """The lamp switch and the snoring toggle of the night-machine scene."""
    fx, fy = NIGHT["fimme"]
    lx, ly = NIGHT["lamp"]
    sx, sy = NIGHT["switch"]
    bed = staging.picture("fimme_sover")
    place_glow(film, m, "fimme_glow", frames, fx, fy, 380)
    sleeper = m.clip("fimme_sover", 1)
    sleeper.place(bed)
    film.place(sleeper, name="fimme", frames=frames, x=fx, y=fy)

    # The lamp waits lit on frame 1, dims on 2..12 and waits dark, lights on 13..24 and
    # goes back to frame 1: every switch plays it on from where it stands.
    lamp = m.clip("lampe_klip", 24)
    lamp.place(thing("lampe_sluk"))
    lamp.place(thing("lampe"), keys=[key(1, a=1.0, tween=True), key(12, a=0.0),
                                     key(13, a=0.0, tween=True), key(24, a=1.0)])
    lamp.stop(1).stop(12).goto_stop(24, 1)
    click = m.sound(f"{m.name}_effekt_klik_lyd", speech.effect("klik"))
    lamp.sound(2, click).sound(13, click)
    film.place(lamp, name="lampe_klip", frames=frames, x=lx, y=ly)

    night = m.clip("sluk", 1)
    night.place(art_ui.full_rect("night", "#0b0c2a", 0.55), taps=False)
    film.place(night, name="sluk", frames=frames, visible=False, taps=False)
    place_glow(film, m, "lampe_glow", frames, sx, sy, 190)

    for i, (letters, noise, frames_per_loop) in enumerate(
            (("zzZ", "snork", 48), ("ZZZ", "snork_hoej", 40)), start=1):
        snore = m.clip(f"fimme{i}", frames_per_loop)
        snd = speech.effect(noise)
        snore.sound(2, m.sound(f"{m.name}_snork{i}_lyd", snd))
        snore.place(art_ui.snore(letters, f"snore{i}"), frames=(2, frames_per_loop),
                    keys=[key(2, 0, 0, s=0.6, a=0.0, tween=True),
                          key(frames_per_loop // 2, 10, -30, s=1.0, a=1.0, tween=True),
                          key(frames_per_loop, 20, -60, s=1.1, a=0.0)], taps=False)
        snore.stop(1).goto_play(frames_per_loop, 2)
        film.place(snore, name=f"fimme{i}", frames=frames, x=fx - 40, y=fy - 150,
                   visible=i == 1, taps=False)

    snore_hit = hit_button(m, bed.bounds[2], bed.bounds[3])
    film.place(snore_hit, name="fimme_knap1", frames=frames, x=fx, y=fy)
    film.place(snore_hit, name="fimme_knap2", frames=frames, x=fx, y=fy, visible=False)

    on_look = art_ui.pill_button("switch_on", "Tænd", "#ffd166", min_w=150)
    off_look = art_ui.pill_button("switch_off", "Sluk", "#adb5bd", min_w=150)
    for name, look, visible in (("knap_on", on_look, False), ("knap_off", off_look, True)):
        w, h = look.bounds[2], look.bounds[3]
        b = m.button(name, (-w / 2, -h / 2, w, h), [look])
        film.place(b, name=name, frames=frames, x=sx, y=sy, visible=visible)


PDIALYSE3 = Scene("p_dialyse3", "film_p_dialyse_natmaskine_2", 884, "Natmaskinen", "nat", [
    A("natbord", "bord", x=NIGHT["lamp"][0], depth=10, s=0.35),
    A("lampe", "lampe", on="natbord", stay=False),
    A("seng", "fimme_seng", x=NIGHT["fimme"][0]),
    A("sover", "fimme_sover", x=NIGHT["fimme"][0], shown=False, stay=False),
    A("dialyse_mask", "natmaskine", x=790, depth=40, s=0.8, shown=False),
    tube("slange", ("dialyse_mask", "port"), ("seng", "belly"), FRESH, 40),
    A("bold", "bold", x=560, depth=160, s=0.8, shown=False),
], [
    B("pello", "Nu er det nat.", about=("fimme",), pause=1.0),
    B("seng", "Godnat! Nu passer maskinen på mig."),
    B("pello", "Ved sengen står natmaskinen.", [("pop", "dialyse_mask")],
      about=("natmaskine",)),
    B("pello", "En slange går fra maskinen til Fimmes mave.", [("show", "slange")],
      about=("slange", "fimme")),
    B(None, None, sfx="maskine"),
    B("pello", "Hele natten skifter maskinen væsken i maven.", about=("natmaskine", "slange"),
      moving=("slange",)),
    B("pello", "Ny væske løber ind, og den brugte løber ud.", about=("slange",),
      moving=("slange",)),
    B("pello", "Fimme sover trygt imens.", [("swap", "seng", "sover")], about=("fimme",)),
    B("pello", "Om morgenen er blodet renset. Så kan Fimme lege.", [("pop", "bold")],
      about=("bold",)),
    B("pello", "Nu ved du, hvad posedialyse er. Tryk på det, der lyser!", pause=0),
], guide="pello", defer=True, e=[
    Spot("bold", None, "Bolden", "Bolden kan Fimme lege med i morgen."),
    Spot("dialyse_mask", None, "Natmaskinen",
         "Natmaskinen skifter væsken i maven, mens Fimme sover."),
], lyd_frames=884, extras=_night_machine, extra_rects=[
    layout.placed(thing("lampe").bounds, *NIGHT["lamp"]),
    layout.placed(staging.picture("fimme_sover").bounds, *NIGHT["fimme"]),
    layout.centred((*NIGHT["switch"], 150, 92)),
    layout.centred((NIGHT["fimme"][0] - 20, NIGHT["fimme"][1] - 200, 220, 190))],
    extra_faces=[staging.mark(staging.picture("fimme_sover"), "face", *NIGHT["fimme"])],
    children={884: 20})

SCENES = [PDIALYSE2, PDIALYSE3]
FILMS = [PDIALYSE1]
