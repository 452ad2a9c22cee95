"""Renography: Kiro gets a little tracer through a tube in the arm, lies still under the camera
and sees the pictures; then four questions and a page to colour."""

from __future__ import annotations

from .. import art_choices, art_ui, speech as cast
from ..colouring import STACKING, SWATCHES, outline, region
from ..common import finish_root, hit_button, scene_movie, wiggle_keys
from ..reel import Clip, Movie, flat_color, key
from ..speech import Speech
from ..hotspot_scenes import build
from ..storyboard import Actor as A, Beat as B, Scene, Spot
from .points import Points

G = "pello"  # the guide: Pello explains and invites, in the scene with the others


# renografi1: in the little room before the camera: the cream, the tube, the tracer.
R1 = [
    A("mor", "mor", x=350, depth=10, shown=False),
    A("bakke", "bakke", x=665, depth=10),
    A("kugle", "sporkugle", on="bakke"),
    A("kiro", "kiro", x=510, depth=20, shown=False),
    A("roer", "roer_arm", on="kiro.arm", shown=False),
    A("sygep", "sygep", x=786, depth=24, shown=False),
]
R1_AT = Points("proeverum", R1)
R1 += [A("prik1", "sporprik", at=R1_AT.at("kugle"), shown=False),
       A("prik2", "sporprik", at=R1_AT.at("kugle"), shown=False)]
R1_TRACER = [R1_AT.mark("kiro", "arm", 90, -14), R1_AT.mark("kiro", "arm", 40, -4),
             R1_AT.mark("kiro", "arm")]

# renografi2: the camera room: a narrow bed on a pillar, the camera under it.
R2 = [
    A("film", "film0", on="wall", x=815, y=225, is_="film"),
    A("film_b", "film1", on="wall", x=815, y=225, shown=False, is_="film"),
    A("apparat", "kamera_hoved", at=(450, 528)),
    A("stativ", "kamera_stativ", x=500, depth=48),
    A("kiro_gaar", "kiro", x=300, depth=40, shown=False),
    A("kiro", "kiro_ligger", on="stativ", x=500, shown=False),
    A("roer", "roer_arm", on="kiro.arm", shown=False),
    A("sygep", "sygep", x=236, depth=36, shown=False),
    A("mor", "mor", x=784, depth=30, shown=False),
]
R2_AT = Points("scannerrum", R2)
# The camera comes up under the bed, close to Kiro's back, but never touches the bed.
R2_CAMERA_UP = (450, R2_AT.mark("stativ", "bed")[1] + 34 + 50 + 8)

R3 = [
    A("skaerm", "nyre_skaerm", on="wall", x=720, y=245),
    A("laege", "laege", x=530, depth=24, shown=False),
    A("kiro", "kiro_glad", x=380, depth=30),  # it is over, and he was brave
    A("plaster", "plaster", on="kiro.arm", shown=False),
    A("far", "far", x=242, depth=110, shown=False),
    A("kasse", "legekasse", x=660, depth=140, shown=False),
]
# The screen shows the two kidneys and, below them, the bladder (where its picture draws them).
_SX, _SY = Points("kontor", R3).at("skaerm")
R3_KIDNEYS = ((_SX - 40, _SY - 14), (_SX + 40, _SY - 14))
R3_BLADDER = (_SX, _SY + 56)
R3[1:1] = [A("lys1", "nyre_lys", at=R3_KIDNEYS[0], shown=False),
           A("lys2", "nyre_lys", at=R3_KIDNEYS[1], shown=False),
           A("tis1", "tisdraabe", at=(R3_KIDNEYS[0][0] + 14, R3_KIDNEYS[0][1] + 20), shown=False),
           A("tis2", "tisdraabe", at=(R3_KIDNEYS[1][0] - 14, R3_KIDNEYS[1][1] + 20), shown=False)]

