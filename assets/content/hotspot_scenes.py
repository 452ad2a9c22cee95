"""The 23 hotspot scenes: an introduction, then a still picture whose items can be tapped.

A hotspot scene is a storyboard.Scene with spots. Its main clip plays the introduction from
frame 1 and, on the set-up frame, holds every spot: a clip that waits on frame 1 and plays its
line with a bubble, a glow behind it and an invisible button over it, where the actor of the
same name ended the introduction. The main clip has no stop of its own: the scene's code stops
it on the set-up frame.
"""

from __future__ import annotations

from . import art_ui, layout, staging
from .common import finish_root, hit_over, place_glow, scene_movie, wiggle_keys
from .reel import Clip, Movie
from .speech import Speech
from .storyboard import Scene, Told, head_rect, face_rect, finish, stage_rect, tell, voice_of
from .svg import Art
from .talker import add_face, has_face

GLOW = 1.2  # a glow's size against its item's
LABEL_SIZE = 26


class Placed:
    """A spot on the set-up frame: its picture and where it stands."""

    def __init__(self, spot, pic: Art, x: float, y: float, speaker: str | None, s: float = 1.0):
        self.spot, self.pic, self.x, self.y, self.speaker, self.s = spot, pic, x, y, speaker, s
        self.rect = layout.placed(pic.bounds, x, y, s)
        label = art_ui.label(spot.label, LABEL_SIZE)
        self.label_y = self.rect[3] / 2 + 22 + (y - self.rect[1] - self.rect[3] / 2)
        self.label_rect = layout.placed(label.bounds, x, y + self.label_y)


def place_spots(sc: Scene, told: Told) -> list:
    actors = {a.name: a for a in sc.actors}
    s = sc.end
    out = []
    for sp in sc.spots:
        a = actors.get(sp.name)
        scale = 1.0
        if sp.at or a is None:
            if not (sp.at and sp.kind):
                raise ValueError(f"{sc.scene}: the spot {sp.name} has no actor of its name; "
                                 f"give its kind and at")
            pic = staging.picture(sp.kind)
            x, y = sp.at
        else:
            pic = told.pictures[a.name]
            st = told.tracks[a.name].at(s - 1)
            x, y, scale = st["x"], st["y"], st["s"]
            if st["a"] < 0.5:
                raise ValueError(f"{sc.scene}: {sp.name} is hidden at the end of the "
                                 f"introduction, but is a spot on the set-up frame")
        speaker = sp.who or (sp.name if has_face(pic) else sc.guide)
        out.append(Placed(sp, pic, x, y, speaker, scale))
    return out


def build(sc: Scene, speech: Speech) -> Movie:
    m = scene_movie(sc.scene)
    s = sc.end
    film = m.clip("film", s, sc.cls)
    lyd = None
    sounds = film
    if not sc.sounds_on_film:
        lyd = sounds = m.clip("lyd", sc.lyd_frames or s - 1, sc.lyd_cls)
        lyd.stop(lyd.frames)
    told = tell(m, speech, sc, film, sounds, last=s - 1, stay_to=s)
    set_up(m, speech, sc, film, told)
    finish(m, sc, film, told, speech.dry)
    finish_root(m, sc.subtitle, film, lyd=lyd)
    return m


def set_up(m: Movie, speech: Speech, sc: Scene, film: Clip, told: Told) -> None:
    """The set-up frame: glows behind the spots, the spots, their buttons on top, the hint."""
    s = sc.end
    on_setup = (s, s)
    lay = told.lay
    spots = place_spots(sc, told)
    faces = [r for r in (face_rect(told, n, s) for n in told.tracks) if r]
    faces += [staging.mark(p.pic, "face", p.x, p.y, p.s) for p in spots if p.pic.mark("face")]
    rects = [p.rect for p in spots]
    labels = [p.label_rect for p in spots]
    for p in spots:
        lay.add(f"label of {p.spot.name}", p.label_rect, s, s, text=True)

    hint = art_ui.label(sc.hint, 28, fill="#fff3bf")
    where = layout.free_spot(hint.bounds[2:], (512, 728), rects + labels + faces
                             + sc.extra_rects + [(0, 0, 1024, layout.TITLE_BAND)])
    if where is None:
        raise ValueError(f"{sc.scene}: no room for the hint")
    hx, hy = where
    hint_rect = layout.placed(hint.bounds, hx, hy)
    lay.add("hint", hint_rect, s, s, text=True)

    for p in spots:
        size = max(p.pic.bounds[2], p.pic.bounds[3]) * GLOW * p.s
        place_glow(film, m, p.spot.glow or f"{p.spot.name}_glow", on_setup, p.x, p.y, size)
    # The extras lie under the spots (their buttons too are clear of the spots'), so that a
    # spot's bubble may lie over them.
    if sc.extras:
        sc.extras(m, speech, film, on_setup, sc)
    faces += sc.extra_faces
    for i, p in enumerate(spots):
        # What lies above this spot's bubble: the spots after it, their labels and the hint.
        # The bubble keeps clear of those, of every face and of its own item, as if one spot
        # speaks at a time.
        above = rects[i + 1:] + labels[i + 1:] + [hint_rect]
        speaker, body = _speaker_head(sc, told, spots, p)
        data = {"says": _is(told, spots, p.speaker), "about": _about(told, p)}
        bub, bx, by, r = layout.bubble_at(lay, p.spot.line, speaker, (s + 1 + i, s + 1 + i),
                                          faces + [layout.grow(p.rect, 6),
                                                   layout.grow(body, -4)] + above
                                          + [lb for j, lb in enumerate(labels) if j != i],
                                          data, size=24, faces=faces + labels + [hint_rect])
        lay.add(f"bubble of {p.spot.name}", r, s + 1 + i, s + 1 + i, text=True)
        clip = hotspot_clip(m, speech, sc, told, spots, p, (bub, bx - p.x, by - p.y))
        film.place(clip, name=p.spot.name, frames=on_setup, x=p.x, y=p.y)
    for p in spots:
        b = p.pic.bounds
        film.place(hit_over(m, tuple(v * p.s for v in b)),
                   name=p.spot.knap or f"{p.spot.name}_knap", frames=on_setup, x=p.x, y=p.y)
    film.place(hint, frames=on_setup, x=hx, y=hy, taps=False)


