"""Which file under assets/ an author edits for each entry of a movie, so that a fault the
pack or the check finds in a packed entry names it: a recording for a sound that has one, the
storyboard or scene file that describes the movie for its pictures, texts and manifest.

The map of each movie is written beside its source folder (WORK/sources/<movie>.json)."""

from __future__ import annotations

import json
import re
from functools import lru_cache
from pathlib import Path

ASSETS = Path(__file__).resolve().parent
ROOT = ASSETS.parent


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


def build(movie_name: str, movie, recordings: dict) -> dict:
    """Entry -> what to edit. `recordings`: sound class -> recording file used."""
    described = describing_file(movie_name)
    entries = {"movie.json": described}
    for _, picture in movie.pictures.values():
        entries[f"pictures/{picture.key}.svg"] = (
            f"{described} (the picture is drawn by code in assets/content/art_*.py)")
    for cls, sound in movie.sound_library.items():
        if cls in recordings:
            entries[f"sounds/{cls}.opus"] = _relative(recordings[cls])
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
    # Entries appear quoted, or in brackets after the symbol or sound class the load names.
    named = [src for entry, src in entries.items()
             if f"'{entry}'" in line or f"({entry})" in line]
    if not named:
        named = [entries.get("movie.json", "assets/content/")]
    return f"{line} [edit: {'; '.join(dict.fromkeys(named))}]"
