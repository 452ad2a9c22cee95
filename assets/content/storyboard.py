"""Storyboards: every scene told as data, and the generator that times and draws it.

A scene has a place, its actors (everyone and everything on the picture, put by their anchors:
staging.py) and beats. A beat is one short line said by an actor on the picture (who says it,
what it is about), what moves with it, and a sound effect of something happening. From that the
generator makes:

- the sounds, one per line in its speaker's voice (`<scene>_fortaelling<n>_lyd`) and one per
  effect (`<scene>_effekt_<name>_lyd`);
- the timing (timing.py): the first line starts on arrival and the last ends a little before
  the end frame (the set-up frame, or a film's hand-over), the quiet shared by the pauses;
- the pictures: every actor on the introduction (hidden ones unseen, or brought on when they
  first show), moving as its beats say; a figure talks (its mouth moves with its own lines)
  and blinks;
- the words: a line in a bubble by its speaker's head, clear of the shell's controls, of the
  other texts, of every face and of what the line is about (layout.py). The bubble tells the
  content check who says it and what it is about (`data-says`, `data-about`, `data-moving`),
  and every picture tells it what it shows (`data-is`), so the check can see, in the built
  movie, that a line shows what it names.

A hotspot scene (hotspot_scenes.py) then holds its spots on the set-up frame, where the actors
of the same names ended; a film (film_scenes.py) hands over by itself.
"""

from __future__ import annotations

import sys
from dataclasses import dataclass, field
from typing import Callable

from . import art_places, art_ui, layout, motions, staging
from .art_people import who_of
from .reel import Clip, Movie
from .speech import NARRATOR as NARRATOR_VOICE, VOICES, Speech
from .svg import Art, short_hash, with_marks, without_marks
from .timing import PAUSE, START, TAIL, schedule
from .talker import add_face, has_face

HOLD = 8  # frames a text stays after its line, where the next beat leaves room

def character_of(kind: str) -> str | None:
    """The cast member a picture kind shows (for its voice), or None for a thing."""
    if kind == "enhjoerning":
        return kind
    return who_of(kind)[0]


@dataclass
class Actor:
    """Someone or something on the picture, where it is at the end of the introduction.

    `x` is where it stands; its height follows from its anchor: the floor (`depth` in front of
    the floor line), `on` another actor (sitting, lying, resting on it), `held` by one, or
    `on="wall"`/`"air"` at `y`. `at` puts it at a fixed point instead (a drawing's parts).
    `motion(m, ctx)` makes an animated picture instead of a still one; `ends` makes a tube
    between two actors' marks. Actors that share a `layer` are drawn as one clip."""

    name: str
    kind: str | None = None
    x: float | None = None
    on: str | None = None
    y: float | None = None
    depth: float = 20
    held: str | None = None
    shown: bool = True
    s: float = 1.0
    r: float = 0.0
    at: tuple | None = None
    motion: Callable | None = None
    pic: Art | None = None  # a picture of its own instead of `kind`'s
    ends: tuple | None = None  # ((actor, mark), (actor, mark)[, sag]) of a tube
    tube: tuple = ("#ffc9c9", "#e03131", 72)  # tube colour, what flows in it, frames one way
    back: tuple | None = None  # a second tube the way back: colour, flow colour, frames
    who: str | None = None  # the character it is, for its voice (default from its kind)
    is_: str | None = None  # what lines call it (default: its picture's)
    layer: str | None = None
    stay: bool = True  # stays on the set-up frame (a hotspot scene) as it ended

    @property
    def character(self) -> str | None:
        return self.who or (character_of(self.kind) if self.kind else None)


@dataclass
class Beat:
    who: str | None  # the actor who says the line (None: the narrator, a caption)
    line: str | None = None  # None: a beat of sound effect only
    do: list = field(default_factory=list)  # actions, see staging.animate
    sfx: str | None = None  # an effect of effects.RECIPES at the beat's start
    about: tuple = ()  # the actors the line is about: on the picture and seen while it is said
    moving: tuple = ()  # of `about`, those that move while it is said (the rest hold still)
    pause: float | None = None  # least seconds of quiet after this beat (default: the scene's)


