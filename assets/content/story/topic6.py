"""The intensive care unit: Kiro and mor come to see it with the nurse, then a chooser of four
rooms that the nurse shows them one by one. Pello, the guide, says what to do."""

from __future__ import annotations

from .. import art_choices, art_places, art_ui, speech as cast, staging
from ..common import finish_root, scene_movie
from ..reel import Movie, key
from ..speech import Speech
from ..storyboard import Actor as A, Beat as B, Scene, finish, tell
from ..svg import art, circle, path, rect
from ..talker import talker

G = "pello"  # the guide
GUIDE_AT = dict(x=880, depth=185, s=0.7)  # in front on the right, where it stays to choose

ROOMS = [
    # button, room clip, sound class, button text, what Pello says on the first tap, what
    # the nurse says in the room clip, pictures of the room clip: (kind or picture, x, y, scale)
    ("knap1", "ophold", "opholdsstue_lyd", "Opholds-\nstue", "Opholdsstuen.",
     "Her kan familien hvile sig og spise.",
     [("sofa", 70, 110, 0.85), ("tv", 165, -70, 0.7)]),
    ("knap2", "personale", "personale_lyd", "Perso-\nnale", "Personalet.",
     "Læger og sygeplejersker er her dag og nat.",
     [("laege", 150, 78, 0.8)]),
    ("knap3", "stue", "sengestue_lyd", "Senge-\nstue", "Sengestuen.",
     "Her sover barnet. Skærmen holder øje.",
     [(art_places.made_bed, 95, 92, 0.75), (art_places.wall_monitor, 150, -95, 0.6)]),
    ("knap4", "spil", "skabet_lyd", "Skabet", "Skabet med spil.",
     "I skabet er der spil og legetøj at låne.",
     [("spilleskab", 120, 70, 0.9)]),
]

INTENSIVE_SETUP = 369
INTENSIVE_STORY = Scene("intensivafd1", "film_besog_intensiv_1", INTENSIVE_SETUP, "Et besøg",
                        "intensiv", [
    A("skaerm", pic=art_places.wall_monitor(), on="wall", x=450, y=250, stay=False),
    A("seng", pic=art_places.made_bed(), x=590, depth=0, stay=False),
    A("mor", "mor", x=240, depth=10, shown=False, stay=False),
    A("kiro", "kiro", x=345, depth=45, shown=False, stay=False),
    A("sygep", "sygep", x=785, depth=15, stay=False),
], [
    B(G, "Kiro og mor er på besøg på intensiv afdeling.",
      [("pop", "mor"), ("pop", "kiro")], about=("kiro", "mor")),
    B("sygep", "Her passer vi på syge børn.", [("pulse", "skaerm")], sfx="bip_lang",
      about=("seng",), pause=1.0),
    B("sygep", "Kom, så viser jeg jer rundt.", about=("kiro", "mor")),
    B(G, "Tryk på et rum. Tryk igen for at se det."),
], guide=G, start=8, tail=28, pause=0.25)
INTENSIVE_REMINDER = "Vælg et rum."
ROOM_COLOURS = ("#e07a3f", "#1e88c7", "#3f9e4d", "#7b61ff")
ROOM_CENTRE = (680, 400)
PANEL = (520, 400)  # the room clips' panel, centred on ROOM_CENTRE
BUTTON_X = 170
BUTTON_Y0, BUTTON_DY = 200, 125
ARROW_TIP = 78  # the play arrow's tip, right of its place: just clear of the card's edge
NURSE_AT = (-170, 78, 0.8)  # where the nurse stands in a room clip: x, y, scale
ROOM_FIRST = 6  # a room clip shows its room from here; its sound starts on frame 5


def tap_twice() -> object:
    """What lies behind the room clips: a finger that taps a card twice."""
    w, h = PANEL
    s = [rect(4, 4, w - 8, h - 8, 30, fill="#ffffff", width=6),
         rect(150, 110, 220, 120, 22, fill=ROOM_COLOURS[1], width=6),
         rect(172, 132, 176, 76, 14, fill="#ffffff", width=4),
         circle(312, 170, 14, fill=ROOM_COLOURS[1], width=4)]
    for r in (30, 52):  # two taps: two rings round the fingertip
        s.append(circle(262, 196, r, stroke="#ff6b6b", width=6))
    finger = ("M250,196 C250,184 270,184 270,196 L270,268 C282,262 300,266 302,280 "
              "C314,276 330,282 330,298 C342,296 356,304 354,322 L348,352 C344,370 330,382 "
              "310,382 L262,382 C244,382 232,372 226,356 L206,300 C202,288 214,278 226,284 "
              "L250,304 Z")
    s.append(path(finger, fill="#ffd8a8"))
    s.append(path("M270,268 L270,300 M302,280 L302,304 M330,298 L330,312", width=4))
    return art("tap_twice", w, h, "".join(s))


