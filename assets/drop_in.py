"""What the folders an author drops files into share: how a file is named in a message, which
entries of such a folder are refused before anything reads them, and the nearest names to
suggest for one that matches nothing.

A message is one line whatever a file is called: a name with a line break, a tab or another
control character in it is shown quoted, with those characters escaped.
"""

from __future__ import annotations

import difflib
import os
import stat
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
# Files a desktop or an editor leaves beside others, never taken for content.
IGNORED = {"README.md", "Thumbs.db", "desktop.ini"}


def shown(path) -> str:
    """The file's path relative to the source tree, quoted safely where it needs it."""
    path = Path(path)
    try:  # the folder resolved, not the file: a link is named as itself
        text = (str((path.parent.resolve() / path.name).relative_to(ROOT))
                if path.is_absolute() else str(path))
    except (ValueError, OSError):
        text = str(path)
    return safe(text)


def safe(text: str) -> str:
    """`text` as it is where it prints on one line, else quoted with its control characters
    (and quotes and backslashes) escaped."""
    if text.isprintable() and "'" not in text:
        return text
    escaped = "".join(ch if ch.isprintable() and ch not in "'\\" else
                      {"\n": "\\n", "\r": "\\r", "\t": "\\t", "'": "\\'", "\\": "\\\\"}.get(
                          ch, f"\\x{ord(ch):02x}" if ord(ch) < 256 else f"\\u{ord(ch):04x}")
                      for ch in text)
    return f"'{escaped}'"


def quote(text: str) -> str:
    """`text` in single quotes, escaped where it needs it."""
    return f"'{text}'" if text.isprintable() and "'" not in text else safe(text)


def entries(folder: Path, keep: set = frozenset()) -> tuple[list, list]:
    """(the regular files of `folder` to read, one fault line per entry refused). Hidden
    files, IGNORED and the names in `keep` (read apart, like credits.csv) are passed over. A
    link, a folder or a special file (a device, a pipe) is refused: only a file's own bytes
    are read, never what a link points to."""
    files, faults = [], []
    if not folder.is_dir():
        return files, faults
    for p in sorted(folder.iterdir()):
        if p.name.startswith(".") or p.name in IGNORED or p.name in keep:
            continue
        try:
            mode = os.lstat(p).st_mode
        except OSError as e:
            faults.append(f"{shown(p)}: cannot be read ({e.strerror}); copy the file here again")
            continue
        if stat.S_ISLNK(mode):
            faults.append(f"{shown(p)}: is a link; copy the file itself here instead")
        elif stat.S_ISDIR(mode):
            faults.append(f"{shown(p)}: is a folder; put its files directly in {shown(folder)}")
        elif not stat.S_ISREG(mode):
            faults.append(f"{shown(p)}: is not a regular file (a device or a pipe); "
                          f"put a real file here")
        else:
            files.append(p)
    return files, faults


def nearest(name: str, names, n: int = 3) -> str:
    """'; did you mean A, B or C?' for the names most like `name`, or '' when none is close."""
    close = difflib.get_close_matches(name, sorted(set(names)), n=n, cutoff=0.75)
    if not close:
        return ""
    if len(close) == 1:
        return f"; did you mean {close[0]}?"
    return f"; did you mean {', '.join(close[:-1])} or {close[-1]}?"
