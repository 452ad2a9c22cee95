"""Peritoneal dialysis: the film of what it is, fluid in the belly, the night machine."""

from __future__ import annotations

from .. import art_ui, layout, motions
from ..art_body import bag, belly_fluid, fluid, stand
from ..art_things import lamp_dark, lamp_lit, thing
from ..common import hit_button, place_glow
from ..reel import key
from ..storyboard import Actor as A, Beat as B, Scene, Spot

CLEAR, USED, TUBE = "#74c0fc", "#ffe066", "#e7f5ff"


def bag_actors(pid: str, hook: tuple, fill: int) -> list:
    """A bag of fresh fluid on a stand, whose fluid runs out while beat `fill` is said."""
    hx, hy = hook
    bx, by = hx, hy + 75  # the bag's middle
    level = motions.changing(f"{pid}_pose", fluid(96, 122, CLEAR, "bag_fluid"),
                             lambda c: [(c.start(fill), 1.0), (c.end(fill) + 24, 0.06)])
    return [A(f"{pid}_stativ", pic=stand(), at=(hx, hy), shown=False),
            A(f"{pid}_pose", pic=bag(), at=(bx, by), shown=False),
            A(f"{pid}_vaeske", at=(bx, by + 68), motion=level, shown=False)]


def drain_actors(pid: str, at: tuple, drain: int) -> list:
    x, y = at
    level = motions.changing(f"{pid}_ud", fluid(68, 86, USED, "drain_fluid"),
                             lambda c: [(c.start(drain), 0.04), (c.end(drain) + 24, 1.0)])
    return [A(f"{pid}_tom", pic=bag("#fffbe6"), at=(x, y), s=0.7, shown=False),
            A(f"{pid}_brugt", at=(x, y + 48), motion=level, shown=False)]


def belly(pid: str, at: tuple, fill: int, drain: int) -> A:
    """The fluid in the belly: it grows while the bag empties and shrinks while it drains."""
    grow = motions.changing(pid, belly_fluid(), lambda c: [
        (c.start(fill), 0.05), (c.end(fill) + 24, 1.0), (c.start(drain), 1.0),
        (c.end(drain) + 24, 0.05)])
    return A(pid, at=at, motion=grow, shown=False)


def tube(name: str, points: list, colour: str) -> A:
    return A(name, motion=motions.pipes(name, [(points, TUBE, colour, 60)]), shown=False)


# p_dialyse1: Fimme on the left, the bag on its stand beside her.
P1_FIMME, P1_HOOK, P1_DRAIN = (300, 470), (600, 215), (470, 655)
P1_BELLY = (P1_FIMME[0], P1_FIMME[1] + 50)
P1_SHOW_BAG = [("show", "p1_stativ"), ("show", "p1_pose"), ("show", "p1_vaeske")]

PDIALYSE1 = Scene("p_dialyse1", "film_p_dialyse1_1", 526, "Hvad er posedialyse?", "stue", [
    A("fimme", "fimme", at=P1_FIMME),
    *bag_actors("p1", P1_HOOK, 4),
    tube("ind", [(P1_HOOK[0], P1_HOOK[1] + 150), (470, 430), P1_BELLY], CLEAR),
    belly("mave", P1_BELLY, 4, 6),
    *drain_actors("p1", P1_DRAIN, 6),
    tube("ud", [P1_BELLY, (400, 600), (P1_DRAIN[0], P1_DRAIN[1] - 50)], USED),
], [
    B(None, "Her er Fimme."),
    B("fimme", "Hej! Jeg får posedialyse.", P1_SHOW_BAG),
    B(None, "Fimme har et blødt rør i maven.", [("show", "ind")]),
    B(None, None, [("show", "mave")], sfx="vand"),
    B(None, "Gennem røret løber væske ind i maven."),
    B(None, "Væsken trækker affald og vand ud af blodet."),
    B(None, "Så løber væsken ud igen.",
      [("hide", "ind"), ("show", "p1_tom"), ("show", "p1_brugt"), ("show", "ud")]),
], film_frames=540, children={520: 10}, strict=False)

# p_dialyse2: the same at home with mother, the whole way round.
P2_FIMME, P2_HOOK, P2_DRAIN = (300, 470), (600, 215), (470, 655)
P2_BELLY = (P2_FIMME[0], P2_FIMME[1] + 50)