BOARDS = [
    Scene("renografi1", "film_renografi1_1", 629, "Sporstoffet", "proeverum", R1, [
        B(G, "Her kommer Kiro.",
          [("in", "kiro", -500), ("at", 10, ("in", "mor", -400))], about=("kiro",),
          moving=("kiro",)),
        B(G, "Lægen vil se, hvor godt nyrerne arbejder.", [("at", 30, ("in", "sygep", 300))],
          about=("kiro",)),
        B("sygep", "Hej, Kiro. Cremen på din arm gør, at det næsten ikke stikker."),
        B("sygep", "Nu får du et lille, blødt rør i armen.",
          [("show", "roer"), ("pulse", "roer")], sfx="pling", about=("roer", "kiro")),
        B("sygep", "Gennem røret får du lidt sporstof.",
          [("show", "prik1"), ("path", "prik1", R1_TRACER), ("at", 20, ("show", "prik2")),
           ("at", 20, ("path", "prik2", R1_TRACER, 40))],
          about=("kugle", "roer")),
        B(G, "Det rejser med blodet hen til nyrerne.",
          [("hide", "prik1"), ("hide", "prik2"), ("pulse", "kugle")], about=("kugle",)),
        B("mor", "Du er så modig, Kiro.", about=("kiro",)),
        B(G, "Tryk på kuglen med sporstoffet.", about=("kugle",)),
    ], guide=G, e=[
        Spot("kugle", "sporkugle", "Sporstoffet",
             "Sporstoffet rejser med blodet til nyrerne. Så kan kameraet se dem."),
    ], start=8, tail=28, pause=0.25),
    Scene("renografi2", "film_renografi2_1", 1133, "Kameraet", "scannerrum", R2, [
        B(G, "Nu går Kiro og mor ind til kameraet.",
          [("in", "kiro_gaar", -400), ("in", "mor", 300)], about=("kiro_gaar", "mor"),
          moving=("kiro_gaar", "mor")),
        B(G, "Kiro lægger sig på en smal seng.",
          [("swap", "kiro_gaar", "kiro"), ("at", 30, ("in", "sygep", -120))],
          about=("kiro",)),
        B("sygep", "Læg dig bare godt til rette."),
        B(G, "Kameraet er under sengen.", [("pulse", "apparat")], about=("apparat",)),
        B(None, None, [("to", "apparat", *R2_CAMERA_UP, 40)], sfx="summen"),
        B("kiro", "Rører det mig?", about=("apparat",)),
        B("sygep", "Nej, kameraet rører dig ikke. Det gør slet ikke ondt.",
          about=("apparat",)),
        B("sygep", "Nu får du sporstoffet gennem røret.", [("show", "roer"), ("pulse", "roer")],
          about=("roer",)),
        B(G, "Kameraet tager billeder af nyrerne.", sfx="bip", about=("kiro",)),
        B(G, "Kiro skal ligge helt stille i en halv time.", about=("kiro",)),
        B("mor", "Jeg sidder lige her hos dig hele tiden.", about=("kiro",)),
        B(G, "Imens må Kiro gerne se en film.",
          [("swap", "film", "film_b"), ("at", 18, ("swap", "film_b", "film")),
           ("at", 36, ("swap", "film", "film_b"))], about=("film",)),
        B("kiro", "Jeg ligger stille som en mus.", [("at", 40, ("out", "sygep", -300))]),
        B(G, "Tryk på kameraet.", about=("apparat",)),
    ], guide=G, e=[
        Spot("apparat", "kamera_hoved", "Kameraet",
             "Kameraet under sengen kommer helt tæt på, men det rører dig ikke.", who="mor"),
    ], start=8, tail=28, pause=0.25),
    Scene("renografi3", "film_renografi3_2", 993, "Billederne", "kontor", R3, [
        B(G, "Så er det slut."),
        B(G, "Røret kommer ud, og Kiro får et plaster på.",
          [("show", "plaster"), ("at", 40, ("show", "far"))], sfx="pling",
          about=("plaster", "kiro")),
        B("far", "Hvor var du dygtig til at ligge stille, Kiro!",
          [("at", 40, ("in", "laege", 350))], about=("kiro",)),
        B(G, "Lægen viser billederne på skærmen.", about=("skaerm",)),
        B("laege", "Her er dine to nyrer. De lyser, hvor sporstoffet er.",
          [("show", "lys1"), ("at", 12, ("show", "lys2"))], about=("skaerm",)),
        B(G, "Sporstoffet løber gennem nyrerne og ned i blæren.",
          [("show", "tis1"), ("to", "tis1", *R3_BLADDER), ("show", "tis2"),
           ("to", "tis2", *R3_BLADDER)],
          about=("skaerm",)),
        B("laege", "Dine nyrer arbejder. Sporstoffet tisser du ud igen i dag.",
          [("hide", "tis1"), ("hide", "tis2")], about=("skaerm",)),
        B("kiro", "Må jeg gå hjem nu?", [("at", 30, ("show", "kasse"))], about=("laege",)),
        B("laege", "Ja. Men først må du vælge en lille gave i legekassen.",
          [("pulse", "kasse")], sfx="pling", about=("kasse",)),
        B(G, "Tryk på legekassen.", about=("kasse",)),
    ], guide=G, e=[
        Spot("kasse", "legekasse", "Legekassen",
             "I kassen er der legetøj. Du må vælge en lille gave."),
    ], start=8, tail=28, pause=0.25, children={48: 11}),
]


