"""Storyboards: a scene's introduction told as beats, and the generator that times and draws it.

A Story is a place (a backdrop) and a list of Beats. A beat is one spoken line (who says it),
what comes onto the picture with it (Props) and what goes; a beat without a line is a sound
effect of something happening (the machine starting, water running). From a story the
generator makes, on a clip of the scene:

- the sounds, one per line in the speaker's voice (`<scene>_fortaelling<n>_lyd`) and one per
  effect (`<scene>_effekt_<name>_lyd`), on the clip given for sounds;
- the timing: the first line starts on arrival and the last ends a little before the end frame
  (the set-up frame, or the hand-over of a film); the quiet between beats is spread evenly, and a
  story that would leave a silence over MAX_GAP, or run past its end, stops the build with a
  message saying how much to add or cut;
- the pictures: every prop from its beat to the beat that takes it away, entering as it says
  (popping up, walking in, fading); a cast member is a talking character whose mouth moves with
  its lines and whose eyes blink; props with a `motion` are animations made for the scene;
- the words: a narrator's line as a caption under the title, a character's in a speech bubble by
  its head, each shown while it is said, laid out clear of the shell's controls and of each
  other (layout.py), drawn above the picture.
"""

from __future__ import annotations

from dataclasses import dataclass, field
from typing import Callable

from . import art_ui, layout
from .art_things import thing
from .reel import FRAME_RATE, Clip, Movie, key
from .speech import VOICES, Speech
from .talker import add_face, face_of

NARRATOR = "fortaeller"
MAX_GAP = round(2.2 * FRAME_RATE)  # longest quiet between two beats (the limit is 3 s)
TAIL = 12  # frames between the end of the last line and the end frame
HOLD = 10  # frames a text stays after its line, where the next beat leaves room


@dataclass
class Prop:
    """Something on the picture. `kind` is a picture of art_things.THINGS (a cast member talks);
    `pic` gives a picture of its own instead; `motion(m, ctx)` makes an animated clip and
    returns (clip, bounds) — ctx.length is its frames on the picture, ctx.start(n) and ctx.end(n)
    the frames (counted in its own clip) where beat n's line starts and ends."""

    id: str
    kind: str | None = None
    x: float = 512
    y: float = 400
    s: float = 1.0
    enter: str = "pop"  # pop (drops in), walk (from the right edge), fade, none
    pic: object = None
    motion: Callable | None = None
    bob: bool = True  # a talking character sways a little while on the picture
    keep: bool = False  # in a hotspot scene: stays on the set-up frame too


@dataclass
class Beat:
    say: str | None = None
    who: str = NARRATOR  # a cast key (the speaker's picture kind) or NARRATOR
    show: list = field(default_factory=list)
    hide: list = field(default_factory=list)  # ids of props that go when this beat starts
    sfx: str | None = None  # an effect of effects.RECIPES at the beat's start
    pause: float = 0.5  # least seconds of quiet after this beat
    by: str | None = None  # id of the speaking prop, where `who` alone is ambiguous
    place: str | None = None  # a new backdrop from this beat on


@dataclass
class Story:
    place: str
    beats: list


@dataclass
class Timed:
    beat: Beat
    start: int
    end: int  # last frame of its sound
    sound: object = None  # the line's Sound
    effect: object = None


class _Ctx:
    def __init__(self, first: int, length: int, timed: list):
        self.first, self.length, self._timed = first, length, timed

    def start(self, n: int) -> int:
        return max(1, self._timed[n].start - self.first + 1)

    def end(self, n: int) -> int:
        return max(1, min(self.length, self._timed[n].end - self.first + 1))


