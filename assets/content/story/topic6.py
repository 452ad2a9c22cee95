"""The intensive-care visit: an introduction, then four rooms to choose between."""

from __future__ import annotations

from .. import art_ui, speech as cast
from ..art_people import person
from ..art_things import thing
from ..colouring import STACKING, SWATCHES, outline, region
from ..common import (Narration, finish_root, hit_button, narration_clip,
                      require_before, scene_movie, walk_keys, wiggle_keys)
from ..hotspot_scenes import Scene, Spot
from ..reel import Movie, flat_color, key
from ..speech import Speech


# -- intensive-care visit ------------------------------------------------------------------

ROOMS = [
    # button, room clip, sound class, button text, what the library sound says, clip's words,
    # pictures of the room clip with their places in it
    ("knap1", "ophold", "opholdsstue_lyd", "Opholdsstue", "Opholdsstuen.",
     "I opholdsstuen kan familien hvile sig, spise og se fjernsyn.",
     [("sofa", -90, 60), ("tv", 160, -20)]),
    ("knap2", "personale", "personale_lyd", "Personale", "Personalet.",
     "Læger og sygeplejersker er her både dag og nat.",
     [("sygep", -110, 20), ("laege", 110, 20)]),
    ("knap3", "stue", "sengestue_lyd", "Sengestue", "Sengestuen.",
     "På sengestuen ligger barnet i en seng, og maskinerne holder øje.",
     [("kiro_seng", -70, 60), ("skaerm", 150, -60)]),
    ("knap4", "spil", "skabet_lyd", "Skabet", "Skabet med spil.",
     "I skabet er der spil og legetøj, som man må låne.",
     [("spilleskab", 0, 30)]),
]

INTENSIVE_SETUP = 369
INTENSIVE_INTRO = [
    "Velkommen til intensiv afdeling.",
    "Her passer læger og sygeplejersker på børn, der er meget syge.",
    "Tryk på et rum for at høre om det, og tryk igen for at se det.",
]
ROOM_CENTRE = (680, 400)
BUTTON_X = 170
BUTTON_Y0, BUTTON_DY = 200, 125


def intensive(speech: Speech) -> Movie:
    m = scene_movie("intensivafd1")
    s = INTENSIVE_SETUP
    page = m.clip("besog", s, "film_besog_intensiv_1")
    page.place(art_ui.backdrop("hospital"))

    narration = Narration(m, speech, INTENSIVE_INTRO)
    require_before(m, narration, s, "the room chooser")
    narration.captions(page, s - 1)
    nurse, doctor = person("sygep"), person("laege")
    page.place(nurse, frames=(1, s - 1), keys=walk_keys(1, 80, -140, 380, 430), taps=False)
    page.place(doctor, frames=(1, s - 1), keys=walk_keys(20, 110, 1164, 650, 430), taps=False)

    chooser = (s, s)
    for i, (knap, room, sound_class, caption, said, words, pictures) in enumerate(ROOMS):
        m.sound(sound_class, speech.say(said, cast.NURSE))
        look = art_ui.pill_button(f"room_button_{i + 1}", caption, "#ffffff", size=26,
                                  min_w=230, height=100)
        w, h = look.bounds[2], look.bounds[3]
        button = m.button(f"room_{knap}", (-w / 2, -h / 2, w, h), [look])
        page.place(button, name=knap, frames=chooser, x=BUTTON_X, y=BUTTON_Y0 + i * BUTTON_DY)

    # Room clips wait empty on frame 1; played from frame 5 they show and tell their room,
    # then go back to frame 1. Behind them a board says what to do.
    cx, cy = ROOM_CENTRE
    page.place(art_ui.text_panel("Intensiv afdeling",
                                 "Tryk én gang på et rum for at høre, hvad det hedder. "
                                 "Tryk igen for at se det.", 560, 430, "#ffffff"),
               frames=chooser, x=cx, y=cy, taps=False)
    for knap, room, sound_class, caption, said, words, pictures in ROOMS:
        snd = speech.say(words, cast.NURSE)
        length = max(120, 5 + snd.frames + 24)
        clip = m.clip(f"room_{room}", length)
        clip.stop(1).goto_stop(length, 1)
        clip.sound(5, m.sound(f"intensivafd1_{room}_fortaelling_lyd", snd))
        clip.place(art_ui.text_panel(caption, "", 560, 430, "#fdfcdc"), frames=(5, length),
                   keys=[key(5, s=0.8, a=0.0, tween=True), key(14, s=1.0, a=1.0)])
        for kind, px, py in pictures:
            clip.place(thing(kind), frames=(5, length),
                       keys=[key(5, px, py + 40, a=0.0, tween=True), key(16, px, py, a=1.0)])
        clip.place(art_ui.caption(words, 520, 24), frames=(5, length), x=0, y=175)
        page.place(clip, name=room, frames=chooser, x=cx, y=cy)

    arrow = m.clip("play_pil", 1)
    arrow.place(art_ui.pointer_arrow_at(50), taps=False)
    page.place(arrow, name="play_pil", frames=chooser, x=BUTTON_X + 70, y=BUTTON_Y0,
               visible=False, taps=False)
    page.place(art_ui.label("Vælg et rum", 28, fill="#fff3bf"), frames=chooser, x=BUTTON_X,
               y=100 + 20, taps=False)

    lyd = narration_clip(m, narration)
    finish_root(m, "Et besøg", page, main_name=None, lyd=lyd)
    return m


BUILDERS = {"intensivafd1": intensive}
