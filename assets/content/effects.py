"""Sound effects made from numbers: the dialysis machine's pump, water, a lamp switch, a chime.

Each effect is a recipe here; `speech.Speech.effect(name)` makes it once into the sound cache
(through the same loudness step as speech) and gives a Sound of it. No effect loops: each is a
short event, placed where something happens on the picture.
"""

from __future__ import annotations

import math
import random

RATE = 22050
VERSION = 1  # raise when a recipe changes, so the cache makes it again


def _env(i: int, n: int, attack: float = 0.01, release: float = 0.1) -> float:
    t, dur = i / RATE, n / RATE
    a = min(1.0, t / attack) if attack else 1.0
    r = min(1.0, (dur - t) / release) if release else 1.0
    return max(0.0, min(a, r))


def machine(seconds: float = 2.4) -> list:
    """The pump of a dialysis machine: a soft hum with a rhythmic squeeze, twice a second."""
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        hum = 0.5 * math.sin(2 * math.pi * 110 * t) + 0.25 * math.sin(2 * math.pi * 220 * t)
        pump = 0.5 + 0.5 * math.sin(2 * math.pi * 2 * t) ** 8
        out.append(hum * pump * _env(i, n, 0.15, 0.3))
    return out


def water(seconds: float = 2.4) -> list:
    """Fluid running through a tube: bubbles of rising pitch over soft noise."""
    rng = random.Random(7)
    n = int(seconds * RATE)
    out = [0.0] * n
    noise = 0.0
    for i in range(n):
        noise = 0.97 * noise + 0.03 * rng.uniform(-1, 1)
        out[i] = 0.6 * noise * _env(i, n, 0.2, 0.4)
    for _ in range(int(seconds * 9)):
        start = rng.randrange(0, n - RATE // 10)
        f0 = rng.uniform(300, 700)
        length = RATE // 14
        for j in range(length):
            t = j / RATE
            out[start + j] += 0.35 * math.sin(2 * math.pi * (f0 + 3000 * t) * t) * (1 - j / length)
    return out


def click(seconds: float = 0.35) -> list:
    """A lamp switch: two short clicks."""
    rng = random.Random(3)
    n = int(seconds * RATE)
    out = [0.0] * n
    for at in (0.0, 0.09):
        s = int(at * RATE)
        for j in range(RATE // 100):
            out[s + j] += rng.uniform(-1, 1) * (1 - j / (RATE / 100)) * (0.9 if at == 0 else 0.5)
    return out


def chime(seconds: float = 1.2) -> list:
    """A bright, soft bell: something appears, or something can be tapped now."""
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        v = sum(a * math.sin(2 * math.pi * f * t) * math.exp(-t * d)
                for f, a, d in ((880, 0.5, 3.0), (1320, 0.3, 4.0), (1760, 0.15, 5.0)))
        out.append(v * _env(i, n, 0.005, 0.2))
    return out


def heartbeat(seconds: float = 2.0) -> list:
    """A calm heartbeat, for the scanner and the monitors."""
    n = int(seconds * RATE)
    out = [0.0] * n
    for beat in range(int(seconds / 0.9) + 1):
        for off, amp in ((0.0, 1.0), (0.22, 0.7)):
            s = int((beat * 0.9 + off) * RATE)
            for j in range(RATE // 8):
                if s + j < n:
                    t = j / RATE
                    out[s + j] += amp * math.sin(2 * math.pi * 60 * t) * math.exp(-t * 30)
    return out


RECIPES = {"maskine": machine, "vand": water, "klik": click, "pling": chime,
           "hjerte": heartbeat}


def make(name: str) -> list:
    if name not in RECIPES:
        raise ValueError(f"no sound effect named {name}; there are {sorted(RECIPES)}")
    return RECIPES[name]()


def seconds(name: str) -> float:
    return len(make(name)) / RATE
