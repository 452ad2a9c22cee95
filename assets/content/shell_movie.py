"""The shell movie: start-up (frame 1), title screen (2), topic menu (3), scene player (4).

The shell's code binds the four frame scripts and reaches the objects below by instance name.
The scene player's objects are placed once across frames 3 and 4, so that they stay one object
while the shell moves between the menu and a scene; the menu's own objects live on frame 3 only.
"""

from __future__ import annotations

from . import art_choices, art_ui, speech as cast
from .art_people import person
from .catalogue import TOPICS
from .reel import Movie, key, tint_color
from .speech import Speech
from .svg import with_marks

INTRO_TEXT = ("Hej, og velkommen! Jeg hedder Pello. Her kan du lære om nyrerne, om dialyse og "
              "om at få en ny nyre. Tryk på start for at begynde.")
MENU_TEXT = ("Vælg et emne. Tryk én gang for at høre, hvad det handler om. "
             "Tryk igen for at starte.")

ABOUT = ("Denne app er lavet til børn, der har en nyresygdom, og til deres familier. "
         "Her kan du se og høre, hvordan nyrerne virker, hvad dialyse er, hvad der sker ved "
         "en renografi, og hvordan det er at få en ny nyre.\n\nBillederne og stemmerne er "
         "foreløbige.")
CONTENTS = "\n".join(f"{i}. {title}" for i, (title, _) in enumerate(TOPICS, start=1))
GUIDE = ("Tryk på Start for at komme til menuen.\n"
         "Tryk én gang på et emne for at høre, hvad det handler om. "
         "Tryk igen for at åbne det.\n"
         "Brug pilene til at gå frem og tilbage.\n"
         "Tryk på de ting, der lyser, for at se og høre mere.\n"
         "Tryk på krydset for at komme tilbage til menuen.")

# What each topic is about, said when its button is first tapped: one or two short sentences.
PREVIEWS = (
    "Nyrerne gør dit blod rent. Se, hvordan de gør.",
    "Kiro får dialyse på hospitalet. En maskine renser hans blod.",
    "Fimme får dialyse derhjemme. Om natten, mens hun sover.",
    "Kameraet tager billeder af Kiros nyrer. Det gør ikke ondt.",
    "Kiro er hjemme. Han tager medicin, spiser og leger.",
    "Kom med på besøg. Her passer de på meget syge børn.",
    "Kiro får en ny nyre. Se, hvad der sker på hospitalet.",
)
# Where the topic buttons stand: two columns, four rows from the top (origin: the middle of
# the left edge).
TOPIC_Y0, TOPIC_DY = 190, 112
INFO = (70, 70)
MENU_PELLO = (640, 600, 0.8)  # where Pello stands on the menu (his origin) and his size
# The topics' titles on their buttons, broken where they fit beside the picture.
LABELS = ("Sådan virker\nnyrerne", "Hæmo-\ndialyse", "Pose-\ndialyse", "Renografi", "Hjemme",
          "Intensiv\nafdeling", "Ny nyre")
# Deep enough that the ring and check of a chosen button stand out from its washed colour.
TOPIC_COLOURS = ("#e07a3f", "#d64550", "#3f9e4d", "#7b61ff", "#c98a00", "#1e88c7", "#c2459f")

# When a topic closes, back on the menu: praise, and an invitation to choose again.
WELCOME_BACK = "Godt gået! Vælg et nyt emne."

# Overlays: centre x, y, width, height. They lie above the start button, which stays
# uncovered and working while one is open.
PANEL = (512, 212, 960, 384)
START = (512, 500)

# Where the scene player's controls and mascot stand over every scene: centre x, y and the
# size of what is drawn there. Scene art keeps clear of these (layout.py reads them).
RIGHT_ARROW = (964, 384, 100, 100)
LEFT_ARROW = (60, 384, 100, 100)
CLOSE = (964, 60, 100, 100)
MASCOT = (70, 690, 100, 125)
MASCOT_BOB = 8  # the mascot rises this far and back while it waits


def build(speech: Speech) -> Movie:
    m = Movie("shell", "Shell", 4)
    root = m.root
    # A shell looked at without its code stays on the title screen.
    root.stop(2)

    root.place(art_ui.backdrop("menu"))
    _title_screen(m, speech)
    _menu(m, speech)
    _player(m)
    return m


def _bounce_clip(m: Movie, sid: str, pic, dx: float, cls: str | None = None):
    """A clip that waits on frame 1 and, played, bounces once and waits again."""
    c = m.clip(sid, 10, cls)
    c.place(pic, keys=[key(1, 0, 0, s=1.0, tween=True), key(4, dx, 0, s=1.12, tween=True),
                       key(7, -dx / 2, 0, s=0.96, tween=True), key(10, 0, 0, s=1.0)])
    c.stop(1).goto_stop(10, 1)
    return c


