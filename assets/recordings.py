"""Recorded voices in place of synthetic ones, without code.

A file assets/recordings/<sound class>.<ending> replaces the synthetic voice of the sound of that
class (the names are in the package's recording script) at the next build. Studio files (WAV,
FLAC, Ogg Vorbis, Opus) and what phones record (M4A/AAC, MP3, WebM, Ogg) are all read through
one decoder, ffmpeg: Debian's own, maintained with its security updates, and the one tool that
reads every one of these containers and codecs. The take is decoded as a stream into mono
48 kHz with a length limit, so a file whose header claims hours costs no more than the limit;
then it is checked (a voice clearly above its background noise), trimmed and brought to the
package's loudness like the synthetic voices (content/speech.py), encoded as the package's Ogg
Opus and its length measured.

The movie's timing was laid out for the synthetic voice, so that length is the recording's
slot: a take longer than its slot, or so much shorter that the scene would fall silent too long
(recording_script.slot_lengths), is a fault naming the file and what to do. Every recording is
declared with its licence in assets/recordings/credits.csv.
"""

from __future__ import annotations

import array
import difflib
import hashlib
import json
import math
import os
import subprocess
import sys
import tempfile
import threading
import wave
from pathlib import Path

import credits
from content import speech
from drop_in import entries, nearest, quote, safe, shown

FOLDER = Path(__file__).resolve().parent / "recordings"
ENDINGS = (".wav", ".flac", ".ogg", ".oga", ".opus", ".m4a", ".mp3", ".aac", ".webm")
FRAME_RATE = 24
RATE = 48000
FORMAT = 3  # of the converted cache; a change converts every recording again
MAX_BYTES = 200 << 20  # no take of one line comes near this
MAX_SECONDS = 60  # decoded, before trimming: a longer take is cut to its line first
DECODE_SECONDS = 60  # wall-clock limit of one probe or decode
MAX_DECODER_BYTES = 2 << 30  # address space of one probe or decode
# A voice is "clearly above its noise floor" when its loud parts (the 95th percentile of 20 ms
# windows) are at least VOICE_ABOVE_NOISE dB above its quiet ones (the 10th) and no quieter
# than QUIETEST_VOICE dBFS.
VOICE_ABOVE_NOISE = 12.0
QUIETEST_VOICE = -50.0
EXPORT = "export it again as WAV, FLAC, M4A, MP3 or Ogg"


class RecordingFault(Exception):
    """One line an author can act on."""


