"""Danish speech made with espeak-ng and stored as Ogg Opus, cached by content.

Describing the movies asks for sounds by text and voice. The first pass runs with a
`Speech(dry=True)`, which only collects what is asked for and guesses durations; `synthesize`
then makes every missing sound in parallel, and the second pass reads the real durations.
Each sound lives in the cache under a hash of everything that shapes it, so an unchanged text
costs nothing on the next build.

Every sound of the package, spoken or made (`effects.py`), goes through `finish_wav`: silence
trimmed from both ends, then brought to one loudness (LOUDNESS, the RMS of its voiced parts)
with its peak kept under PEAK, so no line is louder than another and nothing clips. Its
loudness frame by frame (`levels`, 0..9 at the movies' frame rate) is kept with it: the talking
characters open their mouths by it.
"""

from __future__ import annotations

import array
import hashlib
import json
import math
import os
import subprocess
import sys
import tempfile
import wave
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass
from pathlib import Path

from . import effects
from .reel import FRAME_RATE

CACHE_FORMAT = 2
LOUDNESS = -20.0  # dBFS, RMS of the voiced parts of every sound
PEAK = -1.5  # dBFS, the highest sample any sound may reach


@dataclass(frozen=True)
class Voice:
    """espeak-ng settings: voice (language plus variant), words per minute, pitch 0..99."""

    name: str = "da"
    speed: int = 150
    pitch: int = 50


# The cast: one voice each, the same in every scene. A calm pace for children (espeak-ng's own
# is 175 words a minute); the children speak high, the grown-ups lower, each a variant of its own.
NARRATOR = Voice("da+anika", 132, 50)
KIRO = Voice("da+Andy", 138, 82)
FIMME = Voice("da+f4", 138, 86)
UNICORN = Voice("da+Annie", 136, 96)
NURSE = Voice("da+f2", 134, 60)
DOCTOR = Voice("da+m2", 130, 36)
FATHER = Voice("da+m1", 132, 30)
MOTHER = Voice("da+f1", 134, 56)
DIETITIAN = Voice("da+f5", 134, 62)
MASCOT = Voice("da+m4", 138, 72)

# Who speaks with which voice, by cast key (the key of the character's picture).
VOICES = {
    "fortaeller": NARRATOR, "kiro": KIRO, "kiro_seng": KIRO, "fimme": FIMME,
    "fimme_seng": FIMME, "enhjoerning": UNICORN, "sygep": NURSE, "laege": DOCTOR,
    "far": FATHER, "mor": MOTHER, "dietist": DIETITIAN, "pello": MASCOT,
}


@dataclass
class Sound:
    text: str
    voice: Voice
    digest: str
    path: Path
    frames: int  # length at the movies' frame rate, rounded up
    levels: tuple = ()  # loudness per frame, 0 (quiet) to 9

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
            # About 12 characters a second at these speeds; only lengths of later clips depend
            # on it, and the second pass replaces it with the measured length.
            frames = max(1, math.ceil(len(text) / 12 * FRAME_RATE))
            return Sound(text, voice, d, path, frames, (5,) * frames)
        meta = self.cache / f"{d}.json"
        if not meta.exists():
            raise RuntimeError(f"sound for {text!r} was not made")
        info = json.loads(meta.read_text())
        return Sound(text, voice, d, path, info["frames"], tuple(info["levels"]))

    def effect(self, name: str) -> Sound:
        """A sound effect of `effects.RECIPES`, made once into the cache like speech."""
        d = hashlib.sha256(json.dumps([CACHE_FORMAT, "effect", name, effects.VERSION])
                           .encode()).hexdigest()[:24]
        self.wanted[d] = (name, None)
        path = self.cache / f"{d}.opus"
        if self.dry:
            frames = max(1, math.ceil(effects.seconds(name) * FRAME_RATE))
            return Sound(name, None, d, path, frames, (5,) * frames)
        info = json.loads((self.cache / f"{d}.json").read_text())
        return Sound(name, None, d, path, info["frames"], tuple(info["levels"]))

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

    def _make(self, d: str, text: str, voice: Voice | None) -> None:
        with tempfile.TemporaryDirectory(dir=self.cache) as tmp:
            wav = Path(tmp) / "say.wav"
            opus = Path(tmp) / "say.opus"
            raw = Path(tmp) / "raw.wav"
            if voice is None:  # a sound effect, named by `text`
                write_wav(raw, effects.make(text), effects.RATE)
                seconds, levels = finish_wav(raw, wav, trim=False)
                voice = Voice("effect", 0, 0)
            else:
                _run([self.espeak, "-v", voice.name, "-s", str(voice.speed), "-p",
                      str(voice.pitch), "-b", "1", "-w", str(raw), text])
                seconds, levels = finish_wav(raw, wav)
            _run([self.opusenc, "--quiet", str(wav), str(opus)])
            os.replace(opus, self.cache / f"{d}.opus")
            meta = {"text": text, "voice": voice.name, "speed": voice.speed,
                    "pitch": voice.pitch, "seconds": round(seconds, 3),
                    "frames": len(levels), "levels": levels}
            tmp_meta = Path(tmp) / "meta.json"
            tmp_meta.write_text(json.dumps(meta, ensure_ascii=False))
            os.replace(tmp_meta, self.cache / f"{d}.json")


