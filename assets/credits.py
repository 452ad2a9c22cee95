"""The package's CREDITS.txt: the content licence, and the makers and licences of the recordings
and drawings an author dropped in.

Every file under assets/recordings/ and assets/art/ is declared in the folder's credits.csv, one
row per file (columns: file, performer, licence, note; a drawing's performer is its
illustrator); a file without its row is a fault of the build, so nothing enters the package
without a stated licence.

credits.csv is read as a spreadsheet saves it: UTF-8 with or without a byte-order mark, UTF-16
("Unicode text"), else Windows-1252 (Latin-1); commas, semicolons or tabs between the columns
(whichever the first line uses); Danish column names too (fil, indtaler, licens, note).
"""

from __future__ import annotations

import codecs
import csv
import io
from pathlib import Path

from drop_in import shown

ASSETS = Path(__file__).resolve().parent
CONTENT_LICENSE = ASSETS / "CONTENT-LICENSE"
CREDITS_CSV = "credits.csv"
COLUMNS = ("file", "performer", "licence", "note")
# What a column may be called in the first line, lower case.
NAMES = {
    "file": ("file", "fil", "filename", "filnavn", "file name"),
    "performer": ("performer", "indtaler", "speaker", "oplæser", "illustrator", "tegner",
                  "author", "ophav"),
    "licence": ("licence", "license", "licens"),
    "note": ("note", "noter", "notes", "bemærkning", "kommentar", "comment"),
}
MAX_BYTES = 1 << 20


def _text(data: bytes) -> str:
    if data.startswith(codecs.BOM_UTF8):
        return data[len(codecs.BOM_UTF8):].decode("utf-8", errors="replace")
    if data.startswith((codecs.BOM_UTF16_LE, codecs.BOM_UTF16_BE)):
        return data.decode("utf-16", errors="replace")
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        # Windows-1252 leaves five bytes undefined; Latin-1 reads every byte.
        try:
            return data.decode("cp1252")
        except UnicodeDecodeError:
            return data.decode("latin-1")


def _delimiter(first_line: str) -> str:
    counts = {d: first_line.count(d) for d in (",", ";", "\t")}
    return max(counts, key=lambda d: (counts[d], d == ","))


def _columns(header: list) -> dict:
    """Column -> its index in `header`."""
    found = {}
    for i, name in enumerate(header):
        name = " ".join(name.strip().lower().split())
        for column, names in NAMES.items():
            if name in names and column not in found:
                found[column] = i
    return found


def read_credits(folder: Path) -> tuple[dict, list]:
    """File name -> row of the folder's credits.csv (a row without its licence too: its fault
    says so), and one line per fault found reading it."""
    path = folder / CREDITS_CSV
    if not path.is_file():
        return {}, []
    where = shown(path)
    data = path.read_bytes()[:MAX_BYTES + 1]
    if len(data) > MAX_BYTES:
        return {}, [f"{where}: over 1 MB; keep one short line per file"]
    text = _text(data)
    if not text.strip():
        return {}, []
    first = text.lstrip().splitlines()[0]
    reader = csv.reader(io.StringIO(text, newline=""), delimiter=_delimiter(first))
    header = next(reader, [])
    cols = _columns(header)
    if "file" not in cols or "licence" not in cols:
        found = ", ".join(h.strip() for h in header if h.strip()) or "nothing"
        return {}, [f"{where}:1: the first line must name the columns "
                    f"{','.join(COLUMNS)} (it names {found})"]
    rows, faults, first_line = {}, [], {}

    def cell(row, column):
        i = cols.get(column)
        return row[i].strip() if i is not None and i < len(row) else ""

    for row in reader:
        line = reader.line_num
        if not any(c.strip() for c in row):
            continue
        entry = {c: cell(row, c) for c in COLUMNS}
        name = entry["file"]
        if not name:
            faults.append(f"{where}:{line}: the file name is missing; write it in the column "
                          f"'{header[cols['file']].strip()}'")
            continue
        if name in rows:
            faults.append(f"{where}:{line}: {shown(name)} is declared again (first on line "
                          f"{first_line[name]}); keep one line")
            continue
        if not entry["licence"]:  # named, so not "undeclared" too, but no licence
            faults.append(f"{where}:{line}: {shown(name)} has no licence; write it in the "
                          f"column '{header[cols['licence']].strip()}' (e.g. CC BY 4.0)")
        rows[name] = entry
        first_line[name] = line
    return rows, faults


def write_credits(package: Path, recordings: list, credits: dict, art: list = (),
                  art_credits: dict | None = None) -> None:
    """Writes PACKAGE/CREDITS.txt; `recordings` and `art` are the files that went in."""
    lines = [CONTENT_LICENSE.read_text(encoding="utf-8").rstrip(), ""]
    for title, files, table in (("Recorded voices in this package", recordings, credits),
                                ("Drawings in this package", art, art_credits or {})):
        if not files:
            continue
        lines += [title, ""]
        for path in sorted(files, key=lambda p: p.name):
            row = table[path.name]
            who = row["performer"] or "unnamed"
            note = f" ({row['note']})" if row["note"] else ""
            lines.append(f"  {path.name}: {who}, {row['licence']}{note}")
        lines.append("")
    package.mkdir(parents=True, exist_ok=True)
    out = package / "CREDITS.txt"
    text = "\n".join(lines)
    if not out.exists() or out.read_text(encoding="utf-8") != text:
        out.write_text(text, encoding="utf-8")
