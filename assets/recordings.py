"""Recorded voices in place of synthetic ones, without code.

A file assets/recordings/<sound class>.<wav|flac|ogg|opus> replaces the synthetic voice of the
sound of that class (the names are in the package's recording script) at the next build: it is
converted to mono 48 kHz, trimmed and brought to the package's loudness like the
synthetic voices (content/speech.py), encoded as the package's
Ogg Opus and its length measured. The movie's timing was laid out for the synthetic voice, so
that length is the recording's slot: a recording longer than its slot is a fault naming the
scene, the sound, the slot and both lengths. Every recording is declared with its licence in
assets/recordings/credits.csv.
"""

from __future__ import annotations

import hashlib
import json
import math
import os
import subprocess
import tempfile
import wave
from pathlib import Path

import credits
from content import speech

FOLDER = Path(__file__).resolve().parent / "recordings"
ENDINGS = (".wav", ".flac", ".ogg", ".opus")
FRAME_RATE = 24
FORMAT = 2  # of the converted cache; a change converts every recording again


class RecordingFault(Exception):
    """One line an author can act on."""


def _relative(path: Path) -> str:
    try:
        return str(path.relative_to(FOLDER.parent.parent))
    except ValueError:
        return str(path)


class Recordings:
    def __init__(self, work: Path, folder: Path = FOLDER, sox: str = "sox",
                 opusenc: str = "opusenc"):
        self.folder = folder
        self.cache = work / "recordings"
        self.sox = sox
        self.opusenc = opusenc
        self.files: dict = {}  # sound class -> recording file
        self.used: dict = {}  # sound class -> (movie, recording, frames, slot frames)
        self.faults: list = []
        self.credits, self.faults = credits.read_credits(folder) if folder.exists() else ({}, [])
        if folder.exists():
            for p in sorted(folder.iterdir()):
                if p.suffix.lower() in ENDINGS and p.is_file():
                    if p.stem in self.files:
                        self.faults.append(f"{_relative(p)}: {_relative(self.files[p.stem])} "
                                           f"is a recording of the same sound; keep one")
                        continue
                    self.files[p.stem] = p
                    if p.name not in self.credits:
                        self.faults.append(
                            f"{_relative(p)}: no licence declared; add a line "
                            f"'{p.name},PERFORMER,LICENCE,' to "
                            f"{_relative(folder / credits.CREDITS_CSV)}")

    def replace(self, movie: str, sound_class: str, sound):
        """The sound to pack for `sound_class`: the recording's, or `sound` when none."""
        src = self.files.get(sound_class)
        if src is None:
            return sound
        self.used.setdefault(sound_class, (movie, src, 0, sound.frames))
        try:
            path, frames, levels = self._convert(src)
        except RecordingFault as fault:
            self.faults.append(str(fault))
            return sound
        slot = sound.frames
        self.used[sound_class] = (movie, src, frames, slot)
        if frames > slot:
            self.faults.append(
                f"{_relative(src)}: scene {movie}, sound {sound_class}: the recording lasts "
                f"{frames / FRAME_RATE:.2f} s ({frames} frames), its slot {slot / FRAME_RATE:.2f} s "
                f"({slot} frames); shorten the recording (less silence, a quicker take) or the "
                f"scene's text for it")
        kept = min(frames, slot)
        replaced = type(sound)(sound.text, sound.voice, "rec-" + path.stem, path, kept)
        if hasattr(replaced, "levels"):  # what a talking face follows
            replaced.levels = tuple(levels[:kept])
        return replaced

    def unused(self) -> list:
        """Faults for recordings that no sound of the package is named like."""
        return [f"{_relative(p)}: no sound of the package is called {name}; the names to use "
                f"are in the recording script (recording-script.csv beside the package)"
                for name, p in sorted(self.files.items()) if name not in self.used]

    def _convert(self, src: Path) -> tuple:
        data = src.read_bytes()
        digest = hashlib.sha256(data + f"|{FORMAT}".encode()).hexdigest()[:24]
        out = self.cache / f"{digest}.opus"
        meta = self.cache / f"{digest}.json"
        if out.exists() and meta.exists():
            info = json.loads(meta.read_text())
            return out, info["frames"], tuple(info["levels"])
        self.cache.mkdir(parents=True, exist_ok=True)
        with tempfile.TemporaryDirectory(dir=self.cache) as tmp:
            wav = Path(tmp) / "rec.wav"
            source = src
            if src.suffix.lower() == ".opus":  # sox reads no Opus: opus-tools' decoder does
                source = Path(tmp) / "decoded.wav"
                opusdec = Path(self.opusenc).with_name("opusdec")
                done = subprocess.run([str(opusdec) if opusdec.exists() else "opusdec",
                                       "--quiet", str(src), str(source)],
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                if done.returncode != 0:
                    raise RecordingFault(
                        f"{_relative(src)}: cannot be read as Opus "
                        f"({done.stderr.decode(errors='replace').strip() or 'opusdec failed'}); "
                        f"export it again as WAV, FLAC, Ogg Vorbis or Opus")
            # Mono 48 kHz, then trimmed and brought to the package's loudness like every
            # synthetic voice and effect.
            done = subprocess.run([self.sox, str(source), "-c", "1", "-r", "48000", "-b", "16",
                                   str(wav)],
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            if done.returncode != 0 or not wav.exists():
                why = done.stderr.decode(errors="replace").strip().splitlines()
                why = why[-1] if why else "sox failed"
                why = why.split("': ", 1)[-1]  # without sox's own name and the file's path
                raise RecordingFault(
                    f"{_relative(src)}: cannot be read as a sound ({why}); export it again "
                    f"as WAV, FLAC, Ogg Vorbis or Opus")
            with wave.open(str(wav), "rb") as w:
                if w.getnframes() == 0:
                    raise RecordingFault(f"{_relative(src)}: holds no sound; record it again")
            finished = Path(tmp) / "finished.wav"
            seconds, levels = speech.finish_wav(wav, finished)
            opus = Path(tmp) / "rec.opus"
            done = subprocess.run([self.opusenc, "--quiet", str(finished), str(opus)],
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            if done.returncode != 0:
                raise RecordingFault(f"{_relative(src)}: cannot be encoded as Opus "
                                     f"({done.stderr.decode(errors='replace').strip()})")
            frames = max(1, math.ceil(seconds * FRAME_RATE))
            os.replace(opus, out)
            (Path(tmp) / "meta.json").write_text(json.dumps(
                {"source": src.name, "seconds": round(seconds, 3), "frames": frames,
                 "levels": list(levels)}))
            os.replace(Path(tmp) / "meta.json", meta)
        return out, frames, tuple(levels)
