"""Hotspot scenes staged with actors: beats of (who speaks, what is said, what moves).

A board names its place, its actors (everyone and everything on the picture, with where they
stand at the end of the introduction) and its beats. The beats are spread over the whole
introduction: the first starts at once, the pauses between them are even, and the last (the
invitation to tap) ends a little over two seconds before the set-up frame. A board whose words
are too few or too many for its introduction stops the build with a message saying by how much.

Every spoken line is on screen while it is said: the narrator's in a caption under the title,
a character's in a bubble over that character. A speaking character's beak opens on the frames
where its own sound is loud (measured when the sound was made), its eyes blink now and then
(talker.py). Where storyboard.py shows and hides props, a board moves its actors: they walk in
and out, glide along paths, grow for a moment, give way to another picture of themselves.
"""

from __future__ import annotations

from dataclasses import dataclass, field

from . import art_places, art_ui
from .art_things import THINGS
from .common import finish_root, hit_over, place_glow, scene_movie
from .hotspot_scenes import attach_line
from .reel import Clip, Movie, key
from .speech import NARRATOR, VOICES, Speech
from .talker import add_face, face_of

START = 8  # first frame of the first beat
TAIL = 28  # frames from the end of the last sound file (with its quiet end) to the set-up frame
MIN_GAP, MAX_GAP = 6, 46  # pause between two beats, in frames
HINT = "Tryk på det, der lyser!"
GLOW = 1.15  # a glow's size against its item's
# Figures stay between the shell's arrows (and a margin around them) while they move.
STAGE_LEFT, STAGE_RIGHT = 122, 902

# Pictures of a character in another pose or dress, and the picture kind whose face they share
# (the face lies where it lies in that kind's picture). Sleeping and lying figures have none.
FACE_LIKE = {"mor_blomster": "mor", "laege_kirurg": "laege", "sygep_kirurg": "sygep"}
CHARACTER_OF = {"kiro_ligger": "kiro", "kiro_sover": "kiro", **FACE_LIKE}


def face_kind(kind: str) -> str | None:
    k = FACE_LIKE.get(kind, kind)
    return k if face_of(k) else None


def character_of(kind: str) -> str | None:
    if kind in CHARACTER_OF:
        return CHARACTER_OF[kind]
    face = face_of(kind)
    return face[1] if face else None


def voice_of(character: str | None):
    return VOICES.get(character, NARRATOR) if character else NARRATOR


def picture(kind: str):
    if kind in art_places.PROPS:
        return art_places.PROPS[kind]()
    return THINGS[kind]()


@dataclass
class Actor:
    name: str
    kind: str
    x: float
    y: float
    shown: bool = True  # shown from the start; otherwise a beat brings it in
    who: str | None = None  # the character it is, for its voice (default from its kind)
    r: float = 0.0
    s: float = 1.0

    @property
    def character(self) -> str | None:
        return self.who or character_of(self.kind)


@dataclass
class Beat:
    who: str | None  # an actor's name, or None for the narrator
    line: str | None = None  # None: a beat of sound effect only
    do: list = field(default_factory=list)  # actions, see Board.animate
    sfx: str | None = None


@dataclass
class Spot:
    name: str
    kind: str
    label: str
    line: str
    who: str | None = None  # who speaks the line (default: the character of the kind)
    glow: str | None = None
    knap: str | None = None
    inner_lyd: bool = True
    at: tuple | None = None  # default: where the actor of the same name ends up


@dataclass
class Board:
    scene: str
    cls: str
    setup: int
    subtitle: str
    place: str
    actors: list
    beats: list
    a: list = field(default_factory=list)
    b: list = field(default_factory=list)
    e: list = field(default_factory=list)
    hint: str = HINT
    hint_y: float = 100  # under the title, where the captions were

    @property
    def spots(self) -> list:
        return self.a + self.b + self.e


# -- keyframe tracks ------------------------------------------------------------------------