@dataclass
class Spot:
    """What can be tapped on the set-up frame: the actor of the same name (or `kind` at `at`),
    with its glow, its button and its own clip that says `line` (the actor, if it talks; else
    `who` or the scene's guide, whose mouth moves with it)."""

    name: str
    kind: str | None
    label: str
    line: str
    who: str | None = None  # who says the line: an actor's name
    glow: str | None = None
    knap: str | None = None
    inner_lyd: bool = True  # False: the sound sits on the hotspot clip itself
    at: tuple | None = None
    cls: str | None = None
    frames: int | None = None  # fixed frame count
    about: tuple = ()  # what else the line is about


@dataclass
class Scene:
    """A scene told by its actors and beats: a hotspot scene (its set-up frame `end`), a film
    (`film` set: it hands over on `end`), or the introduction of an activity."""

    scene: str
    cls: str | None
    end: int
    subtitle: str
    place: str
    actors: list
    beats: list
    # Who says the things' lines and the invitations: an actor, or (no actor of that name) the
    # shell's corner mascot, Pello, whose bubbles point at it in its corner.
    guide: str | None = None
    start: int = START  # the first beat's frame: on arrival, or a breath after
    tail: int = TAIL  # frames of quiet after the last beat, before the end frame
    pause: float = PAUSE  # least seconds between two beats
    a: list = field(default_factory=list)
    b: list = field(default_factory=list)
    e: list = field(default_factory=list)
    hint: str = "Tryk på det, der lyser!"
    sounds_on_film: bool = False  # the main clip speaks (no narration clip `lyd`)
    lyd_frames: int | None = None  # the narration clip's frames (default: to the end frame)
    lyd_cls: str | None = None
    film_frames: int | None = None  # a film: its main clip's frames
    extras: Callable | None = None  # fn(m, speech, film, frames, scene) for the set-up frame
    extra_rects: list = field(default_factory=list)  # what the extras draw, for the layout
    extra_faces: list = field(default_factory=list)  # the faces they draw, which bubbles leave
    children: dict = field(default_factory=dict)  # frame -> objects the main clip holds then
    defer: bool = False  # actors hidden at first come onto the main clip when they first show
    strict: bool = True  # False: layout and staging faults are printed, not refused

    @property
    def spots(self) -> list:
        return self.a + self.b + self.e


@dataclass
class Told:
    """What `tell` made: the beats' frames and sounds, and where every actor is."""

    starts: list
    sounds: list  # per beat: the line's Sound or None
    tracks: dict
    pictures: dict  # actor name -> its picture (or, for a motion, its bounds in a stand-in)
    symbols: dict  # actor name -> what is placed for it
    lay: layout.Layout
    floor: tuple
    placements: list  # the actors' placements on the main clip, back to front


class MotionContext:
    """What a motion knows of the story: its frames, and where beat n's line starts and ends
    (in its own clip, which starts on the main clip's frame `first`)."""

    def __init__(self, length: int, starts: list, sounds: list, is_: str | None = None,
                 first: int = 1):
        self.length, self._sounds, self.is_ = length, sounds, is_
        self._starts = [f - first + 1 for f in starts]

    def start(self, n: int) -> int:
        return max(1, min(self.length, self._starts[n]))

    def end(self, n: int) -> int:
        snd = self._sounds[n]
        return max(1, min(self.length, self._starts[n] + (snd.frames if snd else 24) - 1))


# -- drawing --------------------------------------------------------------------------------

def voice_of(scene: Scene, name: str | None):
    if name is None:
        return NARRATOR_VOICE
    actor = next((a for a in scene.actors if a.name == name), None)
    character = actor.character if actor else character_of(name)
    if character is None:
        raise ValueError(f"{scene.scene}: {name} says a line, but is no one of the cast")
    return VOICES[character]


def _pictures(scene: Scene) -> dict:
    out = {}
    for a in scene.actors:
        if a.kind or a.pic:
            pic = a.pic or staging.picture(a.kind)
            if a.on in ("wall", "air"):  # hung up or flying: it stands on nothing
                pic = without_marks(pic, ("feet", "base"))
            if a.is_ or not pic.is_:
                pic = with_marks(pic, key=f"{pic.key}_{a.is_}" if a.is_ and pic.is_ else None,
                                 is_=a.is_ or a.kind or a.name)
            out[a.name] = pic
    return out


