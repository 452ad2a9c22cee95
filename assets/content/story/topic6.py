"""The intensive care unit: a short visit, then a chooser of four rooms."""

from __future__ import annotations

from .. import art_choices, art_ui, speech as cast
from ..art_things import thing
from ..common import finish_root, scene_movie
from ..reel import Movie, key
from ..speech import Speech
from ..storyboard import Actor as A, Beat as B, Scene, finish, tell

# -- intensive-care visit ------------------------------------------------------------------

ROOMS = [
    # button, room clip, sound class, button text, what the library sound says, clip's words,
    # pictures of the room clip with their places in it
    ("knap1", "ophold", "opholdsstue_lyd", "Opholds-\nstue", "Opholdsstuen.",
     "I opholdsstuen kan familien hvile sig, spise og se fjernsyn.",
     [("sofa", -90, 60), ("tv", 160, -20)]),
    ("knap2", "personale", "personale_lyd", "Perso-\nnale", "Personalet.",
     "Læger og sygeplejersker er her dag og nat.",
     [("sygep", -110, 30, 0.8), ("laege", 110, 30, 0.8)]),
    ("knap3", "stue", "sengestue_lyd", "Senge-\nstue", "Sengestuen.",
     "På sengestuen ligger barnet i en seng, og maskinerne holder øje.",
     [("kiro_seng", -70, 60), ("skaerm", 150, -60)]),
    ("knap4", "spil", "skabet_lyd", "Skabet", "Skabet med spil.",
     "I skabet er der spil og legetøj, som man må låne.",
     [("spilleskab", 0, 30)]),
]

INTENSIVE_SETUP = 369
INTENSIVE_STORY = Scene("intensivafd1", "film_besog_intensiv_1", INTENSIVE_SETUP, "Et besøg",
                        "intensiv", [
    A("seng", "kiro_seng", at=(470, 450), stay=False),
    A("drop", "drop", at=(270, 560), stay=False),
    A("skaerm", "skaerm", at=(760, 300), stay=False),
    A("linje", "hjertelinje", at=(760, 290), shown=False, stay=False),
    A("sygep", "sygep", at=(760, 440), shown=False, stay=False),
], [
    B(None, "Velkommen på intensiv afdeling.", [("in", "sygep", 300)]),
    B(None, "Her passer de på syge børn.", [("show", "linje")], sfx="bip_lang"),
    B("sygep", "Maskinerne viser, hvordan barnet har det.", [("pulse", "skaerm")]),
    B(None, "Tryk på et rum. Tryk igen for at se det."),
], start=8, tail=28, pause=0.25, strict=False)
INTENSIVE_REMINDER = "Vælg et rum."
ROOM_COLOURS = ("#e07a3f", "#1e88c7", "#3f9e4d", "#7b61ff")
ROOM_CENTRE = (680, 400)
BUTTON_X = 170
BUTTON_Y0, BUTTON_DY = 200, 125


def intensive(speech: Speech) -> Movie:
    m = scene_movie("intensivafd1")
    s = INTENSIVE_SETUP
    page = m.clip("besog", s, "film_besog_intensiv_1")
    # The chooser says what to do as it opens: the narration clip plays on past it.
    reminder = speech.say(INTENSIVE_REMINDER, cast.NARRATOR)
    lyd = m.clip("lyd", s + reminder.frames + 8)
    lyd.stop(lyd.frames)
    told = tell(m, speech, INTENSIVE_STORY, page, lyd, last=s - 1, stay_to=s)
    finish(m, INTENSIVE_STORY, page, told, speech.dry)
    lyd.sound(s + 2, m.sound("intensivafd1_vaelg_lyd", reminder))

    chooser = (s, s)
    cards = art_choices.room_pictures()
    for i, (knap, room, sound_class, caption, said, words, pictures) in enumerate(ROOMS):
        m.sound(sound_class, speech.say(said, cast.NURSE))
        # A picture of the room on its card; the plate under it shows its ring and check
        # when it is chosen (art_choices).
        look, under = art_choices.room_card(f"room_button_{i + 1}", caption, ROOM_COLOURS[i],
                                            cards[room])
        w, h = look.bounds[2], look.bounds[3]
        button = m.button(f"room_{knap}", (-w / 2, -h / 2, w, h), [look])
        y = BUTTON_Y0 + i * BUTTON_DY
        page.place(under, frames=chooser, x=BUTTON_X, y=y, taps=False)
        page.place(button, name=knap, frames=chooser, x=BUTTON_X, y=y)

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
        clip.place(art_ui.text_panel(caption.replace("-\n", ""), "", 560, 430, "#fdfcdc"),
                   frames=(5, length),
                   keys=[key(5, s=0.8, a=0.0, tween=True), key(14, s=1.0, a=1.0)])
        for kind, px, py, *scale in pictures:
            sc = scale[0] if scale else 1.0
            clip.place(thing(kind), frames=(5, length),
                       keys=[key(5, px, py + 40, s=sc, a=0.0, tween=True),
                             key(16, px, py, s=sc, a=1.0)])
        clip.place(art_ui.caption(words, 520, 24), frames=(5, length), x=0, y=175)
        page.place(clip, name=room, frames=chooser, x=cx, y=cy)

    arrow = m.clip("play_pil", 1)
    arrow.place(art_ui.pointer_arrow_at(50), taps=False)
    page.place(arrow, name="play_pil", frames=chooser, x=BUTTON_X + 70, y=BUTTON_Y0,
               visible=False, taps=False)
    page.place(art_ui.label("Vælg et rum", 28, fill="#fff3bf"), frames=chooser, x=BUTTON_X,
               y=100 + 20, taps=False)

    finish_root(m, "Et besøg", page, main_name=None, lyd=lyd)
    return m


# -- colouring page ------------------------------------------------------------------------


BUILDERS = {"intensivafd1": intensive}
