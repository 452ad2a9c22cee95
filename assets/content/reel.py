"""Describing a movie in code and writing it as a source folder for `reel-tool pack`.

A Movie holds symbols (pictures, clips, buttons) and a sound library; clips hold placements,
frame actions and frame sounds. Mistakes that the movie reader would refuse (a frame outside a
clip, a bad identifier, two objects under one name on one frame) raise here, at the line of the
description that made them, instead of surfacing later as a pack failure.
"""

from __future__ import annotations

import json
import os
import re
import shutil
from pathlib import Path

from .svg import Art

# Called with (movie, sound class, sound) for every sound a movie takes; returns the sound to
# pack (build_package.py sets it to put recordings in place of synthetic voices).
SOUND_HOOK = None
# Called with (movie, Art) for every picture a movie takes; returns the picture to pack
# (build_package.py sets it to put drawings from assets/art/ in place of generated pictures).
ART_HOOK = None

FRAME_RATE = 24
STAGE_W = 1024
STAGE_H = 768

_IDENT = re.compile(r"^[A-Za-z_][A-Za-z0-9_-]{0,127}$")


def check_ident(value: str, what: str) -> str:
    if not _IDENT.match(value):
        raise ValueError(f"{what} {value!r} is not an identifier")
    return value


def key(frame, x=0.0, y=0.0, s=None, sx=None, sy=None, r=None, a=None, tween=False) -> dict:
    """One keyframe. `s` sets both scales; `r` is rotation in degrees; `a` is alpha."""
    k = {"frame": int(frame), "x": round(float(x), 2), "y": round(float(y), 2)}
    if s is not None:
        sx = sy = s
    if sx is not None:
        k["scaleX"] = round(float(sx), 4)
    if sy is not None:
        k["scaleY"] = round(float(sy), 4)
    if r is not None:
        k["rotation"] = round(float(r), 2)
    if a is not None:
        k["alpha"] = round(min(1.0, max(0.0, float(a))), 4)
    if tween:
        k["tween"] = True
    return k