def _resting_places(scene: Scene, pictures: dict, floor: tuple) -> dict:
    actors = {a.name: a for a in scene.actors}
    placed: dict = {a.name: a.at or (a.x or 0, a.y or 0) for a in scene.actors
                    if a.name not in pictures and not (a.on and "." in a.on)}
    pending = [a for a in scene.actors if a.name in pictures or (a.on and "." in a.on)]
    for _ in range(len(pending) + 1):
        later = []
        for a in pending:
            needs = a.held or (a.on.partition(".")[0] if a.on not in (None, "wall", "air")
                               else None)
            if needs and needs not in placed:
                if needs not in actors:
                    raise ValueError(f"{scene.scene}: {a.name} is on or held by {needs}, "
                                     f"which is not in the scene")
                later.append(a)
                continue
            if a.name in pictures:
                placed[a.name] = staging.rest_position(a, pictures[a.name], actors, pictures,
                                                       floor, scene.scene, placed)
            else:  # an animation at another actor's mark (fluid in a belly, in a bag)
                other, _, mark_name = a.on.partition(".")
                x, y = placed[other]
                point = staging.mark(pictures[other], mark_name, x, y, actors[other].s)
                if point is None:
                    raise ValueError(f"{scene.scene}: {a.name} is at {other}'s {mark_name}, "
                                     f"which its picture does not mark")
                placed[a.name] = point[:2]
        pending = later
        if not pending:
            break
    if pending:
        raise ValueError(f"{scene.scene}: {pending[0].name} cannot be placed: its anchors "
                         f"go round in a circle")
    return placed


def _tube_motion(scene: Scene, a: Actor, pictures: dict, placed: dict, actors: dict):
    """A tube (or two, out and back) between the marks `a.ends` names."""
    ends = []
    for who, name in a.ends[:2]:
        if who not in placed:
            raise ValueError(f"{scene.scene}: the tube {a.name} ends at {who}, not in the scene")
        x, y = placed[who]
        p = staging.mark(pictures[who], name, x, y, actors[who].s)
        if p is None:
            raise ValueError(f"{scene.scene}: the tube {a.name} ends at {who}'s {name}, "
                             f"which its picture {pictures[who].key} does not mark")
        ends.append(p[:2])
    sag = a.ends[2] if len(a.ends) > 2 else 40
    lines = [(staging.curve(ends[0], ends[1], sag), *a.tube)]
    if a.back:
        lines.append((staging.curve(ends[1], ends[0], -sag * 0.6), *a.back))
    return motions.pipes(a.name, lines, is_=a.is_ or a.name)


