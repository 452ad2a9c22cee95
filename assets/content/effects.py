"""Sound effects made from numbers: the dialysis machine's pump, water, a lamp switch, a chime.

Each effect is a recipe here; `speech.Speech.effect(name)` makes it once into the sound cache
(through the same loudness step as speech) and gives a Sound of it. No effect loops: each is a
short event, placed where something happens on the picture.
"""

from __future__ import annotations

import math
import random

RATE = 22050
VERSION = 3  # raise when a recipe changes, so the cache makes it again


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


# -- the events of the renography, home, intensive-care and new-kidney stories ---------------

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


def _snore(seconds: float, rattle: float, depth: float) -> list:
    """Breathing in through a fluttering soft palate: dark noise, pulsed `rattle` times a
    second, with a low hum under it."""
    n = int(seconds * RATE)
    noise = _noise(seconds, 0.0, 5, 0.92)
    out = []
    for i in range(n):
        t = i / RATE
        swell = math.sin(math.pi * t / seconds) ** 1.5
        pulse = (1 - depth) + depth * max(0.0, math.sin(2 * math.pi * rattle * t)) ** 2
        hum = 0.3 * math.sin(2 * math.pi * 2.5 * rattle * t)
        out.append(swell * pulse * (noise[i] * 2.5 + hum))
    return out


def _breath_out(seconds: float, level: float) -> list:
    """A soft breath out: light, airy noise that fades."""
    n = int(seconds * RATE)
    noise = _noise(seconds, 0.0, 6, 0.5)
    return [level * noise[i] * math.sin(math.pi * i / n) for i in range(n)]


def _named(name: str) -> list:
    if name == "bip":  # a monitor's soft double beep
        return _tone(990, 0.12) + _silence(0.12) + _tone(990, 0.12)
    if name == "bip_lang":  # a heart monitor: beep, beep, beep
        out = []
        for _ in range(4):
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
    if name == "snork":  # a child asleep: a soft rattling breath in, a long breath out
        return _snore(0.9, 38, 0.6) + _silence(0.1) + _breath_out(0.7, 0.35)
    if name == "snork_hoej":  # a louder snore, twice
        return (_snore(0.5, 28, 1.0) + _silence(0.12) + _breath_out(0.3, 0.5) + _silence(0.1)
                + _snore(0.45, 26, 1.0))
    if name == "fugle":  # birds in the garden
        out = []
        for f in (2600, 3100, 2800):
            n = int(0.12 * RATE)
            out += [math.sin(2 * math.pi * (f + 600 * i / n) * i / RATE) * math.sin(math.pi * i / n)
                    for i in range(n)] + _silence(0.1)
        return out
    raise ValueError(f"no sound effect {name}")


HOSPITAL_AND_HOME = ("bip", "bip_lang", "ring", "summen", "plask", "haeld", "bank", "ding", "dut",
                     "hjul", "fugle", "snork", "snork_hoej")
RECIPES.update({name: (lambda name=name: _named(name)) for name in HOSPITAL_AND_HOME})


def make(name: str) -> list:
    if name not in RECIPES:
        raise ValueError(f"no sound effect named {name}; there are {sorted(RECIPES)}")
    return RECIPES[name]()


def seconds(name: str) -> float:
    return len(make(name)) / RATE