def flat_color(rgb: int) -> list:
    """Colour transform that shows an object as one even colour (alpha kept)."""
    return [0, 0, 0, 1, (rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255, 0]


def tint_color(rgb: int, amount: float) -> list:
    """Colour transform that mixes `amount` of colour `rgb` into an object."""
    m = round(1 - amount, 4)
    return [m, m, m, 1, round(((rgb >> 16) & 255) * amount), round(((rgb >> 8) & 255) * amount),
            round((rgb & 255) * amount), 0]


class Clip:
    """A clip symbol: frames 1..frames, placements back to front, actions and frame sounds."""

    kind = "clip"

    def __init__(self, movie: "Movie", sid: str, frames: int, cls: str | None):
        if not 1 <= frames <= 100000:
            raise ValueError(f"clip {sid}: {frames} frames")
        self.movie = movie
        self.id = sid
        self.frames = int(frames)
        self.cls = check_ident(cls, "class") if cls else None
        self.placements: list = []
        self.actions: dict = {}
        self.sounds: list = []

    # -- timeline ---------------------------------------------------------------------------

    def place(self, symbol, name=None, frames=None, x=0.0, y=0.0, keys=None, visible=True,
              taps=True, color=None, s=None, r=None, a=None) -> dict:
        """Places `symbol` (a symbol id, a Clip or an Art) on the run `frames` (default all).

        A picture that is to take no taps is placed inside a clip of its own: a picture is hit
        anywhere in its box and the hit goes to the clip holding it, so only a clip placed not
        to take taps lets a tap through to what lies below."""
        if isinstance(symbol, Art) and not taps:
            symbol = self.movie.pass_through(symbol)
        sid = self.movie.resolve(symbol)
        first, last = frames if frames else (1, self.frames)
        if not 1 <= first <= last <= self.frames:
            raise ValueError(f"clip {self.id}: placement of {sid} on {first}..{last} "
                             f"outside 1..{self.frames}")
        if name is not None:
            check_ident(name, "instance name")
            for other in self.placements:
                if other.get("name") == name and not (
                        other["frames"][1] < first or last < other["frames"][0]):
                    raise ValueError(f"clip {self.id}: two objects named {name} overlap")
        if keys is None:
            keys = [key(first, x, y, s=s, r=r, a=a)]
        for k in keys:
            if not first <= k["frame"] <= last:
                raise ValueError(f"clip {self.id}: key at {k['frame']} outside {first}..{last}")
        keys = sorted(keys, key=lambda k: k["frame"])
        p = {"symbol": sid}
        if name is not None:
            p["name"] = name
        p["frames"] = [first, last]
        p["keys"] = _complete_keys(keys)
        if not visible:
            p["visible"] = False
        if not taps:
            p["taps"] = False
        if color is not None:
            if len(color) != 8:
                raise ValueError("colour transform needs 8 numbers")
            p["color"] = [round(c, 4) if isinstance(c, float) else c for c in color]
        self.placements.append(p)
        return p

    def _frame(self, frame: int) -> int:
        if not 1 <= frame <= self.frames:
            raise ValueError(f"clip {self.id}: frame {frame} outside 1..{self.frames}")
        return int(frame)

    def stop(self, frame: int) -> "Clip":
        self.actions[self._frame(frame)] = {"frame": frame, "do": "stop"}
        return self

    def play(self, frame: int) -> "Clip":
        self.actions[self._frame(frame)] = {"frame": frame, "do": "play"}
        return self

    def goto_stop(self, frame: int, to: int) -> "Clip":
        self._frame(to)
        self.actions[self._frame(frame)] = {"frame": frame, "do": "gotoAndStop", "to": to}
        return self

    def goto_play(self, frame: int, to: int) -> "Clip":
        self._frame(to)
        self.actions[self._frame(frame)] = {"frame": frame, "do": "gotoAndPlay", "to": to}
        return self

    def sound(self, frame: int, sound_class: str) -> "Clip":
        self.sounds.append({"frame": self._frame(frame), "class": sound_class})
        return self

    def manifest(self) -> dict:
        m = {"id": self.id, "kind": "clip"}
        if self.cls:
            m["class"] = self.cls
        m["frames"] = self.frames
        if self.placements:
            m["placements"] = self.placements
        if self.actions:
            m["actions"] = [self.actions[f] for f in sorted(self.actions)]
        if self.sounds:
            m["sounds"] = sorted(self.sounds, key=lambda s: (s["frame"], s["class"]))
        return m


def _complete_keys(keys: list) -> list:
    """Gives every key of an animated placement every property any of its keys sets, so the
    keys never depend on how a reader fills in a missing one."""
    if len(keys) == 1:
        return keys
    defaults = {"scaleX": 1, "scaleY": 1, "rotation": 0, "alpha": 1}
    used = [p for p in defaults if any(p in k for k in keys)]
    out = []
    for k in keys:
        k = dict(k)
        for p in used:
            k.setdefault(p, defaults[p])
        out.append(k)
    return out


class Movie:
    def __init__(self, name: str, root_class: str, root_frames: int):
        self.name = check_ident(name, "movie name")
        self.symbols: dict = {}
        self.pictures: dict = {}  # picture key -> (symbol id, Art)
        self.sound_library: dict = {}  # sound class -> speech.Sound
        self.talking: dict = {}  # picture key -> the face parts laid over it ("mouth", "eyes")
        self.root = self.clip("root", root_frames, root_class)

    def unique_id(self, base: str) -> str:
        base = re.sub(r"[^A-Za-z0-9_-]", "_", base)
        if not base or not (base[0].isalpha() or base[0] == "_"):
            base = "s_" + base
        sid, n = base, 2
        while sid in self.symbols:
            sid, n = f"{base}_{n}", n + 1
        return sid

    def clip(self, base_id: str, frames: int, cls: str | None = None) -> Clip:
        c = Clip(self, self.unique_id(base_id), frames, cls)
        self.symbols[c.id] = c
        return c

    def pass_through(self, a: Art) -> "Clip":
        """A one-frame clip holding picture `a`, one per picture."""
        sid = f"deco_{a.key}"
        known = self.symbols.get(sid)
        if isinstance(known, Clip):
            return known
        c = self.clip(sid, 1)
        c.place(a)
        return c

    def button(self, base_id: str, hit: tuple, look: list) -> str:
        """A button: `hit` [x, y, w, h] takes taps; `look` lists symbols drawn at its origin."""
        x, y, w, h = hit
        if w <= 0 or h <= 0:
            raise ValueError(f"button {base_id}: empty hit area")
        sid = self.unique_id(base_id)
        self.symbols[sid] = {"id": sid, "kind": "button",
                             "hit": [round(v, 2) for v in hit],
                             "placements": [{"symbol": self.resolve(s)} for s in look]}
        return sid

    def picture(self, a: Art) -> str:
        if ART_HOOK is not None:  # a drawing in place of the generated picture
            a = ART_HOOK(self.name, a)
        known = self.pictures.get(a.key)
        if known:
            if known[1] != a:
                raise ValueError(f"movie {self.name}: two different pictures named {a.key}")
            return known[0]
        sid = self.unique_id("pic_" + a.key)
        self.pictures[a.key] = (sid, a)
        x, y, w, h = a.bounds
        self.symbols[sid] = {"id": sid, "kind": "picture", "asset": f"pictures/{a.key}.svg",
                             "bounds": [x, y, w, h]}
        return sid

    def drawn_face(self, clip: Clip, parts: tuple) -> dict:
        """For the talking: notes that the picture last placed on `clip` shows `parts` of a
        face ("mouth", "eyes"), and returns the face layers that picture's drawing brings of
        its own (part -> Art, drawn in the picture's own place), or none."""
        placed = next((p["symbol"] for p in reversed(clip.placements)
                       if isinstance(self.symbols.get(p["symbol"]), dict)
                       and self.symbols[p["symbol"]]["kind"] == "picture"), None)
        if placed is None:
            return {}
        key = self.symbols[placed]["asset"][len("pictures/"):-len(".svg")]
        self.talking.setdefault(key, set()).update(parts)
        return dict(getattr(self.pictures[key][1], "layers", {}))

    def resolve(self, symbol) -> str:
        if isinstance(symbol, Clip):
            return symbol.id
        if isinstance(symbol, Art):
            return self.picture(symbol)
        if symbol not in self.symbols:
            raise ValueError(f"movie {self.name}: no symbol {symbol}")
        return symbol

    def sound(self, sound_class: str, sound) -> str:
        check_ident(sound_class, "sound class")
        if SOUND_HOOK is not None:  # a recording in place of the synthetic voice
            sound = SOUND_HOOK(self.name, sound_class, sound)
        known = self.sound_library.get(sound_class)
        if known is not None and known.digest != sound.digest:
            raise ValueError(f"movie {self.name}: sound class {sound_class} used twice")
        self.sound_library[sound_class] = sound
        return sound_class

    # -- output -----------------------------------------------------------------------------

    def manifest(self) -> dict:
        for sym in self.symbols.values():
            if isinstance(sym, Clip):
                for s in sym.sounds:
                    if s["class"] not in self.sound_library:
                        raise ValueError(f"clip {sym.id}: unknown sound class {s['class']}")
        symbols = [s.manifest() if isinstance(s, Clip) else s for s in self.symbols.values()]
        m = {"format": 1, "name": self.name, "frameRate": FRAME_RATE,
             "stage": {"width": STAGE_W, "height": STAGE_H}, "root": self.root.id}
        if self.sound_library:
            m["sounds"] = [{"class": c, "asset": f"sounds/{c}.opus"}
                           for c in sorted(self.sound_library)]
        m["symbols"] = symbols
        return m

    def write(self, folder: Path) -> None:
        """Writes movie.json, pictures/ and sounds/ into a fresh `folder`."""
        manifest = json.dumps(self.manifest(), ensure_ascii=False, indent=1) + "\n"
        if folder.exists():
            shutil.rmtree(folder)
        (folder / "pictures").mkdir(parents=True)
        (folder / "sounds").mkdir()
        (folder / "movie.json").write_text(manifest, encoding="utf-8")
        for _, a in self.pictures.values():
            (folder / "pictures" / f"{a.key}.svg").write_text(a.svg, encoding="utf-8")
        for cls, sound in self.sound_library.items():
            target = folder / "sounds" / f"{cls}.opus"
            try:
                os.link(sound.path, target)
            except OSError:
                shutil.copyfile(sound.path, target)