def tell(m: Movie, speech: Speech, scene: Scene, film: Clip, sounds: Clip, last: int,
         stay_to: int) -> Told:
    """Draws the introduction of `scene` on `film` (frames 1..last; actors that stay, to
    `stay_to`) and puts its sounds on `sounds`; the lines end before `scene.end`."""
    # The first pass guesses the lines' lengths: its layout refuses nothing.
    lay = layout.Layout(m.name, strict=scene.strict and not speech.dry)
    place = art_places.place(scene.place)
    floor = staging.floor_of(place)
    backdrop = film.place(place, frames=(1, stay_to))
    actors = {a.name: a for a in scene.actors}

    # Sounds and their frames.
    lines, effects = [], []
    for i, beat in enumerate(scene.beats, start=1):
        if beat.who is not None and beat.who not in actors and beat.who != scene.guide:
            raise ValueError(f"{scene.scene}: beat {i}: {beat.who} speaks, but is not in the "
                             f"scene")
        snd = speech.say(beat.line, voice_of(scene, beat.who)) if beat.line else None
        eff = speech.effect(beat.sfx) if beat.sfx else None
        if snd is None and eff is None:
            raise ValueError(f"{scene.scene}: beat {i} has neither a line nor a sound")
        lines.append(snd)
        effects.append(eff)
    lengths = [(s or e).frames for s, e in zip(lines, effects)]
    pauses = [scene.pause if b.pause is None else b.pause for b in scene.beats]
    starts = schedule(scene.scene, lengths, pauses, scene.end, strict=not speech.dry,
                      start=scene.start, tail=scene.tail)
    for i, (f, snd, eff) in enumerate(zip(starts, lines, effects), start=1):
        if snd:
            sounds.sound(f, m.sound(f"{m.name}_fortaelling{i}_lyd", snd))
        if eff:
            sounds.sound(f, m.sound(f"{m.name}_effekt_{scene.beats[i - 1].sfx}_lyd", eff))

    # Where everyone is, and how they move.
    pictures = _pictures(scene)
    known = set(actors) | {a.is_ for a in scene.actors if a.is_} | {
        p.is_ for p in pictures.values() if p.is_}
    for i, beat in enumerate(scene.beats, start=1):
        for name in beat.about + beat.moving:
            if name not in known:
                raise ValueError(f"{scene.scene}: beat {i} is about {name}, which is not in "
                                 f"the scene")
    placed = _resting_places(scene, pictures, floor)
    tracks = {}
    for a in scene.actors:
        x, y = placed[a.name]
        w = pictures[a.name].bounds[2] if a.name in pictures else 0
        tracks[a.name] = staging.Track(x, y, a.shown, a.s, a.r, stay_to, w)
    for f, beat, length in zip(starts, scene.beats, lengths):
        staging.animate(tracks, beat.do, f, length)
    _follow_holders(scene, tracks, pictures, placed)

    # The actors, back to front.
    talk: dict = {a.name: [] for a in scene.actors}
    for f, beat, snd in zip(starts, scene.beats, lines):
        if beat.who in talk and snd:
            talk[beat.who].append((f, snd.levels))
    spots = {sp.name for sp in scene.spots}
    ends = {a.name: stay_to if a.stay and a.name not in spots else last for a in scene.actors}
    layer_end: dict = {}
    for a in scene.actors:
        if a.layer:
            layer_end[a.layer] = max(layer_end.get(a.layer, 0), ends[a.name])
    symbols, layers = {}, {}
    actor_placements: list = [backdrop]  # what may be gathered into one clip, back to front
    for a in scene.actors:
        end = ends[a.name]
        first = _first_shown(tracks[a.name], end) if scene.defer else 1
        length = end - first + 1
        if a.motion or a.ends:
            make = a.motion or _tube_motion(scene, a, pictures, placed, actors)
            sym, bounds = make(m, MotionContext(length, starts, lines, a.is_ or a.name, first))
            pictures.setdefault(a.name, Art(f"motion_{a.name}", "", bounds, is_=a.is_))
        else:
            said = [(f - first + 1, lv) for f, lv in talk[a.name] if f >= first]
            sym = actor_clip(m, a, pictures[a.name], length, said)
        symbols[a.name] = sym
        keys = tracks[a.name].reel_keys(end, first)
        target = film
        if a.layer:
            if a.layer not in layers:
                layers[a.layer] = m.clip(f"lag_{a.layer}", layer_end[a.layer])
                film.place(layers[a.layer], frames=(1, layer_end[a.layer]), taps=False)
            target = layers[a.layer]
        placed_on = target.place(sym, frames=(first, end), keys=keys, taps=False)
        if target is film:
            actor_placements.append(placed_on)
    for clip in layers.values():
        clip.stop(clip.frames)

    told = Told(starts, lines, tracks, pictures, symbols, lay, floor, actor_placements)
    for a in scene.actors:  # where it comes to rest: clear of the controls (a text: of texts)
        pic = pictures.get(a.name)
        if pic is None:
            continue
        shown = [f for f in range(1, ends[a.name] + 1, 4) if tracks[a.name].at(f)["a"] >= 0.5]
        if shown:
            st = tracks[a.name].at(shown[-1])
            words = "<text" in pic.svg
            lay.add(f"{a.name}" + (" (words in its picture)" if words else ""),
                    layout.placed(pic.bounds, st["x"], st["y"], st["s"]), shown[0],
                    shown[-1] + 3, text=words)
    _check_staging(scene, told, placed)
    _words(m, scene, film, told, last)
    return told


def finish(m: Movie, scene: Scene, film: Clip, told: Told, dry: bool) -> None:
    """The last word on a scene: the objects its main clip holds where the app's walks count
    them (actors drawn one after another are gathered into one clip until the count is met),
    and the faults of a scene laid out loosely (printed, not refused)."""
    for frame, want in sorted(scene.children.items()):
        _gather(m, film, told, frame, want)
    for frame, want in scene.children.items():
        have = _alive(film.placements, frame)
        if have != want and not dry:
            raise ValueError(f"{scene.scene}: the main clip holds {have} objects on frame "
                             f"{frame}, where the app's walks count {want}; add an actor that "
                             f"is there then, or take one away")
    if not dry:
        for f in told.lay.faults:
            print(f"content warning: {f}", file=sys.stderr)


def _alive(placements: list, frame: int) -> int:
    return sum(1 for p in placements if p["frames"][0] <= frame <= p["frames"][1])