def _title_screen(m: Movie, speech: Speech) -> None:
    root = m.root
    f2 = (2, 2)
    root.place(art_ui.label("Kiro og nyrerne", 56, fill="#fffdf5", pad=40), frames=f2, x=512,
               y=96, taps=False)
    root.place(art_ui.label("En app om nyresygdom for børn", 28, fill="#fef6e4"), frames=f2,
               x=512, y=170, taps=False)
    root.place(person("kiro"), frames=f2, x=820, y=440, taps=False)
    root.place(person("pello"), frames=f2, x=190, y=480, taps=False)

    # The overlay buttons along the bottom, the start button in the middle.
    names = [("m_om_btn", "Om", "#ffe8a3"), ("m_indhold_btn", "Indhold", "#c7f0bd"),
             ("m_bruger_btn", "Brugervejledning", "#bde0fe")]
    looks = [art_ui.pill_button(f"btn_{n}", t, c, size=28, min_w=180) for n, t, c in names]
    gap = 30
    total = sum(lk.bounds[2] for lk in looks) + gap * (len(looks) - 1)
    x = 512 - total / 2
    for (name, _, _), look in zip(names, looks):
        w, h = look.bounds[2], look.bounds[3]
        b = m.button(name, (-w / 2, -h / 2, w, h), [look])
        root.place(b, name=name, frames=f2, x=x + w / 2, y=700)
        x += w + gap

    start = m.clip("start_knap", 36)
    start.place(art_ui.pill_button("start_look", "Start", "#06d6a0", size=44, min_w=280,
                                   height=120),
                keys=[key(1, s=1.0, tween=True), key(18, s=1.06, tween=True), key(36, s=1.0)])
    root.place(start, name="start_btn", frames=f2, x=START[0], y=START[1])

    intro = speech.say(INTRO_TEXT, cast.MASCOT)
    m.sound("Intro_lyd", intro)
    length = max(200, intro.frames + 12)
    intro_clip = m.clip("intro_lyd", length)
    intro_clip.sound(1, "Intro_lyd")
    intro_clip.place(art_ui.bubble("Hej! Velkommen!", 240, 26), frames=(1, intro.frames),
                     x=240, y=350, taps=False)
    intro_clip.stop(length)
    root.place(intro_clip, name="intro_lyd", frames=f2, taps=False)

    # The three backdrops share one white panel, each tinted its own colour.
    cx, cy, pw, ph = PANEL
    panel = art_ui.art_panel(pw, ph)
    for name, colour in (("omOverlay", 0xFFE8A3), ("indholdOverlay", 0xC7F0BD),
                         ("brugerOverlay", 0xBDE0FE)):
        backdrop = m.clip(name, 1)
        backdrop.place(panel, color=tint_color(colour, 0.6))
        root.place(backdrop, name=name, frames=f2, x=cx, y=cy, visible=False)

    content = m.clip("content", 4)
    content.stop(1)
    for frame, (heading, words, align) in enumerate(
            (("Om appen", ABOUT, "middle"), ("Indhold", CONTENTS, "start"),
             ("Brugervejledning", GUIDE, "middle")), start=2):
        content.place(art_ui.text_panel(heading, words, pw, ph, fill=None, align=align),
                      frames=(frame, frame))
    close = art_ui.round_button("close_small", "#ef476f", "close", 88)
    close_btn = m.button("content_luk", (-44, -44, 88, 88), [close])
    content.place(close_btn, name="contentBtn", x=pw / 2 - 54, y=-ph / 2 + 54)
    root.place(content, name="content", frames=f2, x=cx, y=cy, visible=False)