# The drawing is scaled down to leave room for swatches a finger can hit, and moved clear of
# the shell's mascot (bottom left) and close button (top right).
DRAWING_SCALE = 0.66
DRAWING_AT = (118, 116)
SWATCH = 88  # side of a swatch: the smallest tap target
SWATCH_PITCH = 90
SWATCH_X0, SWATCH_Y0 = 700, 172  # centre of the first swatch; four columns, six rows
COLOURING_SAYS = ("Nu er Kiro færdig med renografien. Godt klaret! Mal billedet: vælg en farve, "
                  "og tryk så på tegningen.")


def swatch_places() -> list:
    """The centres of the swatches, four columns and six rows."""
    return [(SWATCH_X0 + (i % 4) * SWATCH_PITCH, SWATCH_Y0 + (i // 4) * SWATCH_PITCH)
            for i in range(len(SWATCHES))]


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
    # The ring that edges each swatch never changes: it is drawn on the paper.
    rings = "".join(art_ui.dot_shape(x, y, "#ffffff", SWATCH + 2) for x, y in swatch_places())
    page.place(art_ui.full_rect("paper", "#fffdf5", drawn=rings))

    dx, dy = DRAWING_AT
    for name in STACKING:
        obj = m.clip(f"obj_{name}", 1)
        shape = region(name, DRAWING_SCALE)
        obj.place(shape)
        # A small part (a beak, a tap) is hit within an empty square of a finger's size
        # around it, so a child can paint it; the part lies above the larger ones around it.
        x, y, w, h = shape.bounds
        if w < SWATCH or h < SWATCH:
            pw, ph = max(w, SWATCH), max(h, SWATCH)
            obj.place(art_ui.hit_area(pw, ph), x=x + w / 2, y=y + h / 2)
        page.place(obj, name=name, x=dx, y=dy)
        for piece in outline(name, DRAWING_SCALE):
            page.place(piece, x=dx, y=dy, taps=False)

    for i, (colour, (x, y)) in enumerate(zip(SWATCHES, swatch_places()), start=1):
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
     "Du ligger stille på sengen i cirka en halv time."),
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

    # The halo behind each card glows steadily, its opacity drawn into its pictures: a copied
    # picture costs a fraction of one painted with an opacity on every frame (four large ones).
    # It reaches 40 units past the card, bright where it meets it; its middle is left out up to
    # 12 units inside the card's edge, where the card's rounded corners still cover it.
    glow = m.clip("sp_glow", 36)
    for piece in art_ui.card_halo(CARD_W + 80, CARD_H + 90, CARD_W - 24, CARD_H - 24):
        glow.place(piece, taps=False)
    pictures = art_choices.question_pictures()
    blank = art_choices.question_card_blank("card_sp", CARD_W, CARD_H)
    for i, ((name, cls, frames, end, question, answer), (x, y)) in enumerate(
            zip(QUESTIONS, CARD_PLACES)):
        asked = speech.say(question, cast.KIRO)
        answered = speech.say(answer, cast.NURSE)
        answer_at = SOUND_FRAME + asked.frames + 4
        if not speech.dry and answer_at + answered.frames > end:
            raise ValueError(f"renografi_sp: the words of {name} outlast its end frame {end}")
        answer_at = min(answer_at, end - 1)
        clip = m.clip(f"question_{name}", frames, cls)
        clip.place(glow, name="glow", taps=False)
        # Unasked, the cards differ only in their question: the rest is one picture, drawn once
        # for all four on the page's first frame, and each question lies over it.
        card = m.clip(f"unasked_{name}", 1)
        card.place(blank)
        card.place(art_choices.question_card_words(f"card_{name}", question, pictures[i], CARD_W,
                                                   CARD_H))
        shown = art_choices.question_card(f"card_{name}_svar", question, answer, pictures[i],
                                          CARD_W, CARD_H)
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
        # No Pello of the page's own here: a tap on a question stops every sound, and a beak
        # drawn to move with the words would go on moving after them.
        root.place(speaking_clip(m, speech, "forklaring", QUESTIONS_SAY), taps=False)

    finish_root(m, "Spørgsmål", page, after_main=own_arrow)
    return m


BUILDERS = {b.scene: (lambda speech, b=b: build(b, speech)) for b in BOARDS}
BUILDERS.update({"renografi_sp": questions, "renografi_farve": colouring})
