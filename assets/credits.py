"""The package's CREDITS.txt: the content licence, and the makers and licences of recordings.

Every recording under assets/recordings/ is declared in assets/recordings/credits.csv, one row
per file (columns: file, performer, licence, note); a recording without its row is a fault of
the build, so no voice enters the package without a stated licence.
"""

from __future__ import annotations

import csv
from pathlib import Path

ASSETS = Path(__file__).resolve().parent
CONTENT_LICENSE = ASSETS / "CONTENT-LICENSE"
CREDITS_CSV = "credits.csv"
COLUMNS = ("file", "performer", "licence", "note")


def read_credits(recordings: Path) -> tuple[dict, list]:
    """File name -> row of credits.csv, and the faults found reading it."""
    path = recordings / CREDITS_CSV
    if not path.exists():
        return {}, []
    rows, faults = {}, []
    with path.open(newline="", encoding="utf-8") as f:
        reader = csv.DictReader(f)
        if reader.fieldnames is None or list(reader.fieldnames)[:3] != list(COLUMNS[:3]):
            return {}, [f"{path}:1: the first line must name the columns "
                        f"{','.join(COLUMNS)}"]
        for line, row in enumerate(reader, start=2):
            name = (row.get("file") or "").strip()
            if not name or not (row.get("licence") or "").strip():
                faults.append(f"{path}:{line}: give the file name and its licence")
                continue
            rows[name] = {k: (row.get(k) or "").strip() for k in COLUMNS}
    return rows, faults


def write_credits(package: Path, recordings: list, credits: dict) -> None:
    """Writes PACKAGE/CREDITS.txt; `recordings` are the recording files that went in."""
    lines = [CONTENT_LICENSE.read_text(encoding="utf-8").rstrip(), ""]
    if recordings:
        lines += ["Recorded voices in this package", ""]
        for path in sorted(recordings, key=lambda p: p.name):
            row = credits[path.name]
            who = row["performer"] or "unnamed performer"
            note = f" ({row['note']})" if row["note"] else ""
            lines.append(f"  {path.name}: {who}, {row['licence']}{note}")
        lines.append("")
    package.mkdir(parents=True, exist_ok=True)
    out = package / "CREDITS.txt"
    text = "\n".join(lines)
    if not out.exists() or out.read_text(encoding="utf-8") != text:
        out.write_text(text, encoding="utf-8")