def _menu(m: Movie, speech: Speech) -> None:
    root = m.root
    f3 = (3, 3)
    root.place(art_ui.label("Hvad vil du lære om?", 40, fill="#fffdf5", pad=30), frames=f3,
               x=512, y=70, taps=False)

    info = art_ui.round_button("info_look", "#4f9de8", "info", 96)
    root.place(m.button("info_knap", (-48, -48, 96, 96), [info]), name="info_btn", frames=f3,
               x=INFO[0], y=INFO[1])

    # Two columns of wide buttons, each a picture of its topic beside its title; under each
    # lies its plate, which its ring and check show when it is chosen (art_choices).
    width, height = 450, 108
    pictures = art_choices.topic_pictures()
    for i in range(len(TOPICS)):
        m.sound(f"AppSound{i + 1:02d}", speech.say(PREVIEWS[i], cast.MASCOT))
        look, under = art_choices.topic_button(f"topic_{i + 1}", LABELS[i], TOPIC_COLOURS[i],
                                               pictures[i], width, height)
        b = m.button(f"topic_{i + 1}", (0, -height / 2, width, height), [look])
        col, row = (0, i) if i < 4 else (1, i - 4)
        x, y = 50 + col * 474, TOPIC_Y0 + row * TOPIC_DY
        root.place(under, frames=f3, x=x, y=y, taps=False)
        root.place(b, name=f"btn{i + 1}", frames=f3, x=x, y=y)

    arrow = art_ui.play_arrow()
    root.place(m.button("play_pil_knap", (-10, -46, 92, 92), [arrow]), name="play_pil",
               frames=f3, x=50, y=TOPIC_Y0, visible=False)

    # Pello stands by the loudspeaker that shows while he says what to do.
    x, y, scale = MENU_PELLO
    pello = m.clip("pello_menu", 36)
    pello.place(person("pello"), keys=[key(1, 0, 0, s=scale, tween=True),
                                       key(18, 0, -MASCOT_BOB, s=scale, tween=True),
                                       key(36, 0, 0, s=scale)], taps=False)
    root.place(pello, frames=f3, x=x, y=y, taps=False)

    narration = speech.say(MENU_TEXT, cast.MASCOT)
    m.sound("Menu_lyd", narration)
    length = 2 + narration.frames + 12
    lyd = m.clip("menu_lyd", length)
    lyd.stop(1)
    lyd.sound(2, "Menu_lyd")
    lyd.place(art_ui.speaker(), frames=(2, 2 + narration.frames),
              keys=[key(2, s=1.0, tween=True), key(14, s=1.15, tween=True), key(26, s=1.0)],
              taps=False)
    lyd.stop(length)
    root.place(lyd, name="lyd", frames=f3, x=760, y=540, taps=False)

    m.sound("Hej_igen", speech.say(WELCOME_BACK, cast.MASCOT))


def _player(m: Movie) -> None:
    root = m.root
    f34 = (3, 4)
    dark = m.clip("dark_bg", 1)
    dark.place(art_ui.full_rect("dark", "#1d2340", 1.0, "Et øjeblik ..."), taps=False)
    root.place(dark, name="darkBg", frames=f34, visible=False)

    for name in ("target", "target2", "target_taske"):
        root.place(m.clip(f"container_{name}", 1), name=name, frames=f34)

    fader = m.clip("fader", 16)
    fader.place(art_ui.full_rect("fade", "#000000"), frames=(2, 15),
                keys=[key(2, a=0.0, tween=True), key(8, a=0.5, tween=True), key(15, a=0.0)],
                taps=False)
    fader.stop(1).goto_stop(16, 1)
    root.place(fader, name="fader", frames=f34, taps=False)

    mascot = m.clip("pello", 36)
    # The mascot is the guide of every scene: it tells the content check who it is, and where
    # its face is (the scenes' bubbles point at it and keep clear of it).
    look = with_marks(person("pello", 0.5), key=person("pello", 0.5).key, is_="pello",
                      marks={"face": (-30, -27, 60, 40)})
    mascot.place(look, keys=[key(1, 0, 0, tween=True),
                                             key(18, 0, -MASCOT_BOB, tween=True),
                                             key(36, 0, 0)], taps=False)
    root.place(mascot, name="pello_figur", frames=f34, x=MASCOT[0], y=MASCOT[1], visible=False,
               taps=False)

    notice = m.clip("ingen_scene", 1)
    notice.place(art_ui.notice("Der er ikke mere her. Tryk på krydset."), taps=False)
    root.place(notice, name="noscene", frames=f34, x=512, y=384, visible=False, taps=False)

    right = _bounce_clip(m, "pil_hoejre", art_ui.round_button("arrow_right", "#06d6a0", "right"),
                         14)
    left = _bounce_clip(m, "pil_venstre", art_ui.round_button("arrow_left", "#06d6a0", "left"),
                        -14)
    root.place(right, name="rightBtn", frames=f34, x=RIGHT_ARROW[0], y=RIGHT_ARROW[1],
               visible=False)
    root.place(left, name="leftBtn", frames=f34, x=LEFT_ARROW[0], y=LEFT_ARROW[1], visible=False)

    close = _bounce_clip(m, "luk", art_ui.round_button("close", "#ef476f", "close"), 0,
                         cls="lukkeknap_mc")
    root.place(close, name="lukke", frames=f34, x=CLOSE[0], y=CLOSE[1], visible=False)
