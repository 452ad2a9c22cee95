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
import html
import json
import math
import os
import re
import subprocess
import sys
import tempfile
import wave
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass
from pathlib import Path

from . import effects
from .reel import FRAME_RATE

CACHE_FORMAT = 4
LOUDNESS = -20.0  # dBFS, RMS of the voiced parts of every sound
PEAK = -1.5  # dBFS, the highest sample any sound may reach

# Quiet espeak-ng leaves inside a line: after a comma, and between two sentences.
COMMA_PAUSE_MS = 220
SENTENCE_PAUSE_MS = 480
SLOWEST = 80  # espeak-ng's slowest words a minute; below it only longer gaps between words
LONGEST_GAP = 8  # tens of milliseconds between words, at most

_VOWELS = re.compile(r"[aeiouyæøåéè]+", re.IGNORECASE)


def syllables(text: str) -> int:
    """Syllables of a Danish text, counted as its groups of vowels."""
    return len(_VOWELS.findall(text))


@dataclass(frozen=True)
class Voice:
    """One character's voice: an espeak-ng variant of the Danish voice written for it.

    `pitch` is the variant's base and top in Hz (a child's voice sits around 250 to 320 Hz,
    measured; a grown-up's lower); `formants` are the percentages by which formants 0 to 5
    are moved (a child's shorter throat raises them); `extra` holds further lines of the
    variant (flutter, roughness, echo, tone). `pace` is the most syllables a second any of
    its lines may have, pauses included: each line is spoken at `speed` words a minute and
    spoken again slower until it keeps to it."""

    name: str
    gender: str
    pitch: tuple
    formants: tuple
    pace: float
    speed: int = 125
    extra: str = ""

    def variant(self) -> str:
        lines = [f"name {self.name}", f"gender {self.gender}",
                 f"pitch {self.pitch[0]} {self.pitch[1]}"]
        lines += [f"formant {i} {f} 100 100" for i, f in enumerate(self.formants)]
        lines += [ln.strip() for ln in self.extra.split(";") if ln.strip()]
        return "\n".join(lines) + "\n"


# The cast: one voice each, the same in every scene. The children (Kiro, Fimme and the little
# mascot Pello, who guides and explains) speak at a child's pitch, each with a sound of their
# own; the grown-ups lower, no two alike. Explaining is slowest: at most 3.6 syllables a
# second, with a pause after every comma and sentence. What is not a character's line is the
# guide's: Pello explains.
NARRATOR = Voice("pello", "male", (232, 318), (104, 108, 126, 122, 124, 124), 3.6,
                 extra="tone 600 200 1200 150 2000 110")
KIRO = Voice("kiro", "male", (215, 290), (110, 116, 118, 116, 112, 112), 3.9,
             extra="flutter 4")
FIMME = Voice("fimme", "female", (262, 335), (118, 124, 128, 124, 120, 120), 3.9,
              extra="roughness 0")
UNICORN = Voice("enhjoerning", "female", (310, 380), (120, 130, 135, 130, 120, 120), 3.9,
                extra="flutter 10")
NURSE = Voice("sygeplejerske", "female", (190, 268), (105, 110, 110, 110, 115, 115), 3.9,
              extra="roughness 2")
MOTHER = Voice("mor", "female", (160, 226), (112, 118, 100, 112, 110, 110), 3.9,
               extra="flutter 8; roughness 3")
DIETITIAN = Voice("dietist", "female", (122, 180), (104, 110, 112, 110, 115, 115), 3.9)
DOCTOR = Voice("laege", "male", (80, 112), (100, 92, 108, 104, 100, 100), 3.9,
               extra="echo 130 15")
FATHER = Voice("far", "male", (108, 150), (97, 97, 97, 97, 97, 105), 3.9,
               extra="flutter 5; roughness 4")
MASCOT = NARRATOR

# Who speaks with which voice, by cast key (the key of the character's picture).
VOICES = {
    "fortaeller": NARRATOR, "kiro": KIRO, "kiro_seng": KIRO, "fimme": FIMME,
    "fimme_seng": FIMME, "enhjoerning": UNICORN, "sygep": NURSE, "laege": DOCTOR,
    "far": FATHER, "mor": MOTHER, "dietist": DIETITIAN, "pello": MASCOT,
}


