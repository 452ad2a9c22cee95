"""The recording script for the studio: every sound of the package in playing order (the shell,
then the scenes in menu order, each movie's sounds in the order it is described), with the
scene, the speaker, the text, the longest length its slot allows and the file to deliver.
Written as CSV and as a printable HTML page."""

from __future__ import annotations

import csv
import html
from pathlib import Path

from content import speech


def _speakers() -> dict:
    return {v: name.capitalize() for name, v in vars(speech).items()
            if isinstance(v, speech.Voice)}


def rows(movies: list) -> list:
    """`movies`: (name, Movie) in playing order."""
    speakers = _speakers()
    out = []
    for name, movie in movies:
        for cls, sound in movie.sound_library.items():
            out.append({"scene": name, "sound": cls,
                        "speaker": ("sound effect" if sound.voice is None
                                    else speakers.get(sound.voice, sound.voice.name)),
                        "text": sound.text, "longest_seconds": f"{sound.frames / 24:.2f}",
                        "file": f"{cls}.wav"})
    return out


def write(folder: Path, movies: list) -> list:
    table = rows(movies)
    folder.mkdir(parents=True, exist_ok=True)
    fields = ["scene", "sound", "speaker", "text", "longest_seconds", "file"]
    with (folder / "recording-script.csv").open("w", newline="", encoding="utf-8") as f:
        w = csv.DictWriter(f, fieldnames=fields)
        w.writeheader()
        w.writerows(table)
    lines = ["<!DOCTYPE html>", '<html lang="da"><head><meta charset="utf-8">',
             "<title>Recording script</title><style>",
             "body{font-family:sans-serif;font-size:11pt}table{border-collapse:collapse;width:100%}",
             "td,th{border:1px solid #999;padding:4px 6px;vertical-align:top;text-align:left}",
             "th{background:#eee}tr{page-break-inside:avoid}h2{page-break-before:auto}",
             "</style></head><body><h1>Recording script</h1>",
             f"<p>{len(table)} sounds. Deliver each as <code>assets/recordings/FILE</code> "
             "(WAV, FLAC, Ogg Vorbis or Opus; the ending may differ), no longer than its "
             "longest length, and declare it in <code>assets/recordings/credits.csv</code>.</p>"]
    scene = None
    for r in table:
        if r["scene"] != scene:
            if scene is not None:
                lines.append("</table>")
            scene = r["scene"]
            lines.append(f"<h2>{html.escape(scene)}</h2><table><tr><th>#</th><th>Speaker</th>"
                         "<th>Text</th><th>Longest</th><th>File</th></tr>")
            n = 0
        n += 1
        lines.append(f"<tr><td>{n}</td><td>{html.escape(r['speaker'])}</td>"
                     f"<td>{html.escape(r['text'])}</td><td>{r['longest_seconds']} s</td>"
                     f"<td><code>{html.escape(r['file'])}</code></td></tr>")
    if scene is not None:
        lines.append("</table>")
    lines.append("</body></html>")
    (folder / "recording-script.html").write_text("\n".join(lines) + "\n", encoding="utf-8")
    return table
