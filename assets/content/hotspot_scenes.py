"""The 23 hotspot scenes: an introduction, then a still picture whose items can be tapped.

Each scene is a row of SCENES. Its main clip plays the introduction from frame 1 and, from the
set-up frame on, holds every hotspot: a clip that waits on frame 1 and plays an animation with
the item's own sound, a glow behind it and an invisible button over it. The main clip has no
stop of its own: the scene's code stops it on the set-up frame.
"""

from __future__ import annotations

from dataclasses import dataclass, field

from . import art_ui, layout, speech as cast
from .art_things import globe_back, half_disc, lamp_dark, lamp_lit, thing
from .common import (Narration, finish_root, hit_button, narration_clip, place_glow,
                     require_before, scene_movie, walk_keys, wiggle_keys, appear_keys)
from .reel import Clip, Movie, key
from .speech import Speech
from .storyboard import Story, bubble_at, tell
from .talker import add_face, face_of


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
    story: Story | None = None  # the introduction as a storyboard (then `narration` is unused)

    @property
    def spots(self) -> list:
        return self.a + self.b + self.e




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


def spot_places(spots: list) -> list:
    slots = SLOTS[len(spots)]
    return [s.at or slots[i] for i, s in enumerate(spots)]


def hotspot_clip(m: Movie, speech: Speech, spot: Spot, pic, bubble: tuple) -> Clip:
    """The clip of one hotspot: still on frame 1; on 2..N it says its line with a speech bubble
    (`bubble`: the picture and where its tail tip lies from the hotspot's origin). A character
    talks (its mouth moves with its voice); a thing bounces."""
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
    h = pic.bounds[3]
    if face_of(spot.kind):
        clip.place(pic)
        add_face(clip, spot.kind, [(2, snd.levels)], 1, n, seed=len(m.symbols))
    else:
        clip.place(pic, keys=wiggle_keys(1, n))
    label = art_ui.label(spot.label, 26)
    clip.place(label, x=0, y=h / 2 + 22)
    bub, bx, by = bubble
    clip.place(bub, frames=(3, max(3, min(talk_end, inner_len + 12))), x=bx, y=by)
    attach_line(m, clip, spot, sound_class, inner_len)
    return clip


def attach_line(m: Movie, clip: Clip, spot, sound_class: str, inner_len: int) -> None:
    """A hotspot clip's line sounds from its frame 2: in an inner clip `lyd` (which the engine
    mutes when another hotspot plays) or, for a spot without one, on the clip itself."""
    if spot.inner_lyd:
        inner = m.clip(f"{spot.name}_lyd", inner_len)
        inner.sound(1, sound_class)
        inner.stop(inner_len)
        clip.place(inner, name="lyd", frames=(2, clip.frames))
    else:
        clip.sound(2, sound_class)


def _old_bubble(spot: Spot, pic, y_on_stage: float) -> tuple:
    """Where a bubble went before scenes were laid out: above the thing, or under its label."""
    h = pic.bounds[3]
    bubble_up = y_on_stage - h / 2 < 260
    bub = art_ui.bubble(spot.line, tail="up" if bubble_up else "down")
    return bub, 0, (h / 2 + 44 if bubble_up else -h / 2 - 4)


def _bubbles(lay, sc: Scene, spots: list, pics: list, places: list) -> list:
    """A bubble for every hotspot, clear of the other hotspots, the labels and each other."""
    s = sc.setup
    rects = [layout.placed(p.bounds, x, y) for p, (x, y) in zip(pics, places)]
    labels = []
    for sp, r, (x, y) in zip(spots, rects, places):
        lb = art_ui.label(sp.label, 26)
        lr = layout.placed(lb.bounds, x, y + r[3] / 2 + 22)
        labels.append(lr)
        lay.add(f"label of {sp.name}", lr, s, s, text=True)
    out = []
    for i, (sp, pic, (x, y)) in enumerate(zip(spots, pics, places)):
        # What is drawn above this hotspot: the hotspots after it and the scene's extras.
        others = rects[i + 1:] + EXTRA_RECTS.get(sc.scene, [])
        try:
            # Bubbles are laid out as if one hotspot speaks at a time: each keeps clear of
            # every picture, label and the hint, not of the other bubbles.
            bub, bx, by, r = bubble_at(lay, sp.line, rects[i], (s, s), others)
            lay.add(f"bubble of {sp.name}", r, s + 1 + i, s + 1 + i, text=True)
            out.append((bub, bx - x, by - y))
        except ValueError:
            if lay.strict:
                raise
            out.append(_old_bubble(sp, pic, y))
    return out


