"""The 23 hotspot scenes: an introduction, then a still picture whose items can be tapped.

Each scene is a row of SCENES. Its main clip plays the introduction from frame 1 and, from the
set-up frame on, holds every hotspot: a clip that waits on frame 1 and plays an animation with
the item's own sound, a glow behind it and an invisible button over it. The main clip has no
stop of its own: the scene's code stops it on the set-up frame.
"""

from __future__ import annotations

from dataclasses import dataclass, field

from . import art_ui, speech as cast
from .art_things import globe_back, half_disc, lamp_dark, lamp_lit, thing
from .common import (Narration, finish_root, hit_button, narration_clip, place_glow,
                     require_before, scene_movie, walk_keys, wiggle_keys, appear_keys)
from .reel import Clip, Movie, key
from .speech import Speech


@dataclass
class Spot:
    name: str  # instance name of the hotspot clip
    kind: str  # picture, a key of art_things.THINGS
    label: str
    line: str  # what the hotspot says when tapped
    glow: str | None = None  # instance names where they depart from <name>_glow / _knap
    knap: str | None = None
    inner_lyd: bool = True  # False: the sound sits on the hotspot clip itself
    at: tuple | None = None  # position on the stage; default from the layout
    cls: str | None = None
    frames: int | None = None  # fixed frame count


@dataclass
class Scene:
    scene: str
    cls: str  # class of the main clip
    setup: int  # set-up frame
    subtitle: str
    theme: str
    narration: list
    a: list = field(default_factory=list)
    b: list = field(default_factory=list)
    e: list = field(default_factory=list)
    decor: list = field(default_factory=list)  # (picture kind, x, y) behind the hotspots

    @property
    def spots(self) -> list:
        return self.a + self.b + self.e


UNICORN_LINE = "Jeg er Kiros enhjørning. Jeg holder Kiro selskab."

