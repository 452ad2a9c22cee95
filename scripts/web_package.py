#!/usr/bin/env python3
"""The app package for the web: web_package.py SRC_DIR DST_DIR [--lines SCRIPT_CSV].

Copies the package SRC_DIR to DST_DIR with the text in pictures outlined (rsvg-convert -f svg
turns each glyph into a path), so that a tablet draws the words as the desktop does whatever
fonts it has. Each movie keeps its entries, their order and compression; a movie already
written from the same source is left as it is. With --lines, writes DST_DIR/lines.json from the
package's recording script: each movie's spoken lines by sound class, which the page puts in
its live region as they are heard (sound effects are left out).
"""

import concurrent.futures
import csv
import json
import os
import shutil
import subprocess
import sys
import zipfile


def outlined(svg: bytes) -> bytes:
    if b"<text" not in svg:
        return svg
    done = subprocess.run(["rsvg-convert", "-f", "svg"], input=svg, capture_output=True,
                          check=False)
    if done.returncode != 0 or not done.stdout:
        raise RuntimeError(done.stderr.decode(errors="replace").strip() or "rsvg-convert failed")
    return done.stdout


def write_movie(src: str, dst: str, pool: concurrent.futures.Executor) -> None:
    with zipfile.ZipFile(src) as movie:
        entries = movie.infolist()
        data = [movie.read(e) for e in entries]
    jobs = [pool.submit(outlined, d) if e.filename.endswith(".svg") else None
            for e, d in zip(entries, data)]
    tmp = dst + ".tmp"
    with zipfile.ZipFile(tmp, "w") as out:
        for entry, original, job in zip(entries, data, jobs):
            try:
                body = job.result() if job else original
            except RuntimeError as error:
                raise SystemExit(f"web_package: {src}: {entry.filename}: {error}")
            info = zipfile.ZipInfo(entry.filename, entry.date_time)
            info.compress_type = entry.compress_type
            info.external_attr = entry.external_attr
            out.writestr(info, body)
    os.replace(tmp, dst)


# The recording script's columns, in either of the languages it has been written in.
COLUMNS = {"scene": ("scene",), "sound": ("sound", "lyd"), "speaker": ("speaker", "taler"),
           "text": ("text", "tekst")}
SOUND_EFFECT = {"sound effect", "lydeffekt"}


def spoken_lines(script_csv: str) -> dict:
    lines: dict = {}
    with open(script_csv, newline="", encoding="utf-8-sig") as f:
        text = f.read()
    dialect = csv.Sniffer().sniff(text.split("\n", 1)[0], delimiters=",;")
    for row in csv.DictReader(text.splitlines(), dialect=dialect):
        get = {k: next((row[n] for n in names if n in row), "") for k, names in COLUMNS.items()}
        if get["speaker"].lower() not in SOUND_EFFECT and get["text"]:
            lines.setdefault(get["scene"], {})[get["sound"]] = get["text"]
    return lines


def main() -> int:
    args = sys.argv[1:]
    script_csv = None
    if len(args) == 4 and args[2] == "--lines":
        script_csv = args[3]
    elif len(args) != 2:
        print("usage: web_package.py SRC_DIR DST_DIR [--lines SCRIPT_CSV]", file=sys.stderr)
        return 2
    src_dir, dst_dir = args[0], args[1]
    if not os.path.isfile(os.path.join(src_dir, "shell.reel")):
        print(f"web_package: no package in {src_dir}", file=sys.stderr)
        return 1
    script_time = os.path.getmtime(__file__)
    files = []
    # JOBS, where the scripts set it, bounds this step as every other.
    jobs = int(os.environ["JOBS"]) if os.environ.get("JOBS", "").isdigit() else os.cpu_count()
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs or 2)) as pool:
        for folder, dirs, names in os.walk(src_dir):
            dirs.sort()
            for name in sorted(names):
                src = os.path.join(folder, name)
                rel = os.path.relpath(src, src_dir)
                dst = os.path.join(dst_dir, rel)
                os.makedirs(os.path.dirname(dst), exist_ok=True)
                fresh = (os.path.exists(dst) and
                         os.path.getmtime(dst) >= max(os.path.getmtime(src), script_time))
                if not fresh:
                    if name.endswith(".reel"):
                        write_movie(src, dst, pool)
                    else:
                        shutil.copyfile(src, dst)
                files.append(rel)
    extra = set()
    if script_csv:
        with open(os.path.join(dst_dir, "lines.json"), "w", encoding="utf-8") as f:
            json.dump(spoken_lines(script_csv), f, ensure_ascii=False, indent=0)
            f.write("\n")
        extra.add("lines.json")
    # What is no longer in the package goes.
    wanted = set(files) | extra
    for folder, _, names in os.walk(dst_dir):
        for name in names:
            path = os.path.join(folder, name)
            if os.path.relpath(path, dst_dir) not in wanted:
                os.remove(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