PDIALYSE2 = Scene("p_dialyse2", "film_p_dialyse_i_maven_1", 992, "Væske i maven", "stue", [
    A("fimme", "fimme", at=P2_FIMME),
    A("mor", "mor", at=(785, 600), shown=False),
    *bag_actors("p2", P2_HOOK, 6),
    tube("ind", [(P2_HOOK[0], P2_HOOK[1] + 150), (470, 430), P2_BELLY], CLEAR),
    belly("mave", P2_BELLY, 6, 11),
    *drain_actors("p2", P2_DRAIN, 11),
    tube("ud", [P2_BELLY, (400, 600), (P2_DRAIN[0], P2_DRAIN[1] - 50)], USED),
], [
    B(None, "Fimme er hjemme.", pause=1.0),
    B("fimme", "Nu skal jeg have ny væske."),
    B(None, "Mor hænger en pose op.",
      [("pop", "mor"), ("show", "p2_stativ"), ("show", "p2_pose"), ("show", "p2_vaeske")]),
    B("mor", "Først vasker vi hænderne godt."),
    B(None, "Mor kobler slangen til Fimmes rør.", [("show", "ind")]),
    B(None, None, [("show", "mave")], sfx="vand"),
    B(None, "Væsken løber ind i maven."),
    B("fimme", "Det kilder lidt i maven."),
    B(None, "Væsken bliver i maven i nogle timer.", [("hide", "ind")]),
    B(None, "Så løber den brugte væske ud i en tom pose.",
      [("show", "p2_tom"), ("show", "p2_brugt"), ("show", "ud")]),
    B(None, None, sfx="vand"),
    B("fimme", "Så er jeg klar til at lege igen!"),
    B(None, "Tryk på Fimme, så fortæller hun mere.", pause=0),
], e=[
    Spot("fimme", None, "Fimme",
         "Væsken løber ind i maven og ud igen. Det mærker jeg næsten ikke."),
], lyd_frames=992, children={48: 2}, strict=False)

# p_dialyse3: night; Fimme asleep, the night machine by the bed.
NIGHT = {"fimme": (300, 470), "lamp": (560, 400), "switch": (560, 250)}
P3_MACHINE, P3_BALL = (775, 600), (560, 650)
P3_BELLY = (NIGHT["fimme"][0] + 40, NIGHT["fimme"][1] - 10)


def _night_machine(m, speech, film, frames, scene) -> None:
    """The lamp switch and the snoring toggle of the night-machine scene."""
    fx, fy = NIGHT["fimme"]
    lx, ly = NIGHT["lamp"]
    sx, sy = NIGHT["switch"]
    bed = thing("fimme_seng")
    place_glow(film, m, "fimme_glow", frames, fx, fy, 380)
    sleeper = m.clip("fimme_sover", 1)
    sleeper.place(bed)
    film.place(sleeper, name="fimme", frames=frames, x=fx, y=fy)

    # The lamp waits lit on frame 1, dims on 2..12 and waits dark, lights on 13..24 and
    # goes back to frame 1: every switch plays it on from where it stands.
    lamp = m.clip("lampe_klip", 24)
    lamp.place(lamp_dark())
    lamp.place(lamp_lit(), keys=[key(1, a=1.0, tween=True), key(12, a=0.0),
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
    A("seng", "fimme_seng", at=NIGHT["fimme"], stay=False),
    A("lampe", pic=lamp_lit(), at=NIGHT["lamp"], stay=False),
    A("dialyse_mask", "natmaskine", at=P3_MACHINE, shown=False),
    tube("slange", [(P3_MACHINE[0] - 150, P3_MACHINE[1] + 10), (560, 560), P3_BELLY], CLEAR),
    A("bold", "bold", at=P3_BALL, shown=False),
], [
    B(None, "Nu er det nat.", pause=1.0),
    B("seng", "Godnat! Nu passer maskinen på mig."),
    B(None, "Ved sengen står natmaskinen.", [("pop", "dialyse_mask")]),
    B(None, "En slange går fra maskinen til Fimmes mave.", [("show", "slange")]),
    B(None, None, sfx="maskine"),
    B(None, "Hele natten skifter maskinen væsken i maven."),
    B(None, "Ny væske løber ind, og den brugte løber ud."),
    B(None, "Fimme sover trygt imens."),
    B(None, "Om morgenen er blodet renset, og Fimme kan lege.", [("pop", "bold")]),
    B(None, "Tænd og sluk lampen, eller tryk på bolden og maskinen.", pause=0),
], e=[
    Spot("bold", None, "Bolden", "Bolden kan Fimme lege med i morgen."),
    Spot("dialyse_mask", None, "Natmaskinen",
         "Natmaskinen skifter væsken i maven, mens Fimme sover."),
], lyd_frames=884, extras=_night_machine, extra_rects=[
    layout.placed(lamp_lit().bounds, *NIGHT["lamp"]),
    layout.placed(thing("fimme_seng").bounds, *NIGHT["fimme"]),
    layout.centred((*NIGHT["switch"], 150, 92))], children={884: 20}, strict=False)

SCENES = [PDIALYSE2, PDIALYSE3]
FILMS = [PDIALYSE1]