def ssml(text: str) -> str:
    """The text as espeak-ng markup, with a pause after each comma and sentence."""
    sentences = re.split(r"(?<=[.!?])\s+", text.strip())
    spoken = [re.sub(r",\s*", f', <break time="{COMMA_PAUSE_MS}ms"/> ',
                     html.escape(s, quote=False)) for s in sentences]
    return "<speak>" + f' <break time="{SENTENCE_PAUSE_MS}ms"/> '.join(spoken) + "</speak>"


def espeak_data(espeak: str) -> Path:
    """Where espeak-ng keeps its data, as it says itself."""
    done = subprocess.run([espeak, "--version"], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    found = re.search(r"Data at:\s*(\S+)", done.stdout.decode(errors="replace"))
    if done.returncode != 0 or not found:
        raise RuntimeError(f"{espeak} --version does not say where its data is")
    return Path(found.group(1))


def voice_root(cache: Path, espeak: str) -> Path:
    """A data folder for espeak-ng's --path: the system's data, linked, with the cast's own
    variants in place of the system's."""
    root = cache / "espeak"
    data = root / "espeak-ng-data"
    variants = data / "voices" / "!v"
    variants.mkdir(parents=True, exist_ok=True)
    system = espeak_data(espeak)
    for entry in system.iterdir():
        if entry.name == "voices":
            continue
        link = data / entry.name
        if not link.is_symlink() or os.readlink(link) != str(entry):
            if link.is_symlink() or link.exists():
                link.unlink()
            link.symlink_to(entry)
    for voice in {v for v in VOICES.values()}:
        (variants / voice.name).write_text(voice.variant())
    return root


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
        self.root: Path | None = None  # espeak-ng's data with the cast's variants

    @staticmethod
    def digest(text: str, voice: Voice) -> str:
        blob = json.dumps([CACHE_FORMAT, text, voice.variant(), voice.pace, voice.speed,
                           COMMA_PAUSE_MS, SENTENCE_PAUSE_MS], ensure_ascii=False)
        return hashlib.sha256(blob.encode("utf-8")).hexdigest()[:24]

    def say(self, text: str, voice: Voice = NARRATOR) -> Sound:
        text = " ".join(text.split())
        d = self.digest(text, voice)
        self.wanted[d] = (text, voice)
        path = self.cache / f"{d}.opus"
        if self.dry:
            # A guess at the voice's pace; only lengths of later clips depend on it, and the
            # second pass replaces it with the measured length.
            frames = max(1, math.ceil(max(1, syllables(text)) / voice.pace * FRAME_RATE))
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
        if any(v is not None for _, _, v in missing):
            self.root = voice_root(self.cache, self.espeak)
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
                meta = {"text": text, "voice": "effect"}
            else:
                seconds, levels, speed, gap = self._speak(text, voice, raw, wav)
                meta = {"text": text, "voice": voice.name, "speed": speed, "gap": gap,
                        "pace": round(syllables(text) / seconds, 2)}
            # Synthetic speech is as clear at 24 kbit/s as at the default's 36; effects (noise,
            # bells) keep the default.
            rate = ["--bitrate", "24"] if voice is not None else []
            _run([self.opusenc, "--quiet", *rate, str(wav), str(opus)])
            os.replace(opus, self.cache / f"{d}.opus")
            meta.update({"seconds": round(seconds, 3), "frames": len(levels),
                         "levels": levels})
            tmp_meta = Path(tmp) / "meta.json"
            tmp_meta.write_text(json.dumps(meta, ensure_ascii=False))
            os.replace(tmp_meta, self.cache / f"{d}.json")

    def _speak(self, text: str, voice: Voice, raw: Path, wav: Path) -> tuple:
        """Speaks `text` at the voice's speed, then slower (and at the slowest with longer
        gaps between words) until it keeps to the voice's pace; (seconds, levels, speed,
        gap) of the sound written to `wav`."""
        speed, gap, count = voice.speed, 0, syllables(text)
        for _ in range(12):
            _run([self.espeak, f"--path={self.root}", "-v", f"da+{voice.name}", "-m",
                  "-s", str(speed), "-g", str(gap), "-b", "1", "-w", str(raw), ssml(text)])
            seconds, levels = finish_wav(raw, wav)
            pace = count / seconds
            if pace <= voice.pace:
                break
            if speed > SLOWEST:
                speed = max(SLOWEST, math.floor(speed * voice.pace / pace * 0.98))
            elif gap < LONGEST_GAP:
                gap += 1
            else:
                break
        return seconds, levels, speed, gap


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
