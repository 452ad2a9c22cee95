"""The three activity scenes told with spoken instructions: the intensive-care visit (its
introduction a storyboard), the colouring page (swatches a finger can hit) and the question
clips page (Kiro asks, the nurse answers)."""

from __future__ import annotations

from . import art_ui, speech as cast
from .art_people import person
from .art_things import thing
from .colouring import STACKING, SWATCHES, outline, region
from .common import (Narration, finish_root, hit_button, narration_clip,
                     require_before, scene_movie, walk_keys, wiggle_keys)
from .reel import Clip, Movie, flat_color, key
from .speech import Speech
from .stories import Actor as A, Beat as B, Board, tell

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
INTENSIVE_STORY = Board("intensivafd1", "film_besog_intensiv_1", INTENSIVE_SETUP, "Et besøg",
                        "intensiv", [
    A("seng", "kiro_seng", 470, 450),
    A("drop", "drop", 270, 560),
    A("skaerm", "skaerm", 760, 300),
    A("linje", "hjertelinje", 760, 290, shown=False),
    A("sygep", "sygep", 760, 440, shown=False),
], [
    B(None, "Velkommen på intensiv afdeling.", [("in", "sygep", 300)]),
    B(None, "Her passer de på meget syge børn.", [("show", "linje")], sfx="bip_lang"),
    B("sygep", "Maskinerne viser, hvordan barnet har det.", [("pulse", "skaerm")]),
    B(None, "Tryk på et rum. Tryk igen for at se det."),
])
INTENSIVE_REMINDER = "Vælg et rum."
ROOM_CENTRE = (680, 400)
BUTTON_X = 170
BUTTON_Y0, BUTTON_DY = 200, 125


def intensive(speech: Speech) -> Movie:
    m = scene_movie("intensivafd1")
    s = INTENSIVE_SETUP
    page = m.clip("besog", s, "film_besog_intensiv_1")
    lyd, _ = tell(m, page, INTENSIVE_STORY, speech, stay=False)
    # The chooser says what to do as it opens; the root's narration clip plays on past it.
    reminder = speech.say(INTENSIVE_REMINDER, cast.NARRATOR)
    longer = m.clip("lyd_videre", s + reminder.frames + 8)
    for snd in lyd.sounds:
        longer.sound(snd["frame"], snd["class"])
    longer.sound(s + 2, m.sound("intensivafd1_vaelg_lyd", reminder))
    longer.stop(longer.frames)
    del m.symbols[lyd.id]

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

    finish_root(m, "Et besøg", page, main_name=None, lyd=longer)
    return m


# -- colouring page ------------------------------------------------------------------------

# The drawing is scaled down to leave room for swatches a finger can hit, and moved clear of
# the shell's mascot (bottom left) and close button (top right).
DRAWING_SCALE = 0.66
DRAWING_AT = (118, 116)
SWATCH = 88  # side of a swatch: the smallest tap target
SWATCH_PITCH = 90
SWATCH_X0, SWATCH_Y0 = 700, 172  # centre of the first swatch; four columns, six rows
COLOURING_SAYS = "Nu kan du male billedet fra renografien. Vælg en farve, og tryk så på tegningen."


def speaking_clip(m: Movie, speech: Speech, name: str, text: str, voice=cast.NARRATOR,
                  first: int = 3) -> Clip:
    """A clip that says `text` once, from its frame `first`, and then holds still."""
    snd = speech.say(text, voice)
    clip = m.clip(name, first + snd.frames + 2)
    clip.sound(first, m.sound(f"{m.name}_{name}_lyd", snd))
    clip.stop(clip.frames)
    return clip


def colouring(speech: Speech) -> Movie:
    m = scene_movie("renografi_farve")
    page = m.clip("farve", 1, "farve1_1")  # one frame: the page holds still on it
    page.place(art_ui.full_rect("paper", "#fffdf5"))

    dx, dy = DRAWING_AT
    for name in STACKING:
        obj = m.clip(f"obj_{name}", 1)
        obj.place(region(name))
        page.place(obj, name=name, x=dx, y=dy, s=DRAWING_SCALE)
        page.place(outline(name), x=dx, y=dy, s=DRAWING_SCALE, taps=False)

    ring = art_ui.colour_dot("#ffffff", SWATCH + 2)
    for i, colour in enumerate(SWATCHES, start=1):
        col, row = (i - 1) % 4, (i - 1) // 4
        x, y = SWATCH_X0 + col * SWATCH_PITCH, SWATCH_Y0 + row * SWATCH_PITCH
        page.place(ring, x=x, y=y, taps=False)
        swatch = m.clip(f"swatch_{i}", 1)
        swatch.place(art_ui.colour_dot("#ffffff", SWATCH))
        page.place(swatch, name=f"btn{i}", x=x, y=y, color=flat_color(colour))

    page.place(art_ui.brush_handle(), x=530, y=745, taps=False)
    tip = m.clip("pensel_spids", 1)
    tip.place(art_ui.brush_tip())
    page.place(tip, name="penselSpids", x=530, y=745)

    restart = m.clip("restart_knap", 1)
    restart.place(art_ui.round_button("restart_button", "#4f9de8", "restart", 96))
    page.place(restart, name="restart", x=930, y=712)

    # The wiper rests out of sight on frame 1 and sweeps over the drawing on 2..99.
    wiper = m.clip("visker", 100, "visker_41")
    wiper.place(art_ui.wiper_blade(), frames=(2, 99),
                keys=[key(2, 0, 0, s=0.8, r=-80, tween=True), key(50, 0, 0, s=0.8, r=0,
                                                                   tween=True),
                      key(99, 0, 0, s=0.8, r=80)], taps=False)
    wiper.stop(1)
    page.place(wiper, name="visker", x=380, y=720, taps=False)
    page.place(art_ui.label("Vælg en farve, og tryk på tegningen", 24, fill="#fff3bf"),
               x=390, y=140, taps=False)

    def door_and_voice(root):
        root.place(m.clip("doer_root", 1), name="doer", taps=False)

    def voice(root):
        root.place(speaking_clip(m, speech, "forklaring", COLOURING_SAYS), taps=False)

    finish_root(m, "Mal billedet", page, main_name=None, before_main=door_and_voice,
                after_main=voice)
    return m


