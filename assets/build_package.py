#!/usr/bin/env python3
"""Builds the app package: the shell movie and the 29 scene movies.

    build_package.py --package DIR --work DIR [--reel-tool PATH] [--jobs N]

Describes every movie (content/), makes the Danish speech it needs (cached in the work folder),
writes one source folder per movie under WORK/src/ and, given a reel-tool, packs each into
PACKAGE/shell.reel and PACKAGE/scenes/<scene>.reel and checks it. Without --reel-tool only the
source folders are written. The whole package is checked against the app's code afterwards by
`kidney-check PACKAGE` (the build runs it), so an edit of the app's code re-runs that check
without packing any movie again.
"""

from __future__ import annotations

import argparse
import hashlib
import json
import os
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

# The generator runs from the source tree: leave no byte-code caches there.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))

from content import film_scenes, hotspot_scenes, shell_movie, story  # noqa: E402
from content.catalogue import SCENES  # noqa: E402
from content.speech import Speech  # noqa: E402
import credits  # noqa: E402
import recording_script  # noqa: E402
import source_map  # noqa: E402
from content import reel  # noqa: E402
from recordings import Recordings  # noqa: E402

ASSETS = Path(__file__).resolve().parent


def builders() -> dict:
    """Movie name -> function(speech) making it; the package path follows from the name."""
    table = {"shell": shell_movie.build}
    for sc in story.SCENES:
        table[sc.scene] = lambda speech, sc=sc: hotspot_scenes.build(sc, speech)
    for f in story.FILMS:
        table[f.scene] = lambda speech, f=f: film_scenes.build(f, speech)
    table.update(story.BUILDERS)
    missing = set(SCENES) - set(table)
    extra = set(table) - set(SCENES) - {"shell"}
    if missing or extra:
        raise SystemExit(f"catalogue and movies differ: missing {sorted(missing)}, "
                         f"extra {sorted(extra)}")
    return table


def package_path(name: str) -> str:
    return "shell.reel" if name == "shell" else f"scenes/{name}.reel"


def folder_digest(folder: Path, tool: Path | None) -> str:
    h = hashlib.sha256()
    for p in sorted(folder.rglob("*")):
        if p.is_file():
            h.update(str(p.relative_to(folder)).encode())
            h.update(p.read_bytes())
    if tool is not None:
        st = tool.stat()
        h.update(f"{tool}|{st.st_size}|{st.st_mtime_ns}".encode())
    return h.hexdigest()


def run_tool(argv: list) -> str | None:
    done = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if done.returncode != 0:
        return done.stdout.decode(errors="replace").strip() or f"exit {done.returncode}"
    return None