SCENES = [
    Scene("nyrerne1", "film_hvordan_virker_1_1", 1264, "Nyrerne og blæren", "krop", [
        "Inde i din krop har du to nyrer.",
        "De sidder i ryggen, en på hver side.",
        "Nyrerne renser blodet og laver tis.",
        "Tisset løber ned i blæren.",
        "Tryk på nyrerne eller blæren for at høre mere.",
    ], e=[
        Spot("blaere", "blaere", "Blæren",
             "Blæren er som en lille ballon. Den samler tisset, til du skal på toilettet."),
        Spot("nyrer", "nyrer", "Nyrerne",
             "Nyrerne er som to små filtre. De fjerner affald og vand fra blodet."),
    ]),
    Scene("nyrerne2", "film_hvordan_virker2_1", 870, "Undersøgelser", "hospital", [
        "Når nyrerne ikke virker, som de skal, bliver man undersøgt på hospitalet.",
        "Lægen måler blodtrykket og ser på nyrerne med ultralyd.",
        "Tryk på tingene for at høre mere.",
    ], a=[
        Spot("blodtryk", "blodtryk", "Blodtryk",
             "Blodtrykket måles med en manchet om armen. Den strammer lidt, men gør ikke ondt."),
        Spot("ultra", "ultralyd", "Ultralyd",
             "Med ultralyd kan lægen se nyrerne på en skærm.",
             glow="ultralyd_glow", knap="ultralyd_knap"),
        Spot("urinblaeren2", "blaere", "Blæren",
             "Lægen kan også se, om blæren bliver helt tom, når du tisser.",
             glow="blaere_glow", knap="blaere_knap"),
    ]),
    Scene("nyrerne3", "film_hvordan_virker3_1", 1150, "To slags dialyse", "krop", [
        "Når nyrerne ikke kan rense blodet, kan en maskine hjælpe.",
        "Det hedder dialyse.",
        "Kiro får hæmodialyse, og Fimme får posedialyse.",
        "Tryk på Kiro eller Fimme.",
    ], b=[
        # Their own code shows `kugle`'s halves again on their last frames, 100 and 111,
        # where the engine hooks them.
        Spot("fimme", "fimme", "Fimme", "Jeg får posedialyse om natten.",
             cls="fimmes_66", frames=100, at=(220, 420)),
        Spot("kiro", "kiro", "Kiro", "Jeg får hæmodialyse på hospitalet.",
             cls="kiros_68", frames=111, at=(804, 420)),
    ]),
    Scene("hdialyse3", "film_haemo3_2", 923, "På dialyse", "hospital", [
        "Her er dialyseafsnittet.",
        "Maskinen renser Kiros blod, mens Kiro hviler.",
        "Tryk på de ting, der lyser.",
    ], a=[
        Spot("h_dialyse", "dialysemaskine", "Dialysemaskinen",
             "Maskinen renser blodet. Det tager et par timer."),
        Spot("cvk", "cvk", "CVK",
             "Et CVK er et lille rør. Gennem det løber blodet til maskinen."),
        Spot("tyggegummi", "tyggegummi", "Tyggegummi",
             "Tyggegummi hjælper mod tørst, når man ikke må drikke så meget."),
    ], e=[
        Spot("unicorn", "enhjoerning", "Enhjørningen", UNICORN_LINE),
    ]),
    Scene("hdialyse4", "film_haemo3_1", 476, "Kiro i sengen", "hospital", [
        "Kiro ligger i sengen, mens maskinen arbejder.",
        "Det er godt at have noget at lave imens.",
    ], e=[
        Spot("kiros", "kiro_seng", "Kiro", "Jeg ser tegnefilm, mens maskinen renser mit blod."),
        # No inner lyd: this one goes on sounding whatever else is tapped.
        Spot("unicorn", "enhjoerning", "Enhjørningen", "Ihh! Jeg passer på dig, Kiro.",
             inner_lyd=False),
    ]),
    Scene("hdialyse5", "film_haemo3_1", 291, "Sygeplejersken", "hospital", [
        "Sygeplejersken hjælper Kiro med dialysen.",
    ], a=[
        Spot("sygep", "sygep", "Sygeplejersken", "Jeg sørger for, at alt går godt med maskinen."),
        Spot("kiro", "kiro", "Kiro", "Nu er jeg færdig for i dag!"),
    ], e=[
        Spot("unicorn", "enhjoerning", "Enhjørningen", "Godt klaret, Kiro!"),
    ]),
    Scene("p_dialyse2", "film_p_dialyse_i_maven_1", 992, "Væske i maven", "stue", [
        "Fimme får posedialyse.",
        "En blød slange fører en særlig væske ind i maven.",
        "Væsken tager affaldsstofferne med sig ud igen.",
        "Tryk på Fimme.",
    ], e=[
        Spot("fimme", "fimme", "Fimme",
             "Væsken løber ind i maven og ud igen. Det mærker jeg næsten ikke."),
    ], decor=[("sofa", 220, 480), ("tv", 810, 440)]),
    Scene("p_dialyse3", "film_p_dialyse_natmaskine_2", 884, "Natmaskinen", "nat", [
        "Om natten kan dialysen klares af en maskine ved sengen.",
        "Fimme sover, mens maskinen arbejder.",
        "Tænd og sluk lampen, eller tryk på Fimme.",
    ], e=[
        Spot("bold", "bold", "Bolden", "Bolden kan Fimme lege med i morgen.", at=(520, 585)),
        Spot("dialyse_mask", "natmaskine", "Natmaskinen",
             "Natmaskinen skifter væsken i maven, mens Fimme sover.", at=(860, 500)),
    ]),
    Scene("renografi1", "film_renografi1_1", 629, "Sporstoffet", "scanning", [
        "Ved en renografi kan lægerne se, hvor godt nyrerne virker.",
        "Først får du lidt sporstof i blodet.",
        "Tryk på kuglen.",
    ], e=[
        Spot("kugle", "sporkugle", "Sporstoffet",
             "Sporstoffet rejser med blodet til nyrerne. Så kan kameraet se dem."),
    ], decor=[("kiro", 250, 420), ("sygep", 780, 420)]),
    Scene("renografi2", "film_renografi2_1", 1133, "Kameraet", "scanning", [
        "Nu skal du ligge på briksen under kameraet.",
        "Kameraet tager billeder af nyrerne.",
        "Du skal ligge helt stille, men du må gerne se film.",
        "Tryk på kameraet.",
    ], e=[
        Spot("apparat", "kamera", "Kameraet",
             "Kameraet kommer helt tæt på, men det rører dig ikke."),
    ], decor=[("kiro", 220, 430), ("mor", 800, 430)]),
    Scene("renografi3", "film_renografi3_2", 993, "Legekassen", "scanning", [
        "Nu er billederne taget.",
        "Du har været rigtig dygtig.",
        "Tryk på kassen.",
    ], e=[
        Spot("kasse", "legekasse", "Legekassen",
             "I kassen er der legetøj. Du må vælge en lille gave."),
    ], decor=[("kiro", 250, 420), ("far", 780, 420)]),
    Scene("hjemme1", "film_hjemme_1", 534, "Medicin", "stue", [
        "Derhjemme skal Kiro huske sin medicin.",
        "Kiro må heller ikke drikke for meget.",
        "Tryk på far, Kiro eller glasset.",
    ], a=[
        Spot("far", "far", "Far", "Jeg hjælper Kiro med at huske medicinen."),
        Spot("kiro", "kiro", "Kiro", "Jeg tager mine piller sammen med maden."),
        Spot("glas", "glas", "Glasset", "Kiro må kun drikke lidt. Et lille glas ad gangen."),
    ]),
    Scene("hjemme2", "film_hjemme2_1", 600, "I haven", "have", [
        "Det er godt at lege udenfor.",
        "Tryk på de ting, der lyser.",
    ], e=[
        Spot("sommerfugl", "sommerfugl", "Sommerfuglen",
             "Se, en sommerfugl! Den flyver fra blomst til blomst.",
             glow="sommer_glow", knap="sommer_knap", at=(300, 300)),
        Spot("fisk", "fisk", "Fisken", "Fisken svømmer rundt i havedammen.", at=(520, 560)),
        Spot("drage", "drage", "Dragen", "Dragen flyver højt oppe i vinden.", at=(790, 330)),
    ]),
    Scene("hjemme3", "film_hjemme3_1", 915, "Diætisten", "stue", [
        "Diætisten hjælper Kiro med at spise rigtigt.",
        "Noget mad skal man kun spise lidt af.",
        "Tryk på de ting, der lyser.",
    ], a=[
        Spot("glas", "glas", "Glasset",
             "Husk, at suppe og is også tæller som noget at drikke."),
    ], e=[
        Spot("plakat", "plakat", "Plakaten", "Plakaten viser, hvilken mad der er god for nyrerne."),
        Spot("dietist", "dietist", "Diætisten", "Jeg er diætist. Vi laver en madplan sammen."),
    ]),
    Scene("ny_nyre1", "film_scene1_1", 831, "Klar til en ny nyre", "stue", [
        "Kiro skal have en ny nyre.",
        "Telefonen har ringet, og nu skal familien på hospitalet.",
        "Tryk på de ting, der lyser.",
    ], e=[
        Spot("billede", "billede", "Billedet", "Et billede af familien skal med på hospitalet."),
        Spot("kuffert", "kuffert", "Kufferten", "Kufferten er pakket med nattøj og tandbørste."),
    ]),
    Scene("ny_nyre2", "film_indlagt_scene2_1", 625, "Indlagt", "hospital", [
        "Nu er Kiro indlagt på hospitalet.",
        "Kiro skal vente lidt før operationen.",
    ], e=[
        Spot("unicorn", "enhjoerning", "Enhjørningen", "Jeg er med dig hele vejen, Kiro."),
        Spot("snor", "snor", "Snoren", "Træk i snoren, hvis du har brug for hjælp."),
        Spot("bog", "bog", "Bogen", "En god bog gør ventetiden kortere."),
    ]),
    Scene("ny_nyre3", "film_scene3_ope_1", 599, "Før operationen", "operation", [
        "Nu skal Kiro opereres.",
        "Lægen fortæller, hvad der skal ske.",
    ], a=[
        Spot("kiro", "kiro", "Kiro", "Jeg er lidt spændt, men lægen er sød."),
    ], e=[
        Spot("laege", "laege", "Lægen", "Du sover hele tiden, mens vi sætter den nye nyre ind."),
        Spot("unicorn", "enhjoerning", "Enhjørningen", "Jeg venter på dig her, Kiro."),
    ]),
    Scene("ny_nyre4", "film_scene3_ope_1", 902, "Narkosen", "operation", [
        "På operationsstuen får Kiro en maske.",
        "Luften fra masken får Kiro til at sove.",
    ], a=[
        Spot("maske", "maske", "Masken", "Træk vejret helt roligt. Snart sover du."),
    ], e=[
        Spot("kiro", "kiro_seng", "Kiro", "Jeg bliver så søvnig."),
        Spot("maskine", "skaerm", "Maskinen", "Maskinen holder øje med hjertet, mens du sover."),
    ]),
    Scene("ny_nyre5", "film_ny_nyre_opvaagning_1", 886, "Opvågning", "hospital", [
        "Operationen er slut.",
        "Kiro vågner langsomt, og far er der.",
    ], e=[
        Spot("far", "far", "Far", "Godmorgen, skat. Operationen gik godt."),
        Spot("screen", "skaerm", "Skærmen", "Skærmen viser, at hjertet slår fint."),
    ]),
    Scene("ny_nyre6", "film_ny_nyre_5_1", 770, "Besøg", "hospital", [
        "Kiro skal hvile sig nogle dage.",
        "Mor kommer på besøg.",
    ], e=[
        Spot("mor", "mor", "Mor", "Jeg er så glad for at se dig, Kiro."),
        Spot("tv", "tv", "Fjernsynet", "Du må gerne se fjernsyn, mens du hviler dig."),
    ]),
    Scene("ny_nyre7", "film_ny_nyre_7_2", 1144, "Den nye nyre virker", "hospital", [
        "Den nye nyre er begyndt at arbejde.",
        "Kiro har det bedre for hver dag.",
        "Tryk på de ting, der lyser.",
    ], e=[
        Spot("kiro", "kiro", "Kiro", "Den nye nyre virker. Jeg har selv tisset!"),
        Spot("billede", "billede", "Billedet", "Jeg har tegnet et billede af min nye nyre."),
    ]),
    Scene("ny_nyre8", "film_8_2", 601, "Snart hjem", "hospital", [
        "Kiro må snart tage hjem.",
        "Enhjørningen er glad.",
    ], e=[
        Spot("kiro", "kiro", "Kiro", "Jeg glæder mig til at komme hjem."),
        Spot("unicorn", "enhjoerning", "Enhjørningen", "Hurra for den nye nyre!"),
    ]),
    Scene("ny_nyre9", "film_scene9_1", 642, "Hjem igen", "stue", [
        "Nu skal Kiro hjem.",
        "Sygeplejersken siger farvel.",
    ], b=[
        Spot("sygep", "sygep", "Sygeplejersken",
             "Husk din medicin hver dag, så har nyren det godt."),
        Spot("kiro", "kiro", "Kiro", "Tak for hjælpen. Farvel!"),
    ]),
]

