"""Which file under assets/ an author edits for each entry of a movie, so that a fault the
pack or the check finds in a packed entry names it: a recording for a sound that has one, the
drawing or the art function (file and line) that made a picture, the storyboard or scene file
that describes the movie for its texts and manifest. And where a fault raised while a movie is
described lies in the author's files.

The map of each movie is written beside its source folder (WORK/sources/<movie>.json)."""

from __future__ import annotations

import json
import re
import traceback
from functools import lru_cache
from pathlib import Path

from drop_in import shown

ASSETS = Path(__file__).resolve().parent
ROOT = ASSETS.parent
# The generator's machinery: a fault raised inside it lies in what called it.
ENGINE = {"reel.py", "svg.py", "storyboard.py", "timing.py", "staging.py",
          "hotspot_scenes.py", "film_scenes.py", "layout.py", "common.py", "talker.py",
          "motions.py", "speech.py", "effects.py"}


def _relative(path: Path) -> str:
    try:
        return str(path.relative_to(ROOT))
    except ValueError:
        return str(path)


@lru_cache(maxsize=None)
def _generator_files() -> tuple:
    files = sorted((ASSETS / "content").rglob("*.py"))
    return tuple((p, p.read_text(encoding="utf-8")) for p in files
                 if p.name not in ("catalogue.py", "__init__.py"))


def describing_file(movie: str) -> str:
    """The generator file that names the movie (its storyboard or scene table)."""
    quoted = re.compile(r"[\"']" + re.escape(movie) + r"[\"']")
    for path, text in _generator_files():
        if quoted.search(text):
            return _relative(path)
    return "assets/content/"


def fault_place(error: BaseException, movie: str) -> str:
    """Where to edit for a fault raised while describing `movie`: the innermost line of the
    author's files under assets/content/ (a story, an art function) and, when that is not the
    story itself, the story line that led there; else the movie's describing file."""
    frames = [f for f in traceback.extract_tb(error.__traceback__)
              if Path(f.filename).resolve().is_relative_to(ASSETS / "content")]
    if isinstance(error, SyntaxError) and error.filename:
        return f"{_relative(Path(error.filename).resolve())}:{error.lineno}"
    authors = [f for f in frames if Path(f.filename).name not in ENGINE]
    if not authors:
        return describing_file(movie)
    inner = authors[-1]
    place = f"{_relative(Path(inner.filename).resolve())}:{inner.lineno}"
    story = [f for f in authors if "story" in Path(f.filename).parts]
    if story and story[-1] is not inner:
        place += (f" (called from {_relative(Path(story[-1].filename).resolve())}:"
                  f"{story[-1].lineno})")
    return place


def build(movie_name: str, movie, recordings: dict) -> dict:
    """Entry -> what to edit. `recordings`: sound class -> recording file used."""
    described = describing_file(movie_name)
    entries = {"movie.json": described}
    for _, picture in movie.pictures.values():
        made_by = getattr(picture, "made_by", "")
        entries[f"pictures/{picture.key}.svg"] = made_by or (
            f"{described} (the picture is drawn by code in assets/content/art_*.py)")
    for cls, sound in movie.sound_library.items():
        if cls in recordings:
            entries[f"sounds/{cls}.opus"] = shown(recordings[cls])
        elif sound.voice is None:
            entries[f"sounds/{cls}.opus"] = (f"assets/content/effects.py (the effect "
                                             f"'{sound.text}'), or a recording "
                                             f"assets/recordings/{cls}.wav")
        else:
            entries[f"sounds/{cls}.opus"] = (f"{described} (the text '{sound.text[:60]}'), "
                                             f"or a recording assets/recordings/{cls}.wav")
    return entries


def write(work: Path, movie_name: str, entries: dict) -> None:
    folder = work / "sources"
    folder.mkdir(parents=True, exist_ok=True)
    (folder / f"{movie_name}.json").write_text(
        json.dumps(entries, ensure_ascii=False, indent=1, sort_keys=True), encoding="utf-8")


def explain(line: str, entries: dict) -> str:
    """`line` with the author's file of every entry it names, or of the movie itself."""
    # Entries appear quoted, or in brackets after the symbol or sound class the load names
    # (a picture's with the line and column of its fault).
    named = [src for entry, src in entries.items()
             if re.search(f"['(]{re.escape(entry)}(?:['):])", line)]
    if not named:
        named = [entries.get("movie.json", "assets/content/")]
    return f"{line} [edit: {'; '.join(dict.fromkeys(named))}]"
