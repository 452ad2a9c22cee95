"""Danish speech made with espeak-ng and stored as Ogg Opus, cached by content.

Describing the movies asks for sounds by text and voice. The first pass runs with a
`Speech(dry=True)`, which only collects what is asked for and guesses durations; `synthesize`
then makes every missing sound in parallel, and the second pass reads the real durations.
Each sound lives in the cache under a hash of everything that shapes it, so an unchanged text
costs nothing on the next build.
"""

from __future__ import annotations

import hashlib
import json
import math
import os
import subprocess
import tempfile
import wave
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass
from pathlib import Path

from .reel import FRAME_RATE

CACHE_FORMAT = 1


@dataclass(frozen=True)
class Voice:
    """espeak-ng settings: voice (language plus variant), words per minute, pitch 0..99."""

    name: str = "da"
    speed: int = 150
    pitch: int = 50


# The cast. Children speak high and a little slower; the grown-ups lower.
NARRATOR = Voice("da+m3", 145, 45)
KIRO = Voice("da+m1", 150, 78)
FIMME = Voice("da+f2", 150, 80)
UNICORN = Voice("da+f4", 140, 90)
NURSE = Voice("da+f3", 150, 62)
DOCTOR = Voice("da+m2", 145, 38)
FATHER = Voice("da+m1", 145, 35)
MOTHER = Voice("da+f1", 145, 60)
DIETITIAN = Voice("da+f5", 150, 55)
MASCOT = Voice("da+m4", 150, 70)


@dataclass
class Sound:
    text: str
    voice: Voice
    digest: str
    path: Path
    frames: int  # length at the movies' frame rate, rounded up

    @property
    def seconds(self) -> float:
        return self.frames / FRAME_RATE


class Speech:
    def __init__(self, cache: Path, espeak: str = "espeak-ng", opusenc: str = "opusenc",
                 dry: bool = False):
        self.cache = cache
        self.espeak = espeak
        self.opusenc = opusenc
        self.dry = dry
        self.wanted: dict = {}  # digest -> (text, voice)

    @staticmethod
    def digest(text: str, voice: Voice) -> str:
        blob = json.dumps([CACHE_FORMAT, text, voice.name, voice.speed, voice.pitch],
                          ensure_ascii=False)
        return hashlib.sha256(blob.encode("utf-8")).hexdigest()[:24]

    def say(self, text: str, voice: Voice = NARRATOR) -> Sound:
        text = " ".join(text.split())
        d = self.digest(text, voice)
        self.wanted[d] = (text, voice)
        path = self.cache / f"{d}.opus"
        if self.dry:
            # About 14 characters a second at these speeds; only lengths of later clips depend
            # on it, and the second pass replaces it with the measured length.
            frames = max(1, math.ceil(len(text) / 14 * FRAME_RATE))
        else:
            meta = self.cache / f"{d}.json"
            if not meta.exists():
                raise RuntimeError(f"sound for {text!r} was not made")
            frames = json.loads(meta.read_text())["frames"]
        return Sound(text, voice, d, path, frames)

    def synthesize(self, jobs: int) -> int:
        """Makes every collected sound that the cache lacks; returns how many were made."""
        self.cache.mkdir(parents=True, exist_ok=True)
        missing = [(d, t, v) for d, (t, v) in sorted(self.wanted.items())
                   if not (self.cache / f"{d}.json").exists()
                   or not (self.cache / f"{d}.opus").exists()]
        if not missing:
            return 0
        with ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
            for f in [pool.submit(self._make, d, t, v) for d, t, v in missing]:
                f.result()
        return len(missing)

    def _make(self, d: str, text: str, voice: Voice) -> None:
        with tempfile.TemporaryDirectory(dir=self.cache) as tmp:
            wav = Path(tmp) / "say.wav"
            opus = Path(tmp) / "say.opus"
            _run([self.espeak, "-v", voice.name, "-s", str(voice.speed), "-p", str(voice.pitch),
                  "-b", "1", "-w", str(wav), text])
            with wave.open(str(wav), "rb") as w:
                seconds = w.getnframes() / float(w.getframerate())
            _run([self.opusenc, "--quiet", str(wav), str(opus)])
            os.replace(opus, self.cache / f"{d}.opus")
            meta = {"text": text, "voice": voice.name, "speed": voice.speed,
                    "pitch": voice.pitch, "seconds": round(seconds, 3),
                    "frames": max(1, math.ceil(seconds * FRAME_RATE))}
            tmp_meta = Path(tmp) / "meta.json"
            tmp_meta.write_text(json.dumps(meta, ensure_ascii=False))
            os.replace(tmp_meta, self.cache / f"{d}.json")


def _run(argv: list) -> None:
    done = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if done.returncode != 0:
        raise RuntimeError(f"{argv[0]} failed ({done.returncode}): "
                           f"{done.stderr.decode(errors='replace').strip()}")