# The first topic's scenes have no narration clip: the main clip speaks its introduction.
SPEAKING_MAIN_CLIP = {"nyrerne1", "nyrerne2", "nyrerne3"}

VOICES = {
    "kiro": cast.KIRO, "kiro_seng": cast.KIRO, "fimme": cast.FIMME, "fimme_seng": cast.FIMME,
    "enhjoerning": cast.UNICORN, "sygep": cast.NURSE, "laege": cast.DOCTOR,
    "far": cast.FATHER, "mor": cast.MOTHER, "dietist": cast.DIETITIAN,
}

SLOTS = {
    1: [(512, 390)],
    2: [(330, 400), (700, 400)],
    3: [(240, 410), (512, 380), (784, 410)],
    4: [(200, 380), (410, 470), (620, 380), (830, 470)],
}

HINT = "Tryk på det, der lyser!"


def layout(spots: list) -> list:
    slots = SLOTS[len(spots)]
    return [s.at or slots[i] for i, s in enumerate(spots)]


def hotspot_clip(m: Movie, speech: Speech, spot: Spot, pic, y_on_stage: float) -> Clip:
    """The clip of one hotspot: still on frame 1, a bounce with a speech bubble on 2..N."""
    snd = speech.say(spot.line, VOICES.get(spot.kind, cast.NARRATOR))
    sound_class = m.sound(f"{m.name}_{spot.name}_lyd", snd)
    inner_len = snd.frames + 6
    n = spot.frames or max(48, inner_len + 10)
    talk_end = n - 3
    if inner_len + 1 > talk_end:
        raise ValueError(f"{m.name}: the line of {spot.name} lasts {snd.frames} frames, "
                         f"more than its clip allows; shorten it")
    clip = m.clip(f"hotspot_{spot.name}", n, spot.cls)
    clip.stop(1)
    w, h = pic.bounds[2], pic.bounds[3]
    clip.place(pic, keys=wiggle_keys(1, n))
    label = art_ui.label(spot.label, 26)
    clip.place(label, x=0, y=h / 2 + 22)
    bubble_up = y_on_stage - h / 2 < 260  # no room above: the bubble goes under the label
    bub = art_ui.bubble(spot.line, 300, 24, tail="up" if bubble_up else "down")
    by = h / 2 + 44 if bubble_up else -h / 2 - 4
    clip.place(bub, frames=(3, max(3, min(talk_end, inner_len + 12))), x=0, y=by)
    if spot.inner_lyd:
        inner = m.clip(f"{spot.name}_lyd", inner_len)
        inner.sound(1, sound_class)
        inner.stop(inner_len)
        clip.place(inner, name="lyd", frames=(2, n))
    else:
        clip.sound(2, sound_class)
    return clip


