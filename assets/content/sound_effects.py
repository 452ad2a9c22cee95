"""Little sound effects made at build time from sine waves and noise, stored as Ogg Opus.

Each effect is a recipe of a few tones or noise bursts; the result is cached under a hash of
the recipe next to the speech cache, so an unchanged effect costs nothing on the next build.
"""

from __future__ import annotations

import hashlib
import json
import math
import os
import random
import struct
import subprocess
import tempfile
import wave
from pathlib import Path

from .reel import FRAME_RATE
from .speech import Sound, Voice

RATE = 22050
PEAK = 0.5  # effects sit a little under the speech

EFFECT_VOICE = Voice("effect", 0, 0)


def _tone(freq: float, seconds: float, fade: float = 0.01, decay: float = 0.0) -> list:
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / fade, (seconds - t) / fade) if fade else 1.0
        if decay:
            env *= math.exp(-t * decay)
        out.append(env * math.sin(2 * math.pi * freq * t))
    return out


def _noise(seconds: float, decay: float, seed: int, smooth: float = 0.0) -> list:
    rnd = random.Random(seed)
    n = int(seconds * RATE)
    out, last = [], 0.0
    for i in range(n):
        v = rnd.uniform(-1, 1)
        last = smooth * last + (1 - smooth) * v
        out.append(last * math.exp(-(i / RATE) * decay) * min(1.0, i / (0.005 * RATE)))
    return out


def _silence(seconds: float) -> list:
    return [0.0] * int(seconds * RATE)


def _mix(*parts: list) -> list:
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


def _recipe(name: str) -> list:
    if name == "bip":  # a monitor's soft double beep
        return _tone(990, 0.12) + _silence(0.12) + _tone(990, 0.12)
    if name == "bip_lang":  # a heart monitor: beep, beep, beep
        out = []
        for _ in range(3):
            out += _tone(880, 0.1) + _silence(0.55)
        return out
    if name == "ring":  # a telephone
        out = []
        for _ in range(2):
            ring = [0.5 * (a + b) for a, b in zip(_tone(480, 0.8, 0.02), _tone(620, 0.8, 0.02))]
            ring = [v * (0.6 + 0.4 * math.sin(2 * math.pi * 20 * i / RATE))
                    for i, v in enumerate(ring)]
            out += ring + _silence(0.35)
        return out
    if name == "summen":  # a machine moving: a low hum that rises and falls
        n = int(1.6 * RATE)
        out, phase = [], 0.0
        for i in range(n):
            t = i / RATE
            phase += 2 * math.pi * (110 + 30 * math.sin(math.pi * t / 1.6)) / RATE
            env = min(1.0, t / 0.15, (1.6 - t) / 0.3)
            out.append(env * (0.7 * math.sin(phase) + 0.3 * math.sin(3 * phase)))
        return out
    if name == "plask":  # water
        return _mix(_noise(0.6, 6, 1, 0.7), [0.4 * v for v in _tone(320, 0.3, 0.005, 12)])
    if name == "haeld":  # pouring a glass of water
        return [v * (0.7 + 0.3 * math.sin(2 * math.pi * 7 * i / RATE))
                for i, v in enumerate(_noise(1.3, 0.8, 2, 0.85))]
    if name == "bank":  # knocking on a door
        out = []
        for _ in range(3):
            out += _mix(_tone(140, 0.12, 0.003, 30), _noise(0.08, 60, 3, 0.9)) + _silence(0.16)
        return out
    if name == "ding":  # a bell
        return _mix(_tone(1320, 1.0, 0.003, 5), [0.5 * v for v in _tone(1980, 0.8, 0.003, 7)])
    if name == "dut":  # a car horn
        horn = [0.5 * (a + b) for a, b in zip(_tone(392, 0.25), _tone(494, 0.25))]
        return horn + _silence(0.1) + horn
    if name == "pling":  # something small appears
        return _tone(1568, 0.18, 0.004, 10) + _tone(2093, 0.3, 0.004, 8)
    if name == "hjul":  # a bed rolling
        return [v * (0.6 + 0.4 * math.sin(2 * math.pi * 9 * i / RATE))
                for i, v in enumerate(_noise(1.5, 0.5, 4, 0.95))]
    if name == "fugle":  # birds in the garden
        out = []
        for f in (2600, 3100, 2800):
            n = int(0.12 * RATE)
            out += [math.sin(2 * math.pi * (f + 600 * i / n) * i / RATE) * math.sin(math.pi * i / n)
                    for i in range(n)] + _silence(0.1)
        return out
    raise ValueError(f"no sound effect {name}")


def effect(cache: Path, opusenc: str, name: str) -> Sound:
    """The effect `name`, made on first use."""
    digest = hashlib.sha256(json.dumps(["effect", 1, name, RATE, PEAK]).encode()).hexdigest()[:24]
    path = cache / f"{digest}.opus"
    meta = cache / f"{digest}.json"
    if not (path.exists() and meta.exists()):
        cache.mkdir(parents=True, exist_ok=True)
        samples = _recipe(name)
        top = max(1e-9, max(abs(v) for v in samples))
        pcm = b"".join(struct.pack("<h", int(v / top * PEAK * 32767)) for v in samples)
        with tempfile.TemporaryDirectory(dir=cache) as tmp:
            wav = Path(tmp) / "fx.wav"
            with wave.open(str(wav), "wb") as w:
                w.setnchannels(1)
                w.setsampwidth(2)
                w.setframerate(RATE)
                w.writeframes(pcm)
            out = Path(tmp) / "fx.opus"
            done = subprocess.run([opusenc, "--quiet", str(wav), str(out)],
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            if done.returncode != 0:
                raise RuntimeError(f"opusenc failed: {done.stderr.decode(errors='replace')}")
            os.replace(out, path)
            seconds = len(samples) / RATE
            meta.write_text(json.dumps({"effect": name, "seconds": round(seconds, 3),
                                        "frames": max(1, math.ceil(seconds * FRAME_RATE))}))
    frames = json.loads(meta.read_text())["frames"]
    return Sound(f"effect:{name}", EFFECT_VOICE, digest, path, frames)