# -- question clips page -------------------------------------------------------------------

QUESTIONS = [
    # name, class, frames, end frame, the question (Kiro asks), the answer (the nurse answers);
    # both are said after frame 5, which stops every sound
    ("sp1", "sp_knap1_mc_9", 160, 149, "Gør det ondt?",
     "Kun et lille stik i armen. Kameraet gør slet ikke ondt."),
    ("sp2", "sp_knap2_mc_7", 160, 155, "Hvor længe varer det?",
     "Du ligger under kameraet i cirka en halv time."),
    ("sp3", "sp_knap3_mc_5", 100, 97, "Må mor være med?", "Ja, mor og far må blive."),
    ("sp4", "sp_knap4_mc_2", 120, 114, "Skal jeg ligge stille?",
     "Ja. Så bliver billederne gode."),
]
QUESTIONS_SAY = "Her er fire spørgsmål om renografi. Tryk på et spørgsmål, så får du svaret."
CARD_W, CARD_H = 360, 230
CARD_PLACES = [(304, 260), (704, 260), (304, 540), (704, 540)]
SOUND_FRAME = 6  # frame 5 of a question clip stops every sound; its words start after it


def questions(speech: Speech) -> Movie:
    m = scene_movie("renografi_sp")
    page = m.clip("lunge_sp", 1, "film_lunge_sp_1")  # one frame: the page holds still on it
    page.place(art_ui.backdrop("sporgsmaal"))

    # The halo behind each card pulses in brightness only: drawn at one size it is one cached
    # picture, where a changing size would be resampled on every frame (four large ones, here).
    glow = m.clip("sp_glow", 36)
    glow.place(art_ui.glow(480, height=360),
               keys=[key(1, a=0.7, tween=True), key(18, a=1.0, tween=True), key(36, a=0.7)],
               taps=False)
    for (name, cls, frames, end, question, answer), (x, y) in zip(QUESTIONS, CARD_PLACES):
        asked = speech.say(question, cast.KIRO)
        answered = speech.say(answer, cast.NURSE)
        answer_at = SOUND_FRAME + asked.frames + 4
        if not speech.dry and answer_at + answered.frames > end:
            raise ValueError(f"renografi_sp: the words of {name} outlast its end frame {end}")
        answer_at = min(answer_at, end - 1)
        clip = m.clip(f"question_{name}", frames, cls)
        clip.place(glow, name="glow", taps=False)
        card = art_ui.question_card(question, None, CARD_W, CARD_H)
        shown = art_ui.question_card(question, answer, CARD_W, CARD_H)
        clip.place(card, frames=(1, SOUND_FRAME - 1))
        clip.place(shown, frames=(SOUND_FRAME, frames), keys=wiggle_keys(SOUND_FRAME, end,
                                                                          amount=0.04, turn=2,
                                                                          hop=4))
        clip.sound(SOUND_FRAME, m.sound(f"renografi_sp_{name}_lyd", asked))
        clip.sound(answer_at, m.sound(f"renografi_sp_{name}_svar_lyd", answered))
        clip.stop(1)
        page.place(clip, name=name, x=x, y=y)
    for (name, *_), (x, y) in zip(QUESTIONS, CARD_PLACES):
        page.place(hit_button(m, CARD_W, CARD_H), name=f"{name}_knap", x=x, y=y)

    printer = m.clip("print_knap", 40, "printknap_12")
    printer.place(art_ui.pill_button("print_button", "Print", "#ffffff", size=24, min_w=120,
                                     height=88))
    printer.stop(1).goto_stop(35, 1)
    # Nothing in the app prints: the clip is there for the page, hidden.
    page.place(printer, x=120, y=700, visible=False, taps=False)

    def own_arrow(root):
        arrow = m.clip("videre", 8)
        arrow.place(art_ui.round_button("videre_button", "#06d6a0", "right", 100),
                    keys=[key(1, 0, 0, tween=True), key(4, 14, 0, tween=True), key(8, 0, 0)])
        arrow.place(art_ui.label("Videre", 24), x=-18, y=72)  # clear of the stage edge
        arrow.stop(1).goto_stop(8, 1)
        root.place(arrow, name="rightBtn", x=964, y=384)
        root.place(speaking_clip(m, speech, "forklaring", QUESTIONS_SAY), taps=False)

    finish_root(m, "Spørgsmål", page, after_main=own_arrow)
    return m