def build(sc: Scene, speech: Speech) -> Movie:
    m = scene_movie(sc.scene)
    s = sc.setup
    film = m.clip("film", s, sc.cls)
    spots = sc.spots
    places = spot_places(spots)
    pics = [thing(sp.kind) for sp in spots]

    lay = layout.Layout(m.name, strict=sc.story is not None)
    lyd = None
    if sc.story:
        sounds = film
        if sc.scene not in SPEAKING_MAIN_CLIP:
            lyd = sounds = m.clip("lyd", s)
            lyd.stop(s)
        tell(m, speech, sc.story, film, sounds, end=s, last=s - 1, lay=lay, keep_to=s)
    else:
        lyd = _old_introduction(m, speech, sc, film, pics, places)
    _setup_frame(m, speech, sc, film, spots, pics, places, lay)
    finish_root(m, sc.subtitle, film, lyd=lyd)
    return m


def _old_introduction(m, speech, sc, film, pics, places):
    """An introduction without a storyboard: the narration over a friend walking by while the
    items drop into place."""
    s = sc.setup
    spots = sc.spots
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
    return lyd


def _setup_frame(m, speech, sc, film, spots, pics, places, lay) -> None:
    """The set-up frame: glows behind the items, the items, buttons on top."""
    s = sc.setup
    on_setup = (s, s)
    hint = art_ui.label(HINT, 28, fill="#fff3bf")
    rects = [layout.placed(p.bounds, x, y) for p, (x, y) in zip(pics, places)]
    hx, hy = 512, 728
    if sc.story:  # the nearest room the hotspots and their labels leave
        labels = [layout.placed(art_ui.label(sp.label, 26).bounds, x, y + r[3] / 2 + 22)
                  for sp, r, (x, y) in zip(spots, rects, places)]
        spot = layout.free_spot(hint.bounds[2:], (hx, hy), rects + labels + EXTRA_RECTS.get(
            sc.scene, []))
        if spot is None:
            raise ValueError(f"{sc.scene}: no room for the hint")
        hx, hy = spot
    lay.add("hint", layout.placed(hint.bounds, hx, hy), s, s, text=True)
    bubbles = _bubbles(lay, sc, spots, pics, places)
    for sp, pic, (x, y) in zip(spots, pics, places):
        size = max(pic.bounds[2], pic.bounds[3]) * 1.35
        place_glow(film, m, sp.glow or f"{sp.name}_glow", on_setup, x, y, size)
    for sp, pic, (x, y), bub in zip(spots, pics, places, bubbles):
        lay.add(f"hotspot {sp.name}", layout.placed(pic.bounds, x, y, 1.35), s, s)
        film.place(hotspot_clip(m, speech, sp, pic, bub), name=sp.name, frames=on_setup, x=x,
                   y=y)
    if sc.scene in EXTRAS:
        EXTRAS[sc.scene][1](m, speech, film, on_setup)
    for sp, pic, (x, y) in zip(spots, pics, places):
        film.place(hit_button(m, pic.bounds[2], pic.bounds[3]), name=sp.knap or f"{sp.name}_knap",
                   frames=on_setup, x=x, y=y)
    film.place(hint, frames=on_setup, x=hx, y=hy, taps=False)


# -- scene extras ---------------------------------------------------------------------------

KUGLE = (512, 330)


def _kugle_intro(m: Movie) -> list:
    return [(globe_back(), KUGLE)]


def _kugle(m: Movie, speech: Speech, film: Clip, frames: tuple) -> None:
    """The ball of the two kinds of dialysis, with its halves `h` and `p`."""
    kugle = m.clip("kugle", 1)
    kugle.place(globe_back())
    for name, side, colour, letter in (("h", "left", "#4f9de8", "H"),
                                       ("p", "right", "#8ac926", "P")):
        half = m.clip(f"kugle_{name}", 1)
        half.place(half_disc(f"half_{name}", side, colour, letter), x=0, y=0)
        kugle.place(half, name=name)
    film.place(kugle, name="kugle", frames=frames, x=KUGLE[0], y=KUGLE[1])


NIGHT = {"fimme": (300, 470), "lamp": (560, 400), "switch": (560, 250)}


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


EXTRAS = {
    "nyrerne3": (_kugle_intro, _kugle),
    "p_dialyse3": (_night_intro, _night_machine),
}

# What the extras put on the set-up frame besides the hotspots, for the layout of the hint.
EXTRA_RECTS = {
    "nyrerne3": [layout.placed(globe_back().bounds, *KUGLE)],
    "p_dialyse3": [layout.placed(lamp_lit().bounds, *NIGHT["lamp"]),
                   layout.placed(thing("fimme_seng").bounds, *NIGHT["fimme"]),
                   layout.centred((*NIGHT["switch"], 150, 92))],
}