def time_beats(m: Movie, speech: Speech, story: Story, end: int, first: int = 1) -> list:
    """Makes the sounds and gives every beat its frames; the last ends TAIL before `end`."""
    timed = []
    for i, b in enumerate(story.beats):
        snd = eff = None
        length = 0
        if b.say:
            if b.who not in VOICES:
                raise ValueError(f"{m.name}: beat {i + 1}: no voice for {b.who!r}")
            snd = speech.say(b.say, VOICES[b.who])
            length = snd.frames
        if b.sfx:
            eff = speech.effect(b.sfx)
            length = max(length, eff.frames)
        if not length:
            raise ValueError(f"{m.name}: beat {i + 1} has neither a line nor a sound")
        timed.append(Timed(b, 0, 0, snd, eff))
    lengths = [(t.sound.frames if t.sound else t.effect.frames) for t in timed]
    pauses = [round(t.beat.pause * FRAME_RATE) for t in timed[:-1]]
    room = end - TAIL - first + 1
    slack = room - sum(lengths) - sum(pauses)
    if speech.dry:  # lengths are guesses until the speech is made: lay out, refuse nothing
        slack = max(0, min(slack, MAX_GAP * len(pauses)))
    if slack < 0:
        raise ValueError(f"{m.name}: the story runs {-slack / FRAME_RATE:.1f} s past frame "
                         f"{end}; cut a line or shorten one")
    gaps = len(pauses)
    extra = slack / gaps if gaps else 0
    widest = max((p + extra for p in pauses), default=slack)
    if widest > MAX_GAP or (not gaps and slack > MAX_GAP):
        need = (slack - gaps * max(0, MAX_GAP - max(pauses, default=0))) / FRAME_RATE
        raise ValueError(f"{m.name}: the story leaves quiet of {widest / FRAME_RATE:.1f} s "
                         f"between lines before frame {end}; add about {need:.0f} s of lines")
    frame = float(first) + (0 if gaps else slack)
    for i, t in enumerate(timed):
        t.start = round(frame)
        if speech.dry:
            t.start = min(t.start, end - 1)
        t.end = t.start + lengths[i] - 1
        frame = t.end + 1
        if i < gaps:
            frame += pauses[i] + extra
    return timed


def _enter_keys(p: Prop, first: int, last: int) -> list:
    if p.enter == "walk":
        arrive = min(last, first + 48)
        x0 = 1024 + 140 * p.s
        keys = []
        for i in range(5):
            f = first + round(i * (arrive - first) / 4)
            keys.append(key(f, x0 + (p.x - x0) * i / 4, p.y - (10 if i % 2 else 0), s=p.s,
                            tween=i < 4))
        return list({k["frame"]: k for k in keys}.values())
    if p.enter == "fade":
        return [key(first, p.x, p.y, s=p.s, a=0.0, tween=True),
                key(min(last, first + 12), p.x, p.y, s=p.s, a=1.0)]
    if p.enter == "pop":
        return [key(first, p.x, p.y + 30, s=p.s * 0.6, a=0.0, tween=True),
                key(min(last, first + 8), p.x, p.y - 8, s=p.s * 1.05, a=1.0, tween=True),
                key(min(last, first + 14), p.x, p.y, s=p.s, a=1.0)]
    return [key(first, p.x, p.y, s=p.s)]


def _with_bob(keys: list, last: int, p: Prop) -> list:
    """After entering, the figure sways gently up and down until it goes."""
    rest = keys[-1]
    f, up = rest["frame"] + 24, True
    out = [dict(k) for k in keys]
    out[-1]["tween"] = True
    while f <= last:
        out.append(key(f, p.x, p.y - (4 if up else 0), s=p.s, a=rest.get("alpha", 1.0),
                       tween=f + 24 <= last))
        f, up = f + 24, not up
    return out


def tell(m: Movie, speech: Speech, story: Story, clip: Clip, sounds: Clip, end: int,
         last: int, lay: layout.Layout | None = None, keep_to: int | None = None) -> list:
    """Draws `story` on `clip` (frames 1..last; props marked `keep` to `keep_to`) and puts its
    sounds on `sounds`; the lines end before frame `end`. Returns the timed beats."""
    lay = lay or layout.Layout(m.name)
    timed = time_beats(m, speech, story, end)
    for t in timed:
        if t.sound:
            n = timed.index(t) + 1
            sounds.sound(t.start, m.sound(f"{m.name}_fortaelling{n}_lyd", t.sound))
        if t.effect:
            sounds.sound(t.start, m.sound(f"{m.name}_effekt_{t.beat.sfx}_lyd", t.effect))

    # Backdrops, each from its beat to the next change.
    changes = [(1, story.place)] + [(t.start, t.beat.place) for t in timed[1:] if t.beat.place]
    for i, (f, theme) in enumerate(changes):
        to = changes[i + 1][0] - 1 if i + 1 < len(changes) else (keep_to or last)
        clip.place(art_ui.backdrop(theme), frames=(f, to))

    # Props: from the beat that shows them to the one that hides them.
    props, spans = {}, {}
    for i, t in enumerate(timed):
        for p in t.beat.show:
            if p.id in props:
                raise ValueError(f"{m.name}: prop {p.id} shown twice")
            props[p.id] = p
            spans[p.id] = [1 if i == 0 else t.start, keep_to if p.keep and keep_to else last]
        for pid in t.beat.hide:
            if pid not in props:
                raise ValueError(f"{m.name}: beat {i + 1} hides {pid}, which is not shown")
            spans[pid][1] = t.start - 1
    speakers = {}
    for i, t in enumerate(timed):
        if t.beat.who != NARRATOR:
            speakers[i] = _speaker(m, t, props, spans, i)
    rects = {}
    for pid, p in props.items():
        first, to = spans[pid]
        rects[pid] = _place_prop(m, clip, p, first, to, timed, speakers, lay)

    # Words, above everything.
    for i, t in enumerate(timed):
        if not t.sound:
            continue
        nxt = timed[i + 1].start - 1 if i + 1 < len(timed) else last
        shown = (t.start, max(t.start, min(last, nxt, t.end + HOLD)))
        if t.beat.who == NARRATOR:
            cap = art_ui.caption(t.sound.text, width=760, size=30)
            y = layout.CAPTION_TOP + cap.bounds[3] / 2
            lay.add(f"caption {i + 1}", layout.placed(cap.bounds, 512, y), *shown, text=True)
            clip.place(cap, frames=shown, x=512, y=y, taps=False)
        else:
            head = rects[speakers[i]]
            _bubble(m, clip, lay, f"bubble {i + 1}", t.sound.text, head, shown)
    return timed


