"""The recording script for the studio, in Danish: every sound of the package in playing order
(the shell, then the scenes in menu order, each movie's sounds in the order it is described),
with the scene, the speaker, the text, the shortest and longest take its slot takes and the
file to deliver. Written as CSV (semicolons and a byte-order mark, as a Danish spreadsheet
opens it) and as a printable HTML page.

A slot's longest take is the length the scene was timed for (the synthetic voice's). Its
shortest is what keeps the scene from falling silent too long: a shorter take leaves its quiet
after it, and the content check allows at most 3 s of quiet between lines, 2 s before the taps
work (the quiet after a movie's last line), with a quarter of a second to spare; and never
under half the slot, so that a speech bubble is not left up long after its voice.
"""

from __future__ import annotations

import csv
import html
import math
from pathlib import Path

from content import speech
from content.reel import FRAME_RATE, Clip

QUIET_BETWEEN = 3 * FRAME_RATE
QUIET_AT_END = 2 * FRAME_RATE
SPARE = FRAME_RATE // 4

# The speakers as the studio calls them, by cast key (speech.VOICES).
SPEAKERS = {
    "fortaeller": "Fortæller", "kiro": "Kiro", "fimme": "Fimme", "enhjoerning": "Enhjørningen",
    "sygep": "Sygeplejersken", "laege": "Lægen", "far": "Far", "mor": "Mor",
    "dietist": "Diætisten", "pello": "Pello",
}
EFFECT = "Lydeffekt"
ENDINGS = ".wav, .flac, .m4a, .mp3, .aac, .ogg, .opus, .webm"


def speaker(voice) -> str:
    """The speaker of a voice; a character who is also the narrator is named as both."""
    if voice is None:
        return EFFECT
    names = list(dict.fromkeys(SPEAKERS.get(key, key.capitalize())
                               for key, v in speech.VOICES.items() if v == voice))
    if not names:
        return getattr(voice, "name", str(voice))
    if len(names) > 1 and SPEAKERS["fortaeller"] in names:
        names.remove(SPEAKERS["fortaeller"])
        return f"{names[0]} (fortæller)"
    return names[0]


def slot_lengths(movie, longest: dict | None = None) -> dict:
    """Sound class -> (shortest, longest) take in frames. `longest` gives the slot of classes
    whose sound in the movie is already a recording (the synthetic voice's length)."""
    longest = dict(longest or {})
    for cls, sound in movie.sound_library.items():
        longest.setdefault(cls, sound.frames)
    shortest = {cls: math.ceil(frames / 2) for cls, frames in longest.items()}
    for clip in movie.symbols.values():
        if not isinstance(clip, Clip) or not clip.sounds:
            continue
        starts = sorted(s["frame"] for s in clip.sounds)
        stops = sorted(f for f, a in clip.actions.items() if a["do"] in ("stop", "gotoAndStop"))
        for s in clip.sounds:
            cls, at = s["class"], s["frame"]
            if cls not in longest:
                continue
            ends = at + longest[cls]
            later = [f for f in starts if f > at]
            if later:
                quiet, allowed = max(0, later[0] - ends), QUIET_BETWEEN
            else:
                until = next((f for f in stops if f >= ends), clip.frames + 1)
                quiet, allowed = max(0, until - ends), QUIET_AT_END
            need = longest[cls] - max(0, allowed - SPARE - quiet)
            shortest[cls] = max(shortest[cls], need)
    return {cls: (min(shortest[cls], longest[cls]), longest[cls]) for cls in longest}


def _seconds(frames: int) -> str:
    return f"{frames / FRAME_RATE:.2f}".replace(".", ",")


def rows(movies: list, slots: dict) -> list:
    """`movies`: (name, Movie) in playing order; `slots`: movie name -> slot_lengths."""
    out = []
    for name, movie in movies:
        for cls, sound in movie.sound_library.items():
            shortest, longest = slots[name][cls]
            out.append({"scene": name, "lyd": cls, "taler": speaker(sound.voice),
                        "tekst": sound.text, "korteste_sekunder": _seconds(shortest),
                        "laengste_sekunder": _seconds(longest), "fil": f"{cls}.wav"})
    return out


def write(folder: Path, movies: list, slots: dict) -> list:
    table = rows(movies, slots)
    folder.mkdir(parents=True, exist_ok=True)
    fields = ["scene", "lyd", "taler", "tekst", "korteste_sekunder", "laengste_sekunder", "fil"]
    with (folder / "recording-script.csv").open("w", newline="", encoding="utf-8-sig") as f:
        w = csv.DictWriter(f, fieldnames=fields, delimiter=";")
        w.writeheader()
        w.writerows(table)
    lines = ["<!DOCTYPE html>", '<html lang="da"><head><meta charset="utf-8">',
             "<title>Indtalingsmanuskript</title><style>",
             "body{font-family:sans-serif;font-size:11pt}",
             "table{border-collapse:collapse;width:100%}",
             "td,th{border:1px solid #999;padding:4px 6px;vertical-align:top;text-align:left}",
             "th{background:#eee}tr{page-break-inside:avoid}h2{page-break-before:auto}",
             "td.n{white-space:nowrap}",
             "</style></head><body><h1>Indtalingsmanuskript</h1>",
             f"<p>{len(table)} lyde. Gem hver optagelse som <code>assets/recordings/FIL</code> "
             f"(filens navn er lydens; endelsen må være {ENDINGS}), mellem korteste og "
             "længste længde efter at stilhed før og efter er skåret væk, og skriv den med "
             "sin "
             "licens i <code>assets/recordings/credits.csv</code>. En telefonoptagelse kan "
             "bruges, som den er.</p>"]
    scene = None
    for r in table:
        if r["scene"] != scene:
            if scene is not None:
                lines.append("</table>")
            scene = r["scene"]
            lines.append(f"<h2>{html.escape(scene)}</h2><table><tr><th>#</th><th>Taler</th>"
                         "<th>Tekst</th><th>Korteste</th><th>Længste</th><th>Fil</th></tr>")
            n = 0
        n += 1
        lines.append(f"<tr><td>{n}</td><td>{html.escape(r['taler'])}</td>"
                     f"<td>{html.escape(r['tekst'])}</td>"
                     f"<td class=n>{r['korteste_sekunder']} s</td>"
                     f"<td class=n>{r['laengste_sekunder']} s</td>"
                     f"<td><code>{html.escape(r['fil'])}</code></td></tr>")
    if scene is not None:
        lines.append("</table>")
    lines.append("</body></html>")
    (folder / "recording-script.html").write_text("\n".join(lines) + "\n", encoding="utf-8")
    return table
