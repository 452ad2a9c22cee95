"""The one timing rule of every storyboard: when each beat starts.

The first beat starts on the scene's `start` (its arrival, or a breath after), the last ends
`tail` frames before the end frame (the set-up frame, a film's hand-over), and the quiet left
over is shared by the pauses between beats as evenly as their least lengths allow. A story that
does not fit, or that would leave a child waiting longer than MAX_GAP between two beats, stops
the build saying how much to cut or to add.
"""

from __future__ import annotations

from .reel import FRAME_RATE

START = 1  # first frame of the first beat: on arrival
TAIL = 12  # frames from the end of the last sound to the end frame
PAUSE = 0.5  # least seconds between two beats
MAX_GAP = round(2.2 * FRAME_RATE)  # longest quiet between two beats (the check's limit is 3 s)


def schedule(scene: str, lengths: list, pauses: list, end: int, strict: bool,
             start: int = START, tail: int = TAIL) -> list:
    """The first frame of every beat: the first on `start`, the last ending `tail` before
    `end`, the quiet left over shared by the pauses as evenly as their least lengths allow (a
    pause asked to be longer keeps its length; the others grow alike)."""
    room = end - tail - start
    least = [round(p * FRAME_RATE) for p in pauses[:-1]]
    spoken = sum(lengths)
    quiet = room - spoken  # frames of pauses in all
    s = FRAME_RATE
    if strict and quiet < sum(least):
        raise ValueError(
            f"{scene}: the beats last {spoken / s:.1f} s and need {sum(least) / s:.1f} s of "
            f"pauses between them, {(spoken + sum(least)) / s:.1f} s in all, but frames {start} "
            f"to {end - tail} leave {room / s:.1f} s before frame {end}; cut about "
            f"{(sum(least) - quiet) / s:.1f} s of lines")
    gaps = _even(least, max(quiet, sum(least)))
    if strict and (max(gaps, default=0) > MAX_GAP or (not gaps and quiet > MAX_GAP)):
        fits = sum(max(p, MAX_GAP) for p in least) if gaps else MAX_GAP
        raise ValueError(
            f"{scene}: the beats last {spoken / s:.1f} s in {room / s:.1f} s before frame "
            f"{end}, which leaves pauses of {max(gaps, default=quiet) / s:.1f} s, longer than a "
            f"child waits ({MAX_GAP / s:.1f} s); add about {(quiet - fits) / s:.1f} s of lines")
    starts, f = [], float(start)
    for i, length in enumerate(lengths):
        starts.append(min(end - 2, round(f)))  # a first pass guesses the lengths
        f += length + (gaps[i] if i < len(gaps) else 0)
    return starts


def _even(least: list, total: float) -> list:
    """Pauses of at least `least` each, `total` in all: the shorter ones raised to one length
    (a pause asked to be longer than that keeps its own)."""
    if not least:
        return []
    order = sorted(least)
    n = len(order)
    for k in range(n, 0, -1):  # the k shortest raised to `level`, the others as they are
        level = (total - sum(order[k:])) / k
        if level >= order[k - 1] and (k == n or level <= order[k]):
            return [max(p, level) for p in least]
    return list(least)