def build(sc: Scene, speech: Speech) -> Movie:
    m = scene_movie(sc.scene)
    s = sc.setup
    film = m.clip("film", s, sc.cls)
    spots = sc.spots
    places = layout(spots)
    pics = [thing(sp.kind) for sp in spots]

    film.place(art_ui.backdrop(sc.theme), frames=(1, s))

    # Introduction: a friend walks by while the items drop into place, one after another.
    kinds = {sp.kind for sp in spots}
    walker = next(k for k in ("kiro", "fimme", "enhjoerning", "pello") if k not in kinds)
    # It crosses the floor again and again, one way and back, until the set-up frame.
    for i, first in enumerate(range(1, s - 60, 330)):
        last = min(s - 2, first + 260)
        x0, x1 = (-140, 1164) if i % 2 == 0 else (1164, -140)
        film.place(thing(walker), frames=(first, last),
                   keys=walk_keys(first, last, x0, x1, 640), taps=False)
    extras_intro = EXTRAS[sc.scene][0](m) if sc.scene in EXTRAS else []
    intro = list(zip(pics, places)) + extras_intro
    for kind, x, y in sc.decor:
        film.place(thing(kind), frames=(1, s), x=x, y=y, taps=False)
    for i, (pic, (x, y)) in enumerate(intro):
        first = min(s - 20, 12 + i * 30)
        film.place(pic, frames=(first, s - 1), keys=appear_keys(first, x, y), taps=False)

    narration = Narration(m, speech, sc.narration)
    require_before(m, narration, s, "the set-up frame")
    narration.captions(film, s - 1)
    lyd = None
    if sc.scene in SPEAKING_MAIN_CLIP:
        narration.attach(film)
    else:
        lyd = narration_clip(m, narration)

    # The set-up frame: glows behind the items, the items, buttons on top.
    on_setup = (s, s)
    for sp, pic, (x, y) in zip(spots, pics, places):
        size = max(pic.bounds[2], pic.bounds[3]) * 1.35
        place_glow(film, m, sp.glow or f"{sp.name}_glow", on_setup, x, y, size)
    for sp, pic, (x, y) in zip(spots, pics, places):
        film.place(hotspot_clip(m, speech, sp, pic, y), name=sp.name, frames=on_setup, x=x, y=y)
    if sc.scene in EXTRAS:
        EXTRAS[sc.scene][1](m, speech, film, on_setup)
    for sp, pic, (x, y) in zip(spots, pics, places):
        film.place(hit_button(m, pic.bounds[2], pic.bounds[3]), name=sp.knap or f"{sp.name}_knap",
                   frames=on_setup, x=x, y=y)
    film.place(art_ui.label(HINT, 28, fill="#fff3bf"), frames=on_setup, x=512, y=728,
               taps=False)

    finish_root(m, sc.subtitle, film, lyd=lyd)
    return m