class Track:
    """The keys of one actor: position, alpha, scale, rotation, frame by frame."""

    def __init__(self, a: Actor, last: int, width: float = 0):
        self.last = last
        self.half = width * a.s / 2
        self.state = {"x": a.x, "y": a.y, "a": 1.0 if a.shown else 0.0, "s": a.s, "r": a.r}
        self.keys: dict = {1: (dict(self.state), False)}

    def _put(self, frame: int, state: dict, tween: bool) -> None:
        frame = max(1, min(self.last, frame))
        self.keys[frame] = (dict(state), tween)

    def inside(self, x: float) -> float:
        """The nearest x at which the actor stays clear of the arrows at the sides."""
        lo, hi = STAGE_LEFT + self.half, STAGE_RIGHT - self.half
        return x if lo > hi else max(lo, min(hi, x))

    def jump(self, frame: int, **change) -> None:
        if frame > 1:
            self._put(frame - 1, self.state, False)
        self.state.update(change)
        self._put(frame, self.state, False)

    def tween(self, f0: int, f1: int, **change) -> None:
        f1 = min(f1, self.last)
        self._put(f0, self.state, True)
        self.state.update(change)
        self._put(f1, self.state, False)

    def walk(self, f0: int, f1: int, x1: float, y1: float, hop: float = 12, step: int = 10):
        x0, y0 = self.state["x"], self.state["y"]
        n = max(1, (f1 - f0) // step)
        for i in range(n + 1):
            f = f0 + round(i * (f1 - f0) / n)
            self.state.update(x=x0 + (x1 - x0) * i / n,
                              y=y0 + (y1 - y0) * i / n - (hop if i % 2 else 0))
            self._put(f, self.state, i < n)

    def reel_keys(self) -> list:
        out = []
        for f in sorted(self.keys):
            st, tw = self.keys[f]
            out.append(key(f, st["x"], st["y"], s=st["s"], r=st["r"], a=st["a"], tween=tw))
        return out


# -- building -------------------------------------------------------------------------------

def _beat_sounds(m: Movie, speech: Speech, board: Board, actors: dict) -> list:
    out = []
    for i, beat in enumerate(board.beats, start=1):
        fx = None
        if beat.sfx:
            e = speech.effect(beat.sfx)
            fx = (m.sound(f"{m.name}_effekt_{beat.sfx}_lyd", e), e)
        if beat.line:
            character = actors[beat.who].character if beat.who else None
            snd = speech.say(beat.line, voice_of(character))
            out.append((snd, m.sound(f"{m.name}_fortaelling{i}_lyd", snd), fx))
        else:
            out.append((fx[1], fx[0], None))
    return out


def schedule(board: Board, lengths: list, strict: bool) -> list:
    """The first frame of every beat: even pauses, the last beat ending TAIL before setup."""
    total = sum(lengths)
    room = board.setup - TAIL - START - total
    n = len(lengths)
    gap = room / (n - 1) if n > 1 else 0
    if strict and not MIN_GAP <= gap <= MAX_GAP:
        need = (MIN_GAP if gap < MIN_GAP else MAX_GAP) * (n - 1) - room
        what = "shorten it by" if gap < MIN_GAP else "add words for"
        raise ValueError(f"{board.scene}: {total} frames of beats in an introduction of "
                         f"{board.setup - 1}; {what} about {abs(need) / 24:.1f} s")
    gap = max(MIN_GAP, min(MAX_GAP, gap))
    starts, f = [], float(START)
    for length in lengths:
        # A first pass guesses the lengths: keep its starts inside the introduction.
        starts.append(min(board.setup - 2, round(f)))
        f += length + gap
    return starts


def animate(tracks: dict, beat: Beat, f: int, length: int) -> None:
    """Runs a beat's actions on the tracks from frame `f` on.

    ("in", actor, dx[, dy])  walks (or glides) in from that far away and shows
    ("out", actor, dx)       walks away and fades
    ("show"|"hide", actor)   fades in or out
    ("to", actor, x, y[, n]) moves there over n frames (default the beat)
    ("path", actor, [(x, y), ...][, n]) moves through the points
    ("pulse", actor)         grows a little and back, twice
    ("swap", a, b)           a goes and b comes at the same moment
    ("at", delay, action)    the action, `delay` frames into the beat
    """
    for act in beat.do:
        start = f
        if act[0] == "at":
            start, act = f + act[1], act[2]
        op, t = act[0], tracks[act[1]]
        if op == "in":
            dx, dy = act[2], act[3] if len(act) > 3 else 0
            x, y = t.state["x"], t.state["y"]
            dx = t.inside(x + dx) - x
            t.jump(start, x=x + dx, y=y + dy, a=0.0)
            t.tween(start, start + 6, a=1.0)
            t.walk(start + 6, start + max(24, min(length, 48)), x, y, hop=12 if dy == 0 else 0)
        elif op == "out":
            x = t.inside(t.state["x"] + act[2])
            t.walk(start, start + max(24, min(length, 48)), x, t.state["y"])
            t.tween(start + max(24, min(length, 48)), start + max(24, min(length, 48)) + 6, a=0.0)
        elif op == "show":
            t.tween(start, start + 10, a=1.0)
        elif op == "hide":
            t.tween(start, start + 10, a=0.0)
        elif op == "to":
            n = act[4] if len(act) > 4 else length
            t.tween(start, start + n, x=act[2], y=act[3])
        elif op == "path":
            pts = act[2]
            n = act[3] if len(act) > 3 else length
            for i, (x, y) in enumerate(pts):
                a = start + round(i * n / len(pts))
                b = start + round((i + 1) * n / len(pts))
                t.tween(a, b, x=x, y=y)
        elif op == "pulse":
            s = t.state["s"]
            for k in range(2):
                t.tween(start + k * 16, start + k * 16 + 8, s=s * 1.15)
                t.tween(start + k * 16 + 8, start + k * 16 + 16, s=s)
        elif op == "swap":
            tracks[act[1]].jump(start, a=0.0)
            tracks[act[2]].jump(start, a=1.0)
        else:
            raise ValueError(f"unknown action {op}")


def actor_clip(m: Movie, a: Actor, pic, frames: int, lines: list) -> Clip | object:
    """The actor's picture; a character that can talk becomes a clip with its face (blinking,
    and its mouth moving with `lines`, each (frame, loudness levels))."""
    face = face_kind(a.kind)
    if not face or a.r:
        return pic
    clip = m.clip(f"actor_{a.name}", frames)
    clip.place(pic)
    add_face(clip, face, lines, 1, frames, seed=sum(map(ord, a.name)))
    clip.stop(frames)
    return clip


def bubble_place(x: float, y: float, pic_h: float, bubble) -> tuple:
    bx = max(170, min(854, x))
    return bx, y - pic_h / 2 - 2


def hotspot_clip(m: Movie, speech: Speech, spot: Spot, pic, y_on_stage: float,
                 character: str | None) -> Clip:
    """A hotspot: still on frame 1; on 2..N it says its line with a speech bubble, a character
    talking (its mouth moving with its voice), a thing hopping."""
    snd = speech.say(spot.line, voice_of(spot.who or character))
    sound_class = m.sound(f"{m.name}_{spot.name}_lyd", snd)
    inner_len = snd.frames + 6
    n = max(48, inner_len + 10)
    clip = m.clip(f"hotspot_{spot.name}", n)
    clip.stop(1)
    h = pic.bounds[3]
    face = face_kind(spot.kind)
    if face:
        clip.place(pic)
        add_face(clip, face, [(2, snd.levels)], 1, n, seed=len(m.symbols))
    else:
        hop = [key(1, 0, 0)]
        f = 2
        while f + 12 < n:
            hop += [key(f, 0, 0, tween=True), key(f + 6, 0, -10, tween=True)]
            f += 12
        hop.append(key(n, 0, 0))
        clip.place(pic, keys=list({k["frame"]: k for k in hop}.values()))
    clip.place(art_ui.label(spot.label, 26), x=0, y=h / 2 + 22)
    bubble_up = y_on_stage - h / 2 < 300
    bub = art_ui.bubble(spot.line, 320, 24, tail="up" if bubble_up else "down")
    by = h / 2 + 44 if bubble_up else -h / 2 - 4
    clip.place(bub, frames=(3, min(n - 3, inner_len + 12)), x=0, y=by)
    attach_line(m, clip, spot, sound_class, inner_len)
    return clip


def tell(m: Movie, film: Clip, board: Board, speech: Speech, stay: bool = True,
         lyd_frames: int | None = None):
    """The introduction of a board on `film`, frames 1 to setup - 1: the place, the actors,
    the words on screen, and the narration clip `lyd` of `lyd_frames` (default: the
    introduction's), returned with the actors' tracks. With `stay`, actors that are no hotspot
    stay on the set-up frame as they ended."""
    s = board.setup
    film.place(art_places.place(board.place), frames=(1, s))
    actors = {a.name: a for a in board.actors}
    spots = {sp.name: sp for sp in board.spots}

    sounds = _beat_sounds(m, speech, board, actors)
    starts = schedule(board, [snd.frames for snd, _, _ in sounds], strict=not speech.dry)

    # Narration and effects: one clip `lyd` on the root timeline.
    lyd = m.clip("lyd", lyd_frames or s - 1)
    for f, (snd, cls, fx) in zip(starts, sounds):
        lyd.sound(f, cls)
        if fx:
            lyd.sound(f, fx[0])
    lyd.stop(lyd.frames)

    # Actors: every one on the picture for the whole introduction (hidden ones at alpha 0);
    # a hotspot's actor gives way on the set-up frame to the hotspot clip of the same name.
    tracks = {a.name: Track(a, s, picture(a.kind).bounds[2]) for a in board.actors}
    for f, beat, (snd, _, _) in zip(starts, board.beats, sounds):
        animate(tracks, beat, f, snd.frames)
    talk: dict = {a.name: [] for a in board.actors}
    for f, beat, (snd, _, _) in zip(starts, board.beats, sounds):
        if beat.who and beat.line:
            talk[beat.who].append((f, snd.levels))
    for a in board.actors:
        last = s - 1 if a.name in spots or not stay else s
        tracks[a.name].last = last
        pic = picture(a.kind)
        keys = [k for k in tracks[a.name].reel_keys() if k["frame"] <= last]
        film.place(actor_clip(m, a, pic, last, talk[a.name]), frames=(1, last), keys=keys,
                   taps=False)

    # The words on screen: captions for the narrator, bubbles for characters.
    for f, beat, (snd, _, _) in zip(starts, board.beats, sounds):
        if not beat.line:
            continue
        last = min(s - 1, f + snd.frames + 4)
        if beat.who is None:
            cap = art_ui.caption(beat.line)
            film.place(cap, frames=(f, last), x=512, y=78 + cap.bounds[3] / 2, taps=False)
        else:
            a = actors[beat.who]
            st = tracks[beat.who].keys
            frame = max(k for k in st if k <= f)
            x, y = st[frame][0]["x"], st[frame][0]["y"]
            pic_h = picture(a.kind).bounds[3] * a.s
            bub = art_ui.bubble(beat.line, 340, 24)
            bx, by = bubble_place(x, y, pic_h, bub)
            film.place(bub, frames=(f, last), x=bx, y=by, taps=False)
    return lyd, tracks


def build(board: Board, speech: Speech) -> Movie:
    m = scene_movie(board.scene)
    s = board.setup
    film = m.clip("film", s, board.cls)
    actors = {a.name: a for a in board.actors}
    lyd, tracks = tell(m, film, board, speech)

    # The set-up frame: glows, hotspot clips, buttons, the hint.
    on_setup = (s, s)
    placed = []
    for sp in board.spots:
        pic = picture(sp.kind)
        a = actors.get(sp.name)
        if sp.at:
            x, y = sp.at
        else:
            x, y = tracks[sp.name].state["x"], tracks[sp.name].state["y"]
        character = a.character if a else character_of(sp.kind)
        placed.append((sp, pic, x, y, character))
    for sp, pic, x, y, _ in placed:
        size = max(pic.bounds[2], pic.bounds[3]) * GLOW
        place_glow(film, m, sp.glow or f"{sp.name}_glow", on_setup, x, y, size)
    for sp, pic, x, y, character in placed:
        film.place(hotspot_clip(m, speech, sp, pic, y, character), name=sp.name,
                   frames=on_setup, x=x, y=y)
    for sp, pic, x, y, _ in placed:
        film.place(hit_over(m, pic.bounds), name=sp.knap or f"{sp.name}_knap",
                   frames=on_setup, x=x, y=y)
    film.place(art_ui.label(board.hint, 28, fill="#fff3bf"), frames=on_setup, x=512, y=board.hint_y,
               taps=False)

    finish_root(m, board.subtitle, film, lyd=lyd)
    return m