def pack(name: str, src: Path, package: Path, tool: Path, digests: dict, new: dict,
         sources: dict) -> str | None:
    out = package / package_path(name)
    digest = folder_digest(src, tool)
    if out.exists() and digests.get(name) == digest:
        new[name] = digest
        return None
    out.parent.mkdir(parents=True, exist_ok=True)
    tmp = out.with_name(out.name + ".tmp")
    fault = run_tool([str(tool), "pack", str(src), str(tmp)])
    if fault is None:
        fault = run_tool([str(tool), "check", str(tmp)])
    if fault is not None:
        tmp.unlink(missing_ok=True)
        return "\n".join(f"{name}: {source_map.explain(line, sources)}"
                         for line in fault.splitlines())
    os.replace(tmp, out)
    new[name] = digest
    return None


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[1])
    ap.add_argument("--package", required=True, type=Path, help="package folder to fill")
    ap.add_argument("--work", required=True, type=Path, help="work folder (sources, cache)")
    ap.add_argument("--reel-tool", type=Path, help="reel-tool to pack and check with")
    ap.add_argument("--espeak", default="espeak-ng")
    ap.add_argument("--opusenc", default="opusenc")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    ap.add_argument("--only", nargs="*", help="build only these movies")
    ap.add_argument("--stamp", type=Path, help="file to touch when everything is built")
    ap.add_argument("--depfile", type=Path,
                    help="Makefile-style list of every input read, for the build to follow")
    ap.add_argument("--sox", default="sox")
    args = ap.parse_args()

    started = time.monotonic()
    table = builders()
    names = args.only or list(table)
    for n in names:
        if n not in table:
            raise SystemExit(f"no movie named {n}")
    cache = args.work / "speech"

    # First pass: what is to be said. Then say it, then describe the movies for real.
    dry = Speech(cache, args.espeak, args.opusenc, dry=True)
    for n in names:
        try:
            table[n](dry)
        except ValueError as e:
            print(f"content: {e if str(e).startswith(n) else f'{n}: {e}'}", file=sys.stderr)
            return 1
    speech = Speech(cache, args.espeak, args.opusenc)
    speech.wanted = dry.wanted
    made = speech.synthesize(args.jobs)

    # The real pass: recordings take the place of the synthetic voices they are named after.
    recordings = Recordings(args.work, sox=args.sox, opusenc=args.opusenc)
    reel.SOUND_HOOK = recordings.replace
    src_root = args.work / "src"
    movies = {}
    described = []
    sources = {}
    for n in names:
        try:
            movie = table[n](speech)
        except ValueError as e:  # a storyboard that does not fit, a text in the way: say so
            line = str(e) if str(e).startswith(n) else f"{n}: {e}"
            described.append(f"{line} [edit: {source_map.describing_file(n)}]")
            continue
        movie.write(src_root / n)
        movies[n] = movie
    if described:
        for d in described:
            print(f"content: {d}", file=sys.stderr)
        return 1
    used = {cls: u[1] for cls, u in recordings.used.items()}
    for n in names:
        sources[n] = source_map.build(n, movies[n], used)
        source_map.write(args.work, n, sources[n])

    reel.SOUND_HOOK = None
    faults = list(recordings.faults)
    if not args.only:
        faults += recordings.unused()
        recording_script.write(args.package.parent, [(n, movies[n]) for n in names])
    if faults:
        for f in faults:
            print(f"content: {f}", file=sys.stderr)
        return 1
    if args.reel_tool:
        digest_file = args.work / "packed.json"
        digests = json.loads(digest_file.read_text()) if digest_file.exists() else {}
        new: dict = {}
        with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            jobs = [pool.submit(pack, n, src_root / n, args.package, args.reel_tool.resolve(),
                                digests, new, sources[n]) for n in names]
            faults = [f for f in (j.result() for j in jobs) if f]
        digests.update(new)
        for n in names:
            if n not in new:
                digests.pop(n, None)
        digest_file.write_text(json.dumps(digests, indent=1, sort_keys=True))
        if not args.only:
            keep = {args.package / package_path(n) for n in table}
            for p in list(args.package.glob("*.reel")) + list(args.package.glob("scenes/*")):
                if p not in keep:
                    p.unlink()

    if args.reel_tool:
        credits.write_credits(args.package, [u[1] for u in recordings.used.values()],
                              recordings.credits)
    if args.depfile:
        write_depfile(args.depfile, args.stamp or args.depfile)
    seconds = sum(s.frames for s in _unique_sounds(movies)) / 24
    size = sum((args.package / package_path(n)).stat().st_size for n in names
               if (args.package / package_path(n)).exists())
    print(f"content: {len(movies)} movies, {len(speech.wanted)} spoken texts "
          f"({made} made now, {seconds:.0f} s of speech), package {size / 1e6:.1f} MB, "
          f"{time.monotonic() - started:.1f} s")
    for f in faults:
        print(f"content: {f}", file=sys.stderr)
    if faults:
        return 1
    if args.stamp:
        args.stamp.parent.mkdir(parents=True, exist_ok=True)
        args.stamp.write_text("built\n")
    return 0


def write_depfile(depfile: Path, target: Path) -> None:
    """Every file under assets/ (pictures, sounds, recordings, generator code) and every folder,
    so that an edited, added or removed file runs the package step again; a movie whose source
    folder comes out the same is not packed again."""
    deps = []
    for p in sorted(ASSETS.rglob("*")):
        if "__pycache__" in p.parts or p.name.endswith(".pyc"):
            continue
        deps.append(p)
    deps.append(ASSETS)
    esc = lambda p: str(p).replace(" ", "\\ ")  # noqa: E731
    depfile.parent.mkdir(parents=True, exist_ok=True)
    depfile.write_text(f"{esc(target)}: " + " \\\n  ".join(esc(p) for p in deps) + "\n")


def _unique_sounds(movies: dict) -> list:
    seen = {}
    for m in movies.values():
        for s in m.sound_library.values():
            seen[s.digest] = s
    return list(seen.values())


if __name__ == "__main__":
    sys.exit(main())