class Recordings:
    def __init__(self, work: Path, folder: Path = FOLDER, ffmpeg: str = "ffmpeg",
                 opusenc: str = "opusenc"):
        self.folder = folder
        self.cache = work / "recordings"
        self.ffmpeg = ffmpeg
        self.ffprobe = str(Path(ffmpeg).with_name("ffprobe")) if os.sep in ffmpeg else "ffprobe"
        self.opusenc = opusenc
        self.files: dict = {}  # sound class -> recording file
        self.used: dict = {}  # sound class -> (movie, recording, frames, slot frames)
        self.credits, self.faults = credits.read_credits(folder)
        files, refused = entries(folder, keep={credits.CREDITS_CSV})
        self.faults += refused
        for p in files:
            if p.suffix.lower() not in ENDINGS:
                self.faults.append(f"{shown(p)}: not a sound file the build reads (it reads "
                                   f"{', '.join(e[1:] for e in ENDINGS)}); {EXPORT}")
                continue
            if p.stem in self.files:
                self.faults.append(f"{shown(p)}: {shown(self.files[p.stem])} is a recording "
                                   f"of the same sound; keep one")
                continue
            self.files[p.stem] = p
            if p.name not in self.credits:
                close = difflib.get_close_matches(p.name, list(self.credits), n=1, cutoff=0.85)
                hint = f" (credits.csv names {safe(close[0])})" if close else ""
                self.faults.append(
                    f"{shown(p)}: no licence declared{hint}; add a line "
                    f"{quote(p.name + ',PERFORMER,LICENCE,')} to "
                    f"{shown(folder / credits.CREDITS_CSV)}")

    def replace(self, movie: str, sound_class: str, sound):
        """The sound to pack for `sound_class`: the recording's, or `sound` when none."""
        src = self.files.get(sound_class)
        if src is None:
            return sound
        if sound_class in self.used:  # the same class again in the movie: already converted
            return self.used[sound_class][4]
        self.used[sound_class] = (movie, src, 0, sound.frames, sound)
        try:
            path, frames, levels = self._convert(src, sound.frames / FRAME_RATE)
        except RecordingFault as fault:
            self.faults.append(str(fault))
            return sound
        kept = min(frames, sound.frames)
        replaced = type(sound)(sound.text, sound.voice, "rec-" + path.stem, path, kept)
        if hasattr(replaced, "levels"):  # what a talking face follows
            replaced.levels = tuple(levels[:kept])
        self.used[sound_class] = (movie, src, frames, sound.frames, replaced)
        return replaced

    def check_lengths(self, slots: dict) -> list:
        """Faults for takes outside their slots. `slots`: sound class -> (shortest, longest)
        in frames (recording_script.slot_lengths of the movie that plays it)."""
        faults = []
        for cls, (movie, src, frames, _, _) in sorted(self.used.items()):
            if not frames or cls not in slots:
                continue
            shortest, longest = slots[cls]
            span = f"{_seconds(shortest)}–{_seconds(longest)} s"
            where = f"its slot in scene {movie} (sound {cls})"
            if frames > longest:
                faults.append(f"{shown(src)}: lasts {_seconds(frames)} s, but {where} holds "
                              f"{span}; say it a little faster or with shorter pauses, or "
                              f"shorten its line in the scene's text")
            elif frames < shortest:
                faults.append(f"{shown(src)}: lasts {_seconds(frames)} s, but {where} needs "
                              f"{span}, or the scene falls silent too long; say it more "
                              f"slowly, with a breath where the text has a comma")
        return faults

    def unused(self, classes=()) -> list:
        """Faults for recordings that no sound of the package is named like; `classes` are the
        package's sound classes, for the nearest names."""
        return [f"{shown(p)}: no sound of the package is called "
                f"{safe(name)}{nearest(name, classes)} (every name is in the recording script, "
                f"recording-script.html beside the package)"
                for name, p in sorted(self.files.items()) if name not in self.used]

    # -- reading a take --------------------------------------------------------------------

    def _convert(self, src: Path, slot_seconds: float) -> tuple:
        size = src.stat().st_size
        if size == 0:
            raise RecordingFault(f"{shown(src)}: is empty; copy the recording here again")
        if size > MAX_BYTES:
            raise RecordingFault(f"{shown(src)}: {size >> 20} MB is far too big for one line "
                                 f"(its slot is {slot_seconds:.2f} s); cut it to the line")
        digest = _digest(src)
        out = self.cache / f"{digest}.opus"
        meta = self.cache / f"{digest}.json"
        if out.exists() and meta.exists():
            info = json.loads(meta.read_text())
            return out, info["frames"], tuple(info["levels"])
        limit = max(MAX_SECONDS, slot_seconds + 30)
        self._probe(src, limit)
        samples = self._decode(src, limit)
        if not samples:
            raise RecordingFault(f"{shown(src)}: holds no sound; record it again")
        _check_voice(src, samples)
        self.cache.mkdir(parents=True, exist_ok=True)
        with tempfile.TemporaryDirectory(dir=self.cache) as tmp:
            wav = Path(tmp) / "rec.wav"
            with wave.open(str(wav), "wb") as w:
                w.setnchannels(1)
                w.setsampwidth(2)
                w.setframerate(RATE)
                w.writeframes(samples.tobytes())
            finished = Path(tmp) / "finished.wav"
            seconds, levels = speech.finish_wav(wav, finished)
            opus = Path(tmp) / "rec.opus"
            done = subprocess.run([self.opusenc, "--quiet", str(finished), str(opus)],
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            if done.returncode != 0:
                raise RecordingFault(f"{shown(src)}: cannot be encoded as Opus "
                                     f"({_last_line(done.stderr)})")
            frames = max(1, math.ceil(seconds * FRAME_RATE))
            os.replace(opus, out)
            (Path(tmp) / "meta.json").write_text(json.dumps(
                {"source": src.name, "seconds": round(seconds, 3), "frames": frames,
                 "levels": list(levels)}))
            os.replace(Path(tmp) / "meta.json", meta)
        return out, frames, tuple(levels)

    def _probe(self, src: Path, limit: float) -> None:
        """What the file says of itself: a sound stream, and a length within `limit`."""
        try:
            done = subprocess.run(
                [self.ffprobe, "-v", "error", "-show_entries",
                 "format=duration:stream=codec_type,sample_rate", "-of", "json",
                 "file:" + str(src)],
                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=DECODE_SECONDS,
                preexec_fn=_memory_limit)
        except subprocess.TimeoutExpired:
            raise RecordingFault(f"{shown(src)}: cannot be read as a sound (reading it took "
                                 f"over {DECODE_SECONDS} s); {EXPORT}") from None
        if done.returncode != 0:
            raise RecordingFault(f"{shown(src)}: cannot be read as a sound "
                                 f"({_last_line(done.stderr, src)}); {EXPORT}")
        try:
            info = json.loads(done.stdout)
        except ValueError:
            info = {}
        audio = [s for s in info.get("streams", []) if s.get("codec_type") == "audio"]
        if not audio:
            raise RecordingFault(f"{shown(src)}: holds no sound (no audio stream); {EXPORT}")
        try:
            rate = int(audio[0].get("sample_rate", "0"))
        except ValueError:
            rate = 0
        if not 8000 <= rate <= 384000:
            raise RecordingFault(f"{shown(src)}: says it is sampled at {rate} Hz, which no "
                                 f"recorder does; {EXPORT}")
        try:
            claimed = float(info.get("format", {}).get("duration", "0"))
        except ValueError:
            claimed = 0.0
        if claimed > limit:
            raise RecordingFault(f"{shown(src)}: lasts {_clock(claimed)} by its own account, "
                                 f"far longer than one line; cut it to the line and export it "
                                 f"again")

    def _decode(self, src: Path, limit: float) -> array.array:
        """The first sound stream as mono 16-bit samples at RATE, at most `limit` seconds:
        ffmpeg stops there, and no more than that is ever held."""
        cap = int(limit * RATE) * 2
        argv = [self.ffmpeg, "-nostdin", "-v", "error", "-i", "file:" + str(src),
                "-map", "0:a:0", "-vn", "-ac", "1", "-ar", str(RATE), "-t", f"{limit:.3f}",
                "-f", "s16le", "-acodec", "pcm_s16le", "pipe:1"]
        timed_out = threading.Event()
        with tempfile.TemporaryFile() as errors:
            proc = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=errors,
                                    stdin=subprocess.DEVNULL, preexec_fn=_memory_limit)

            def stop():
                timed_out.set()
                proc.kill()

            watchdog = threading.Timer(DECODE_SECONDS, stop)
            watchdog.start()
            data = bytearray()
            try:
                while len(data) < cap:
                    chunk = proc.stdout.read(min(1 << 16, cap - len(data)))
                    if not chunk:
                        break
                    data += chunk
                if len(data) >= cap:
                    proc.kill()  # read to the limit: the rest is never decoded
                status = proc.wait()
            finally:
                watchdog.cancel()
                proc.stdout.close()
                if proc.poll() is None:
                    proc.kill()
                    proc.wait()
            errors.seek(0)
            why = errors.read(4096)
        if len(data) >= cap:
            raise RecordingFault(f"{shown(src)}: lasts over {_clock(limit)}, far longer than "
                                 f"one line; cut it to the line and export it again")
        if timed_out.is_set():
            raise RecordingFault(f"{shown(src)}: cannot be read as a sound (decoding it took "
                                 f"over {DECODE_SECONDS} s); {EXPORT}")
        if status != 0:
            raise RecordingFault(f"{shown(src)}: cannot be read as a sound "
                                 f"({_last_line(why, src)}); {EXPORT}")
        samples = array.array("h")
        samples.frombytes(bytes(data[:len(data) // 2 * 2]))
        if sys.byteorder == "big":
            samples.byteswap()
        return samples


def _check_voice(src: Path, samples: array.array) -> None:
    """A fault unless the take's voice stands clearly above its background noise."""
    win = RATE // 50
    levels = []
    for i in range(0, max(1, len(samples) - win + 1), win):
        part = samples[i:i + win]
        energy = sum(v * v for v in part) / (len(part) * 32768.0 * 32768.0)
        levels.append(10 * math.log10(max(energy, 1e-12)))
    levels.sort()
    quiet = levels[int(0.10 * (len(levels) - 1))]
    loud = levels[int(0.95 * (len(levels) - 1))]
    if loud < QUIETEST_VOICE:
        raise RecordingFault(f"{shown(src)}: is almost silent (its loudest part is at "
                             f"{loud:.0f} dBFS); record it again closer to the microphone")
    if loud - quiet < VOICE_ABOVE_NOISE:
        raise RecordingFault(f"{shown(src)}: the voice is not clearly above the background "
                             f"noise (its loud parts are {loud - quiet:.0f} dB above the quiet "
                             f"ones, {VOICE_ABOVE_NOISE:.0f} are needed); record it again "
                             f"in a quieter room, closer to the microphone")


def _memory_limit() -> None:
    """The decoder's address space is bounded: a hostile file ends its run, not the build."""
    import resource
    resource.setrlimit(resource.RLIMIT_AS, (MAX_DECODER_BYTES, MAX_DECODER_BYTES))


def _digest(src: Path) -> str:
    h = hashlib.sha256()
    with src.open("rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    h.update(f"|{FORMAT}".encode())
    return h.hexdigest()[:24]


def _last_line(stderr: bytes, src: Path | None = None) -> str:
    """The decoder's last word, without the file's own path (the message names it) and on
    one line."""
    lines = [ln.strip() for ln in stderr.decode(errors="replace").splitlines() if ln.strip()]
    why = lines[-1] if lines else "the decoder gave no reason"
    if src is not None:
        why = why.replace("file:" + str(src), "the file").replace(str(src), "the file")
    why = why.split(": ", 1)[-1] if why.startswith("[") or why.startswith("the file") else why
    return why[:200]


def _seconds(frames: int) -> str:
    return f"{frames / FRAME_RATE:.2f}"


def _clock(seconds: float) -> str:
    if seconds < 120:
        return f"{seconds:.0f} s"
    return f"{int(seconds // 60)} min {int(seconds % 60)} s"