def _speaker_head(sc: Scene, told: Told, spots: list, p: Placed) -> tuple:
    """(the speaker's head, its whole picture) on the set-up frame, on the stage."""
    def up(face, body):  # the head, up to the top of the picture
        if face is None:
            return body
        top = min(face[1], body[1])
        return (face[0], top, face[2], face[1] + face[3] - top)

    if p.speaker is None or p.speaker == p.spot.name:
        return up(staging.mark(p.pic, "face", p.x, p.y, p.s), p.rect), p.rect
    for q in spots:
        if q.spot.name == p.speaker:
            return up(staging.mark(q.pic, "face", q.x, q.y, q.s), q.rect), q.rect
    if p.speaker == sc.guide and p.speaker not in told.tracks:  # the corner mascot
        return layout.GUIDE_HEAD, layout.GUIDE_BODY
    head = head_rect(told, p.speaker, sc.end) if p.speaker in told.tracks else None
    if head is None:
        raise ValueError(f"{sc.scene}: {p.speaker} says the line of {p.spot.name} but is not on "
                         f"the set-up frame")
    return head, stage_rect(told, p.speaker, sc.end) or head


def _is(told: Told, spots: list, name: str | None) -> str:
    for q in spots:
        if q.spot.name == name:
            return q.pic.is_ or name
    pic = told.pictures.get(name)
    return (pic.is_ if pic is not None else None) or (name or "")


def _about(told: Told, p: Placed) -> str:
    names = [p.pic.is_ or p.spot.name]
    for n in p.spot.about:
        pic = told.pictures.get(n)
        names.append((pic.is_ if pic is not None else None) or n)
    return ",".join(dict.fromkeys(names))


def hotspot_clip(m: Movie, speech: Speech, sc: Scene, told: Told, spots: list, p: Placed,
                 bubble: tuple) -> Clip:
    """The clip of one spot: still on frame 1; on 2..N it says its line with a bubble (`bubble`:
    the picture and where its tail tip lies from the spot's origin). A figure talks (its mouth
    moves with its voice); a thing bounces while the speaker's mouth moves."""
    spot = p.spot
    snd = speech.say(spot.line, voice_of(sc, p.speaker))
    sound_class = m.sound(f"{m.name}_{spot.name}_lyd", snd)
    inner_len = snd.frames + 6
    n = spot.frames or max(48, inner_len + 10)
    talk_end = n - 3
    if inner_len + 1 > talk_end:
        raise ValueError(f"{m.name}: the line of {spot.name} lasts {snd.frames} frames, "
                         f"more than its clip allows; shorten it")
    clip = m.clip(f"hotspot_{spot.name}", n, spot.cls)
    clip.stop(1)
    if has_face(p.pic):
        clip.place(p.pic, s=p.s if p.s != 1 else None)
        add_face(clip, p.pic, [(2, snd.levels)] if p.speaker == spot.name else [], 1, n,
                 seed=len(m.symbols), scale=p.s)
    else:
        clip.place(p.pic, keys=[dict(k, scaleX=k.get("scaleX", 1) * p.s,
                                     scaleY=k.get("scaleY", 1) * p.s)
                                for k in wiggle_keys(1, n)])
    if p.speaker != spot.name:
        # The speaker stands elsewhere: its mouth, laid over its face, moves with the line.
        who = _speaker_picture(told, spots, p.speaker)
        if who is not None:
            pic, x, y, scale = who
            add_face(clip, pic, [(2, snd.levels)], 1, n, offset=(x - p.x, y - p.y), lids=False,
                     scale=scale)
    label = art_ui.label(spot.label, LABEL_SIZE)
    clip.place(label, x=0, y=p.label_y)
    bub, bx, by = bubble
    clip.place(bub, frames=(3, max(3, min(talk_end, inner_len + 12))), x=bx, y=by)
    attach_line(m, clip, spot, sound_class, inner_len)
    return clip


def _speaker_picture(told: Told, spots: list, name: str) -> tuple | None:
    for q in spots:
        if q.spot.name == name:
            return q.pic, q.x, q.y, q.s
    if name in told.tracks and name in told.pictures:
        st = told.tracks[name].at(told.tracks[name].last)
        return told.pictures[name], st["x"], st["y"], st["s"]
    return None


def attach_line(m: Movie, clip: Clip, spot, sound_class: str, inner_len: int) -> None:
    """A hotspot clip's line sounds from its frame 2: in an inner clip `lyd` (which the engine
    mutes when another hotspot plays) or, for a spot without one, on the clip itself."""
    if spot.inner_lyd:
        inner = m.clip(f"{spot.name}_lyd", inner_len)
        inner.sound(1, sound_class)
        inner.stop(inner_len)
        clip.place(inner, name="lyd", frames=(2, clip.frames))
    else:
        clip.sound(2, sound_class)