def _gather(m: Movie, film: Clip, told: Told, frame: int, want: int) -> None:
    """Gathers actors drawn one after another on the main clip into one clip, so that `frame`
    holds `want` objects; the drawing stays the same."""
    excess = _alive(film.placements, frame) - want
    if excess <= 0:
        return
    ours = [p for p in told.placements if p in film.placements]
    for i in range(len(ours)):
        run, alive = [], 0
        for p in ours[i:]:
            if run and film.placements.index(p) != film.placements.index(run[-1]) + 1:
                break
            run.append(p)
            alive += p["frames"][0] <= frame <= p["frames"][1]
            if alive == excess + 1:
                break
        if alive != excess + 1:
            continue
        last = max(p["frames"][1] for p in run)
        group = m.clip("lag", last)
        at = film.placements.index(run[0])
        for p in run:
            film.placements.remove(p)
            told.placements.remove(p)
            group.placements.append(p)
        group.stop(last)
        film.placements.insert(at, {"symbol": group.id, "frames": [1, last],
                                    "keys": [{"frame": 1, "x": 0, "y": 0}], "taps": False})
        return


def _first_shown(track: staging.Track, end: int) -> int:
    """The frame before an actor first begins to show (1 if it is seen from the start)."""
    for f in range(1, end + 1):
        if track.at(f)["a"] > 0:
            return max(1, f - 1)
    return 1


def _follow_holders(scene: Scene, tracks: dict, pictures: dict, placed: dict) -> None:
    """A held prop keeps its own showing and hiding but goes where its holder's hand goes."""
    for a in scene.actors:
        if not a.held:
            continue
        own, holder = tracks[a.name], tracks[a.held]
        hx, hy = placed[a.held]
        dx, dy = placed[a.name][0] - hx, placed[a.name][1] - hy
        frames = sorted(set(own.keys) | set(holder.keys))
        keys = {}
        for f in frames:
            h, o = holder.at(f), own.at(f)
            tween = own.keys.get(f, (None, True))[1] or holder.keys.get(f, (None, True))[1]
            keys[f] = ({"x": h["x"] + dx * h["s"] / max(1e-6, holder.state["s"]),
                        "y": h["y"] + dy * h["s"] / max(1e-6, holder.state["s"]),
                        "a": o["a"], "s": o["s"], "r": o["r"]}, tween and f != frames[-1])
        own.keys = keys


def actor_clip(m: Movie, a: Actor, pic: Art, frames: int, lines: list):
    """The actor's picture; a figure that can talk becomes a clip with its face (blinking, its
    mouth moving with `lines`, each (frame, loudness levels))."""
    if not has_face(pic) or a.r:
        return pic
    clip = m.clip(f"figur_{a.name}", frames)
    clip.place(pic)
    add_face(clip, pic, lines, 1, frames, seed=sum(map(ord, a.name)))
    clip.stop(frames)
    return clip


def _check_staging(scene: Scene, told: Told, placed: dict) -> None:
    """Figures and things that stand must stand on the floor, not on a table."""
    tops = []
    for a in scene.actors:
        pic = told.pictures.get(a.name)
        if pic is None or not pic.marks:
            continue
        x, y = placed[a.name]
        top = staging.mark(pic, "top", x, y, a.s)
        if top is not None:
            tops.append((a.name, top))
    faults = []
    for a in scene.actors:
        pic = told.pictures.get(a.name)
        if pic is None or a.on or a.held or a.at or a.ends or a.motion:
            continue
        st = told.tracks[a.name].state
        faults += staging.standing_faults(scene.scene, a.name, pic, st["x"], st["y"], st["s"],
                                          told.floor, [(n, t) for n, t in tops if n != a.name])
    for f in faults:
        told.lay.fault(f)


# -- words ----------------------------------------------------------------------------------

def stage_rect(told: Told, name: str, frame: int) -> tuple | None:
    """Where actor `name` draws on `frame` (None while it is hidden)."""
    st = told.tracks[name].at(frame)
    if st["a"] < 0.5:
        return None
    pic = told.pictures[name]
    return layout.placed(pic.bounds, st["x"], st["y"], st["s"])


def face_rect(told: Told, name: str, frame: int) -> tuple | None:
    st = told.tracks[name].at(frame)
    pic = told.pictures.get(name)
    if st["a"] < 0.5 or pic is None:
        return None
    return staging.mark(pic, "face", st["x"], st["y"], st["s"])