def room_panel() -> object:
    w, h = PANEL
    return art("room_panel", w, h, rect(4, 4, w - 8, h - 8, 30, fill="#fdfcdc", width=6))


def room_picture(kind) -> object:
    return kind() if callable(kind) else staging.picture(kind)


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
        m.sound(sound_class, speech.say(said, cast.NARRATOR))
        # A picture of the room on its card; the plate under it shows its ring and check
        # when it is chosen (art_choices).
        look, under = art_choices.room_card(f"room_button_{i + 1}", caption, ROOM_COLOURS[i],
                                            cards[room])
        w, h = look.bounds[2], look.bounds[3]
        button = m.button(f"room_{knap}", (-w / 2, -h / 2, w, h), [look])
        y = BUTTON_Y0 + i * BUTTON_DY
        page.place(under, frames=chooser, x=BUTTON_X, y=y, taps=False)
        page.place(button, name=knap, frames=chooser, x=BUTTON_X, y=y)

    # Room clips wait empty on frame 1; played from frame 5 the nurse shows and tells their
    # room, then they go back to frame 1. Behind them a finger shows what to do: tap twice.
    cx, cy = ROOM_CENTRE
    page.place(tap_twice(), frames=chooser, x=cx, y=cy, taps=False)
    nurse = staging.picture("sygep")
    nx, ny, ns = NURSE_AT
    for knap, room, sound_class, caption, said, words, pictures in ROOMS:
        snd = speech.say(words, cast.NURSE)
        length = max(120, 5 + snd.frames + 24)
        clip = m.clip(f"room_{room}", length)
        clip.stop(1).goto_stop(length, 1)
        clip.sound(5, m.sound(f"intensivafd1_{room}_fortaelling_lyd", snd))
        shown = (ROOM_FIRST, length)
        clip.place(room_panel(), frames=shown, taps=False,
                   keys=[key(ROOM_FIRST, s=0.8, a=0.0, tween=True), key(14, s=1.0, a=1.0)])
        for kind, px, py, sc in pictures:
            clip.place(room_picture(kind), frames=shown, taps=False,
                       keys=[key(ROOM_FIRST, px, py + 40, s=sc, a=0.0, tween=True),
                             key(16, px, py, s=sc, a=1.0)])
        # The nurse says it, her beak moving; she comes afresh each time the clip is played
        # from frame 5, so her mouth keeps time with her voice.
        says = talker(m, f"sygep_{room}", nurse, length - ROOM_FIRST + 1,
                      [(1, snd.levels[ROOM_FIRST - 5:])], seed=len(room))
        clip.place(says, frames=shown, taps=False,
                   keys=[key(ROOM_FIRST, nx, ny, s=ns, a=0.0, tween=True),
                         key(12, nx, ny, s=ns, a=1.0)])
        face = staging.mark(nurse, "face", nx, ny, ns)
        bub = art_ui.bubble(words, 300, 24, tail="down")
        bx = min(max(face[0] + face[2] / 2 + 40, -PANEL[0] / 2 + bub.bounds[2] / 2 + 14),
                 PANEL[0] / 2 - bub.bounds[2] / 2 - 14)
        clip.place(bub, frames=(ROOM_FIRST + 2, length), x=bx, y=face[1] - 4, taps=False)
        page.place(clip, name=room, frames=chooser, x=cx, y=cy)

    # Pello, in its corner, says what to do (the room buttons fill the corner above it: its
    # words were in a bubble a moment before, with the introduction's last line).
    arrow = m.clip("play_pil", 1)
    arrow.place(art_ui.pointer_arrow_at(ARROW_TIP), taps=False)
    page.place(arrow, name="play_pil", frames=chooser, x=BUTTON_X + 70, y=BUTTON_Y0,
               visible=False, taps=False)
    page.place(art_ui.label("Vælg et rum", 28, fill="#fff3bf"), frames=chooser, x=BUTTON_X,
               y=100 + 20, taps=False)

    finish_root(m, "Et besøg", page, main_name=None, lyd=lyd)
    return m


BUILDERS = {"intensivafd1": intensive}