def read_wav(path: Path) -> tuple:
    """(samples of a mono 16-bit WAV as floats -1..1, sample rate)."""
    with wave.open(str(path), "rb") as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 1:
            raise RuntimeError(f"{path}: not a mono 16-bit WAV")
        rate = w.getframerate()
        data = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        data.byteswap()
    return [v / 32768.0 for v in data], rate


def write_wav(path: Path, samples: list, rate: int) -> None:
    data = array.array("h", (max(-32767, min(32767, round(v * 32767))) for v in samples))
    if sys.byteorder == "big":
        data.byteswap()
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(data.tobytes())


def _db(v: float) -> float:
    return 20 * math.log10(max(v, 1e-9))


def finish_wav(src: Path, dst: Path, trim: bool = True) -> tuple:
    """Trims, brings to the package's loudness and writes `dst`; returns (seconds, levels)."""
    samples, rate = read_wav(src)
    if trim:
        quiet = 10 ** (-45 / 20)
        loud = [i for i, v in enumerate(samples) if abs(v) > quiet]
        if loud:
            keep = rate // 40  # a breath of silence either side
            samples = samples[max(0, loud[0] - keep):loud[-1] + keep]
    if not samples:
        samples = [0.0] * (rate // 10)
    # Loudness of the voiced parts: RMS over 20 ms windows, leaving out near-silent ones.
    win = max(1, rate // 50)
    energies = [sum(v * v for v in samples[i:i + win]) / len(samples[i:i + win])
                for i in range(0, len(samples), win)]
    voiced = [e for e in energies if e > 10 ** (-50 / 10)] or energies
    rms = math.sqrt(sum(voiced) / len(voiced))
    peak = max(abs(v) for v in samples)
    gain_db = min(LOUDNESS - _db(rms), PEAK - _db(peak))
    gain = 10 ** (gain_db / 20)
    samples = [v * gain for v in samples]
    write_wav(dst, samples, rate)
    frames = max(1, math.ceil(len(samples) / rate * FRAME_RATE))
    per = rate / FRAME_RATE
    rms_frames = []
    for f in range(frames):
        part = samples[int(f * per):int((f + 1) * per)] or [0.0]
        rms_frames.append(math.sqrt(sum(v * v for v in part) / len(part)))
    top = max(rms_frames) or 1.0
    levels = [min(9, int(10 * r / top)) for r in rms_frames]
    return len(samples) / rate, levels


def _run(argv: list) -> None:
    done = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if done.returncode != 0:
        raise RuntimeError(f"{argv[0]} failed ({done.returncode}): "
                           f"{done.stderr.decode(errors='replace').strip()}")