def body_rect(told: Told, name: str, frame: int) -> tuple | None:
    """Where `name` draws on `frame` from the top of its face down (all of it without a face)."""
    r = stage_rect(told, name, frame)
    face = face_rect(told, name, frame)
    if r is None:
        return None
    if face is not None:
        top = max(r[1], face[1])
        r = (r[0], top, r[2], r[1] + r[3] - top)
    return layout.grow(r, -6)


def faces_during(told: Told, first: int, last: int, but: str | None = None) -> list:
    out = []
    for name in told.tracks:
        if name == but:
            continue
        for f in (first, (first + last) // 2, last):
            r = face_rect(told, name, f)
            if r:
                out.append(r)
    return out


def _words(m: Movie, scene: Scene, film: Clip, told: Told, last: int) -> None:
    """Each line in a bubble by its speaker's head (a caption for the narrator), above all else."""
    lay = told.lay
    for i, (beat, f, snd) in enumerate(zip(scene.beats, told.starts, told.sounds), start=1):
        if not snd:
            continue
        nxt = told.starts[i] - 1 if i < len(scene.beats) else last
        shown = (f, max(f, min(last, scene.end - 1, nxt, f + snd.frames - 1 + HOLD)))
        about = _actors_named(scene, told, beat.about)
        names = ([beat.who] if beat.who else []) + about
        what = _identities(told, names)
        moving = _identities(told, _actors_named(scene, told, beat.moving))
        data = {"says": _identities(told, [beat.who]) if beat.who else "", "about": what,
                "moving": moving}
        faces = faces_during(told, *shown)  # the speaker's own face too
        avoid = list(faces)
        for name in about:  # wherever it goes while the line is said
            for fr in list(range(shown[0], shown[1], 8)) + [shown[1]]:
                r = stage_rect(told, name, fr)
                if r:
                    avoid.append(layout.grow(r, -6))
        if beat.who in told.pictures:  # and the speaker's body, from its face down
            avoid += [r for r in (body_rect(told, beat.who, fr)
                                  for fr in (shown[0], (shown[0] + shown[1]) // 2, shown[1])) if r]
        if beat.who is None:
            cap = art_ui.caption(snd.text, width=760, size=30)
            cap = with_marks(cap, key=f"{cap.key}_{short_hash(data)}", **data)
            y = layout.CAPTION_TOP + cap.bounds[3] / 2
            r = layout.placed(cap.bounds, 512, y)
            lay.add(f"caption {i}", r, *shown, text=True)
            lay.must_clear(f"caption {i}", r, avoid, *shown)
            film.place(cap, frames=shown, x=512, y=y, taps=False)
            continue
        settled = min(shown[1], shown[0] + 16)  # after it has popped up or come in
        if beat.who not in told.tracks:  # the corner mascot: the guide of every scene
            head = layout.GUIDE_HEAD
        else:
            head = head_rect(told, beat.who, settled)
        for fr in (shown[0], settled, shown[1]):
            body = stage_rect(told, beat.who, fr) if beat.who in told.tracks else None
            if body:
                avoid.append(layout.grow(body, -4))
        if head is None:
            raise ValueError(f"{scene.scene}: beat {i}: {beat.who} speaks while not on the "
                             f"picture")
        bub, x, y, r = layout.bubble_at(lay, snd.text, head, shown, avoid, data, faces=faces)
        lay.add(f"bubble {i}", r, *shown, text=True)
        film.place(bub, frames=shown, x=x, y=y, taps=False)


def head_rect(told: Told, name: str, frame: int) -> tuple | None:
    """The speaker's head, up to the top of its picture (its hair, a cap, a crest)."""
    face = face_rect(told, name, frame)
    body = stage_rect(told, name, frame)
    if face is None or body is None:
        return face or body
    top = min(face[1], body[1])
    return (face[0], top, face[2], face[1] + face[3] - top)


def _actors_named(scene: Scene, told: Told, names: tuple) -> list:
    """The actors `names` stand for: an actor's own name, or what some actors are (`is_`)."""
    out = []
    for n in names:
        out += [a.name for a in scene.actors if a.name in told.pictures and a.name not in out
                and (a.name == n or a.is_ == n or told.pictures[a.name].is_ == n)]
    return out


def _identities(told: Told, names: list) -> str:
    out = []
    for n in names:
        pic = told.pictures.get(n)
        ident = (pic.is_ if pic is not None else None) or n  # the corner mascot: its own name
        if ident not in out:
            out.append(ident)
    return ",".join(out)
