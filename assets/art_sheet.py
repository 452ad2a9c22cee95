"""The art sheet for the illustrator, in Danish: every picture of the package that a drawing may
replace (assets/art/<name>.svg), with its size, the scenes that use it, a thumbnail, and what
its slot needs beyond the picture itself (the face layers of a character that talks or blinks).
Written as a printable HTML page beside the recording script.

Left out: the texts (captions, bubbles, labels and titles, made from the script's words), the
invisible tap areas, and the mouths and eyelids the talking lays over a generated character
(a drawing brings its own as layers).
"""

from __future__ import annotations

import base64
import html
import re
from pathlib import Path

import art_files

LEFT_OUT = re.compile(r"(.*_[0-9a-f]{10}|hit_.*|mouth_.*|lids_.*)")
PARTS = {
    "mouth_half": "munden halvt åben, tegnet oven på den lukkede",
    "mouth_open": "munden helt åben, tegnet oven på den lukkede",
    "eyes_closed": "øjnene lukkede (et blink)",
}


def rows(arts: art_files.ArtFiles, talking: dict, order: list) -> list:
    """One row per picture, in the order the movies use them. `talking`: picture key -> face
    parts; `order`: movie names in playing order."""
    rank = {name: i for i, name in enumerate(order)}
    out = []
    for key, (art, movies) in arts.slots.items():
        if LEFT_OUT.fullmatch(key):
            continue
        base = re.fullmatch(r"(.+)_(\d{2,3})", key)
        if base and base.group(1) in arts.slots:
            continue  # drawn from its base picture's drawing; listed there
        sizes = [k for k in arts.slots if re.fullmatch(re.escape(key) + r"_\d{2,3}", k)]
        layers = [layer for part in sorted(talking.get(key, ()))
                  for layer in art_files.FACE_NEEDS[part]]
        src = arts.source(key)
        out.append({"key": key, "art": art, "movies": sorted(movies, key=lambda m: rank.get(m, 0)),
                    "sizes": sizes, "layers": layers,
                    "drawn": src if src is not None and key in arts.used else None,
                    "first": min(rank.get(m, 0) for m in movies)})
    out.sort(key=lambda r: (r["first"], r["key"]))
    return out


def _thumbnail(svg: str, w: float, h: float) -> str:
    scale = min(120 / w, 90 / h, 1.0)
    data = base64.b64encode(svg.encode("utf-8")).decode("ascii")
    return (f'<img alt="" width="{max(1, round(w * scale))}" height="{max(1, round(h * scale))}" '
            f'src="data:image/svg+xml;base64,{data}">')


def write(folder: Path, arts: art_files.ArtFiles, talking: dict, order: list,
          packed: dict | None = None) -> list:
    """Writes folder/art-sheet.html. `packed`: picture key -> the picture as packed (a drawing
    in place of the generated one), for the thumbnail."""
    table = rows(arts, talking, order)
    packed = packed or {}
    lines = ["<!DOCTYPE html>", '<html lang="da"><head><meta charset="utf-8">',
             "<title>Tegningsark</title><style>",
             "body{font-family:sans-serif;font-size:11pt}",
             "table{border-collapse:collapse;width:100%}",
             "td,th{border:1px solid #999;padding:4px 6px;vertical-align:top;text-align:left}",
             "th{background:#eee}tr{page-break-inside:avoid}td.pic{background:#f4f4f4;width:124px}",
             "td.n{white-space:nowrap}",
             "</style></head><body><h1>Tegningsark</h1>",
             f"<p>{len(table)} billeder. En tegning gemt som <code>assets/art/NAVN.svg</code> "
             "afløser billedet med det navn ved næste byg, i alle scener der bruger det. Tegn "
             "den på en side af billedets størrelse (eller samme forhold mellem bredde og "
             "højde; scenen er 1024 × 768), gem som SVG (Inkscape-SVG eller almindelig SVG), "
             "gør tekst til kurver (Inkscape: Sti &gt; Objekt til sti), og skriv tegningen med "
             "tegner og licens i <code>assets/art/credits.csv</code>. En figur der taler eller "
             "blinker, skal have lagene i kolonnen <i>Lag</i>: de vises og skjules, mens den "
             "taler.</p>",
             "<table><tr><th>Billede</th><th>Navn</th><th>Størrelse</th><th>Lag</th>"
             "<th>Bruges i</th></tr>"]
    for r in table:
        art = packed.get(r["key"], r["art"])
        _, _, w, h = r["art"].bounds
        layers = "<br>".join(f"<code>{art_files.FACE_LAYERS[layer][0]}</code>: "
                             f"{html.escape(PARTS[layer])}" for layer in r["layers"]) or "–"
        name = f"<code>{html.escape(r['key'])}.svg</code>"
        if r["sizes"]:
            name += "<br><small>også i " + ", ".join(
                f"{int(s.rsplit('_', 1)[1])} %" for s in r["sizes"]) + "</small>"
        if r["drawn"] is not None:
            name += f"<br><small>tegnet: {html.escape(r['drawn'].name)}</small>"
        lines.append(f"<tr><td class=pic>{_thumbnail(art.svg, w, h)}</td><td>{name}</td>"
                     f"<td class=n>{w:g} × {h:g}</td><td>{layers}</td>"
                     f"<td>{html.escape(', '.join(r['movies']))}</td></tr>")
    lines.append("</table></body></html>")
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "art-sheet.html").write_text("\n".join(lines) + "\n", encoding="utf-8")
    return table
