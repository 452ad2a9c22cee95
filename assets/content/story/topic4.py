"""Renography: the three hotspot scenes, the question page and the colouring page."""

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


SCENES = [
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
]


# -- question clips page -------------------------------------------------------------------

QUESTIONS = [
    # name, class, frames, end frame, question, answer (spoken after frame 5)
    ("sp1", "sp_knap1_mc_9", 160, 149, "Gør det ondt?", "Gør det ondt? Nej, kun et lille stik."),
    ("sp2", "sp_knap2_mc_7", 160, 155, "Hvor længe varer det?",
     "Hvor længe varer det? Cirka en halv time."),
    ("sp3", "sp_knap3_mc_5", 100, 97, "Må mor være med?", "Må mor være med? Ja!"),
    ("sp4", "sp_knap4_mc_2", 120, 114, "Skal jeg ligge stille?",
     "Skal jeg ligge stille? Ja, helt stille."),
]
ANSWERS = {
    "sp1": "Nej, kun et lille stik.",
    "sp2": "Cirka en halv time.",
    "sp3": "Ja!",
    "sp4": "Ja, helt stille.",
}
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
    for (name, cls, frames, end, question, spoken), (x, y) in zip(QUESTIONS, CARD_PLACES):
        snd = speech.say(spoken, cast.KIRO)
        if SOUND_FRAME + snd.frames > end:
            raise ValueError(f"renografi_sp: the words of {name} outlast its end frame {end}")
        clip = m.clip(f"question_{name}", frames, cls)
        clip.place(glow, name="glow", taps=False)
        card = art_ui.question_card(question, None, CARD_W, CARD_H)
        answer = art_ui.question_card(question, ANSWERS[name], CARD_W, CARD_H)
        clip.place(card, frames=(1, SOUND_FRAME - 1))
        clip.place(answer, frames=(SOUND_FRAME, frames), keys=wiggle_keys(SOUND_FRAME, end,
                                                                           amount=0.04, turn=2,
                                                                           hop=4))
        clip.sound(SOUND_FRAME, m.sound(f"renografi_sp_{name}_lyd", snd))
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
        arrow.place(art_ui.label("Videre", 24), x=0, y=72)
        arrow.stop(1).goto_stop(8, 1)
        root.place(arrow, name="rightBtn", x=964, y=384)

    finish_root(m, "Spørgsmål", page, after_main=own_arrow)
    return m


# -- colouring page ------------------------------------------------------------------------

def colouring(speech: Speech) -> Movie:
    m = scene_movie("renografi_farve")
    page = m.clip("farve", 1, "farve1_1")  # one frame: the page holds still on it
    page.place(art_ui.full_rect("paper", "#fffdf5"))

    for name in STACKING:
        obj = m.clip(f"obj_{name}", 1)
        obj.place(region(name))
        page.place(obj, name=name)
        page.place(outline(name), taps=False)

    ring = art_ui.colour_dot("#ffffff", 70)
    for i, colour in enumerate(SWATCHES, start=1):
        col, row = (i - 1) % 3, (i - 1) // 3
        x, y = 852 + col * 64, 134 + row * 64
        page.place(ring, x=x, y=y, taps=False)
        swatch = m.clip(f"swatch_{i}", 1)
        swatch.place(art_ui.colour_dot("#ffffff", 58))
        page.place(swatch, name=f"btn{i}", x=x, y=y, color=flat_color(colour))

    page.place(art_ui.brush_handle(), x=880, y=700, taps=False)
    tip = m.clip("pensel_spids", 1)
    tip.place(art_ui.brush_tip())
    page.place(tip, name="penselSpids", x=880, y=700)

    restart = m.clip("restart_knap", 1)
    restart.place(art_ui.round_button("restart_button", "#4f9de8", "restart", 96))
    page.place(restart, name="restart", x=970, y=700)

    # The wiper rests out of sight on frame 1 and sweeps over the drawing on 2..99.
    wiper = m.clip("visker", 100, "visker_41")
    wiper.place(art_ui.wiper_blade(), frames=(2, 99),
                keys=[key(2, 0, 0, r=-80, tween=True), key(50, 0, 0, r=0, tween=True),
                      key(99, 0, 0, r=80)], taps=False)
    wiper.stop(1)
    page.place(wiper, name="visker", x=410, y=790, taps=False)
    page.place(art_ui.label("Vælg en farve, og tryk på tegningen", 24, fill="#fff3bf"),
               x=410, y=100, taps=False)

    def door(root):
        root.place(m.clip("doer_root", 1), name="doer", taps=False)

    finish_root(m, "Mal billedet", page, main_name=None, before_main=door)
    return m


BUILDERS = {"renografi_sp": questions, "renografi_farve": colouring}