# -- scene extras ---------------------------------------------------------------------------

def _kugle_intro(m: Movie) -> list:
    return [(globe_back(), (512, 330))]


def _kugle(m: Movie, speech: Speech, film: Clip, frames: tuple) -> None:
    """The ball of the two kinds of dialysis, with its halves `h` and `p`."""
    kugle = m.clip("kugle", 1)
    kugle.place(globe_back())
    for name, side, colour, letter in (("h", "left", "#4f9de8", "H"),
                                       ("p", "right", "#8ac926", "P")):
        half = m.clip(f"kugle_{name}", 1)
        half.place(half_disc(f"half_{name}", side, colour, letter), x=0, y=0)
        kugle.place(half, name=name)
    film.place(kugle, name="kugle", frames=frames, x=512, y=330)


NIGHT = {"fimme": (330, 460), "lamp": (650, 470), "switch": (560, 300)}


def _night_intro(m: Movie) -> list:
    return [(thing("fimme_seng"), NIGHT["fimme"]), (lamp_lit(), NIGHT["lamp"])]


def _night_machine(m: Movie, speech: Speech, film: Clip, frames: tuple) -> None:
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
    film.place(lamp, name="lampe_klip", frames=frames, x=lx, y=ly)

    night = m.clip("sluk", 1)
    night.place(art_ui.full_rect("night", "#0b0c2a", 0.55), taps=False)
    film.place(night, name="sluk", frames=frames, visible=False, taps=False)
    place_glow(film, m, "lampe_glow", frames, sx, sy, 190)

    for i, (letters, text, frames_per_loop) in enumerate(
            (("zzZ", "Srrr. Psss.", 48), ("ZZZ", "Snork! Snork!", 40)), start=1):
        snore = m.clip(f"fimme{i}", frames_per_loop)
        snd = speech.say(text, cast.FIMME)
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


EXTRAS = {
    "nyrerne3": (_kugle_intro, _kugle),
    "p_dialyse3": (_night_intro, _night_machine),
}