def _speaker(m: Movie, t: Timed, props: dict, spans: dict, i: int) -> str:
    b = t.beat
    if b.by:
        cands = [b.by]
    else:
        cands = [pid for pid, p in props.items() if p.kind and face_of(p.kind)
                 and (p.kind == b.who or p.kind == f"{b.who}_seng")]
    cands = [c for c in cands if spans[c][0] <= t.start <= spans[c][1]]
    if len(cands) != 1:
        raise ValueError(f"{m.name}: beat {i + 1}: {b.who} speaks, but "
                         f"{'is not on the picture' if not cands else 'is there twice; say by='}")
    return cands[0]


def _place_prop(m, clip, p: Prop, first: int, last: int, timed: list, speakers: dict,
                lay) -> tuple:
    length = last - first + 1
    if p.motion:
        sym, bounds = p.motion(m, _Ctx(first, length, timed))
        keys = _enter_keys(p, first, last)
    else:
        pic = p.pic or thing(p.kind)
        bounds = pic.bounds
        keys = _enter_keys(p, first, last)
        lines = [(timed[i].start - first + 1, timed[i].sound.levels)
                 for i, pid in speakers.items() if pid == p.id and timed[i].sound]
        if p.kind and face_of(p.kind):
            sym = m.clip(f"figur_{p.id}", length)
            sym.place(pic)
            add_face(sym, p.kind, lines, 1, length, seed=len(m.symbols))
            sym.stop(length)
            if p.bob:
                keys = _with_bob(keys, last, p)
        else:
            sym = pic
    r = layout.placed(bounds, p.x, p.y, p.s)
    has_text = p.motion is None and "<text" in (p.pic or thing(p.kind)).svg
    lay.add(f"prop {p.id}", r, first, last, text=has_text, above=True)
    if p.enter == "walk":  # the way in, too
        lay.add(f"prop {p.id} walking in", (r[0], r[1], 1024 - r[0], r[3]), first, first + 48)
    clip.place(sym, frames=(first, last), keys=keys, taps=False)
    return r


def bubble_at(lay, text: str, head: tuple, frames: tuple, avoid: list = ()) -> tuple:
    """(bubble picture, x, y of its tail tip, stage rectangle) for a line said by whoever
    stands in `head`: above it where there is room, else below, clear of controls and texts."""
    for width in (380, 460, 540):
        for tail in ("down", "up"):
            bub = art_ui.bubble(text, width, 28, tail=tail)
            w, h = bub.bounds[2], bub.bounds[3]
            cx = head[0] + head[2] / 2
            cy = head[1] - h / 2 + 20 if tail == "down" else head[1] + head[3] + h / 2 - 20
            taken = lay.texts_at(*frames) + list(avoid)
            spot = layout.free_spot((w, h), (cx, cy), taken + [(0, 0, 1024, layout.TITLE_BAND)])
            if spot is None:
                continue
            x = spot[0]
            y = spot[1] + h / 2 if tail == "down" else spot[1] - h / 2
            if (tail == "down") == (spot[1] < head[1] + head[3] / 2):
                return bub, x, y, layout.placed(bub.bounds, x, y)
    raise ValueError(f"{lay.scene}: no room for the bubble {text!r}")


def _bubble(m, clip, lay, name: str, text: str, head: tuple, frames: tuple) -> None:
    bub, x, y, r = bubble_at(lay, text, head, frames)
    lay.add(name, r, *frames, text=True)
    clip.place(bub, frames=frames, x=x, y=y, taps=False)
