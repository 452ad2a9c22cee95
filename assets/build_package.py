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
import re
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

# The generator runs from the source tree: leave no byte-code caches there.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))

import source_map  # noqa: E402

try:  # an author's edit that does not even read (a typo in a story) is one line too
    from content import film_scenes, hotspot_scenes, shell_movie, story  # noqa: E402
    from content.catalogue import SCENES  # noqa: E402
    from content.speech import Speech  # noqa: E402
    from content import reel  # noqa: E402
except Exception as e:  # noqa: BLE001
    raise SystemExit(f"content: {type(e).__name__}: {e} [edit: {source_map.fault_place(e, '')}]")
import art_sheet  # noqa: E402
import credits  # noqa: E402
import recording_script  # noqa: E402
from art_files import ArtFiles  # noqa: E402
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
        return "\n".join(
            f"{name}: {source_map.explain(line.replace(str(tmp), str(out)), sources)}"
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
    ap.add_argument("--jobs", type=int, default=default_jobs(),
                    help="parallel jobs (default: JOBS, else make's -j, else the processors)")
    ap.add_argument("--only", nargs="*", help="build only these movies")
    ap.add_argument("--stamp", type=Path, help="file to touch when everything is built")
    ap.add_argument("--depfile", type=Path,
                    help="Makefile-style list of every input read, for the build to follow")
    ap.add_argument("--ffmpeg", default="ffmpeg", help="the decoder of recordings")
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
        except Exception as e:  # noqa: BLE001 (whatever an edit broke: one line, with its place)
            print(f"content: {described_fault(n, e)}", file=sys.stderr)
            return 1
    speech = Speech(cache, args.espeak, args.opusenc)
    speech.wanted = dry.wanted
    made = speech.synthesize(args.jobs)

    # The real pass: recordings take the place of the synthetic voices they are named after.
    recordings = Recordings(args.work, ffmpeg=args.ffmpeg, opusenc=args.opusenc)
    arts = ArtFiles(reel_tool=args.reel_tool.resolve() if args.reel_tool else None)
    reel.SOUND_HOOK = recordings.replace
    reel.ART_HOOK = arts.replace
    src_root = args.work / "src"
    movies = {}
    described = []
    sources = {}
    for n in names:
        try:
            movie = table[n](speech)
        except Exception as e:  # noqa: BLE001 (a story that does not fit, a text in the way)
            described.append(described_fault(n, e))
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
    reel.ART_HOOK = None
    # Each take against its slot: the synthetic voice's length, and the quiet it leaves.
    slots = {n: recording_script.slot_lengths(
        movies[n], {cls: u[3] for cls, u in recordings.used.items() if u[0] == n})
        for n in names}
    talking: dict = {}
    for n in names:
        for key, parts in movies[n].talking.items():
            talking.setdefault(key, set()).update(parts)
    faults = list(recordings.faults) + list(arts.faults)
    faults += recordings.check_lengths({cls: sl for n in names for cls, sl in slots[n].items()
                                        if cls in recordings.used and recordings.used[cls][0] == n})
    faults += arts.check_faces(talking)
    if not args.only:
        faults += recordings.unused([cls for n in names for cls in movies[n].sound_library])
        faults += arts.unused(list(arts.slots))
        order = [(n, movies[n]) for n in names]
        recording_script.write(args.package.parent, order, slots)
        art_sheet.write(args.package.parent, arts, talking, names,
                        {a.key: a for n in names for _, a in movies[n].pictures.values()})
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
            faults = same_faults_once([f for f in (j.result() for j in jobs) if f])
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
                              recordings.credits, sorted({u[0] for u in arts.used.values()}),
                              arts.credits)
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


def same_faults_once(faults: list) -> list:
    """One line for a fault that several movies share (a drawing that every scene with Kiro
    uses), naming the movies, instead of one line for each."""
    seen: dict = {}
    for block in faults:
        for line in block.splitlines():
            movie, _, rest = line.partition(": ")
            # "<movie>: <its file>: <the fault> [edit: ...]": the same fault in other files.
            shared = rest.split(": ", 1)[-1] if ".reel: " in rest else rest
            seen.setdefault(shared, []).append((movie, line))
    out = []
    for shared, where in seen.items():
        if len(where) == 1:
            out.append(where[0][1])
        else:
            movies = [m for m, _ in where]
            named = ", ".join(movies[:3]) + (f" and {len(movies) - 3} more" if len(movies) > 3
                                             else "")
            out.append(f"{named}: {shared}")
    return out


def default_jobs() -> int:
    """JOBS where the scripts set it, else the -jN that make was given, else the processors."""
    if os.environ.get("JOBS", "").isdigit() and int(os.environ["JOBS"]) > 0:
        return int(os.environ["JOBS"])
    made = re.search(r"(?:^|\s)-j\s*(\d+)", os.environ.get("MAKEFLAGS", ""))
    if made:
        return int(made.group(1))
    return os.cpu_count() or 4


def described_fault(movie: str, e: Exception) -> str:
    """One line for a fault raised describing `movie`, with the file and line to edit."""
    text = " ".join(str(e).split()) or type(e).__name__
    if not isinstance(e, ValueError):  # not one of the generator's own messages
        text = f"{type(e).__name__}: {text}"
    line = text if text.startswith(movie) else f"{movie}: {text}"
    return f"{line} [edit: {source_map.fault_place(e, movie)}]"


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
