#!/usr/bin/python3
"""Pitch and pace of every spoken sound in a built package, per speaker.

    scripts/voice-survey.py build/package build/recording-script.csv [--lines]

Decodes each sound of every movie (opusdec), finds its fundamental frequency with YIN over
voiced 40 ms frames, and counts its syllables from the text (Danish vowel groups). Pace is
syllables per second of the sound as it plays (pauses inside a line included); "talk" leaves
out pauses of 0.2 s or more. Needs python3-numpy and opus-tools (Debian).
"""

from __future__ import annotations

import argparse
import csv
import io
import json
import re
import statistics
import subprocess
import sys
import tempfile
import wave
import zipfile
from pathlib import Path

import numpy as np

RATE = 16000
FRAME = 640  # 40 ms
HOP = 160  # 10 ms
F_MIN, F_MAX = 70.0, 600.0
VOWELS = re.compile(r"[aeiouyæøå]+", re.IGNORECASE)


def decode(opus: bytes) -> np.ndarray:
    with tempfile.TemporaryDirectory() as tmp:
        src, dst = Path(tmp) / "s.opus", Path(tmp) / "s.wav"
        src.write_bytes(opus)
        subprocess.run(["opusdec", "--quiet", "--rate", str(RATE), str(src), str(dst)],
                       check=True)
        with wave.open(str(dst), "rb") as w:
            data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2")
            if w.getnchannels() > 1:
                data = data.reshape(-1, w.getnchannels()).mean(axis=1)
    return data.astype(np.float64) / 32768.0


def yin(samples: np.ndarray) -> list:
    """F0 in Hz of each voiced frame."""
    lag_min, lag_max = int(RATE / F_MAX), int(RATE / F_MIN)
    span = FRAME + lag_max
    if len(samples) < span + HOP:
        return []
    starts = np.arange(0, len(samples) - span, HOP)
    frames = np.stack([samples[s:s + span] for s in starts])
    peak = max(1e-9, float(np.max(np.abs(samples))))
    loud = np.sqrt(np.mean(frames[:, :FRAME] ** 2, axis=1)) >= peak * 10 ** (-30 / 20)
    frames = frames[loud]
    if not len(frames):
        return []
    # Difference function d(t) = e(0) + e(t) - 2 r(t), with r by FFT.
    n = 1 << (2 * span - 1).bit_length()
    spec_all = np.fft.rfft(frames, n)
    spec_win = np.fft.rfft(frames[:, :FRAME], n)
    r = np.fft.irfft(spec_all * np.conj(spec_win), n)[:, :lag_max + 1]
    sq = np.concatenate([np.zeros((len(frames), 1)), np.cumsum(frames ** 2, axis=1)], axis=1)
    lags = np.arange(lag_max + 1)
    e_t = sq[:, lags + FRAME] - sq[:, lags]
    d = sq[:, FRAME:FRAME + 1] + e_t - 2 * r
    d[:, 0] = 0
    cs = np.cumsum(d[:, 1:], axis=1)
    cmnd = np.ones_like(d)
    cmnd[:, 1:] = d[:, 1:] * lags[1:] / np.maximum(cs, 1e-12)
    out = []
    for row in cmnd:
        below = np.where(row[lag_min:] < 0.15)[0]
        if not len(below):
            continue
        t = below[0] + lag_min
        while t + 1 < len(row) and row[t + 1] < row[t]:
            t += 1
        if 0 < t < len(row) - 1:  # parabolic refinement
            a, b, c = row[t - 1], row[t], row[t + 1]
            denom = a - 2 * b + c
            t = t + 0.5 * (a - c) / denom if denom else t
        out.append(RATE / t)
    return out


def talking_seconds(samples: np.ndarray) -> float:
    """Length without pauses of 0.2 s or more (20 ms windows below -40 dB of the peak)."""
    win = RATE // 50
    peak = max(1e-9, float(np.max(np.abs(samples))))
    quiet = [float(np.sqrt(np.mean(samples[i:i + win] ** 2))) < peak * 0.01
             for i in range(0, len(samples), win)]
    total, run = len(quiet), 0
    for q in quiet + [False]:
        if q:
            run += 1
            continue
        if run >= 10:
            total -= run
        run = 0
    return total * win / RATE


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("package", type=Path)
    ap.add_argument("script", type=Path, help="recording-script.csv of the same build")
    ap.add_argument("--lines", action="store_true", help="print every line too")
    ap.add_argument("--speaker", help="only this speaker")
    args = ap.parse_args()

    rows = {}
    with args.script.open(encoding="utf-8-sig") as f:
        head = f.readline()
        f.seek(0)
        # The script in English (scene,sound,speaker,text) or Danish (scene;lyd;taler;tekst).
        for r in csv.DictReader(f, delimiter=";" if ";" in head else ","):
            r = {"scene": r["scene"], "sound": r.get("sound") or r.get("lyd"),
                 "speaker": r.get("speaker") or r.get("taler"),
                 "text": r.get("text") or r.get("tekst")}
            if r["speaker"] in ("Lydeffekt",):
                r["speaker"] = "sound effect"
            rows[(r["scene"], r["sound"])] = r
    movies = [args.package / "shell.reel"] + sorted((args.package / "scenes").glob("*.reel"))
    seen, per = set(), {}
    for movie in movies:
        with zipfile.ZipFile(movie) as z:
            manifest = json.loads(z.read("movie.json"))
            for snd in manifest.get("sounds", []):
                row = rows.get((manifest["name"], snd["class"]))
                if row is None or row["speaker"] == "sound effect":
                    continue
                if args.speaker and row["speaker"] != args.speaker:
                    continue
                blob = z.read(snd["asset"])
                if blob in seen:
                    continue
                seen.add(blob)
                samples = decode(blob)
                f0 = yin(samples)
                seconds = len(samples) / RATE
                syllables = len(VOWELS.findall(row["text"]))
                line = {"scene": manifest["name"], "sound": snd["class"], "text": row["text"],
                        "median_f0": statistics.median(f0) if f0 else 0.0,
                        "pace": syllables / seconds,
                        "talk": syllables / max(0.1, talking_seconds(samples)),
                        "f0": f0}
                per.setdefault(row["speaker"], []).append(line)
                if args.lines:
                    print(f"{row['speaker']:10} {line['median_f0']:6.0f} Hz {line['pace']:4.1f} "
                          f"syl/s {line['talk']:4.1f} talk  {manifest['name']}/{snd['class']}: "
                          f"{row['text'][:70]}")
    print(f"{'speaker':18} {'lines':>5} {'F0 med':>7} {'pace med':>8} {'max':>5} "
          f"{'talk med':>8} {'max':>5}")
    for speaker, lines in sorted(per.items()):
        f0 = [v for ln in lines for v in ln["f0"]]
        pace = [ln["pace"] for ln in lines]
        talk = [ln["talk"] for ln in lines]
        print(f"{speaker:18} {len(lines):5} {statistics.median(f0) if f0 else 0:7.0f} "
              f"{statistics.median(pace):8.2f} {max(pace):5.2f} {statistics.median(talk):8.2f} "
              f"{max(talk):5.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
