#!/usr/bin/env python3
"""Writes resources/bell.wav, the program's own alarm sound: a short struck bell
made of a few sine partials that die away, each at its own rate. Run it again
after changing the numbers below; the result is committed with the sources."""

import math
import struct
import sys
import wave
from pathlib import Path

RATE = 22050
SECONDS = 1.6
FUNDAMENTAL = 660.0
# (frequency as a multiple of the fundamental, loudness, seconds to fall to 1/e)
PARTIALS = [
    (0.5, 0.30, 0.90),
    (1.0, 0.55, 0.60),
    (1.2, 0.25, 0.45),
    (1.5, 0.20, 0.35),
    (2.0, 0.25, 0.30),
    (2.76, 0.12, 0.20),
]
ATTACK = 0.004  # seconds: a soft start instead of a click


def samples():
    total = sum(loudness for _, loudness, _ in PARTIALS)
    for n in range(int(RATE * SECONDS)):
        t = n / RATE
        value = sum(loudness * math.exp(-t / fall) *
                    math.sin(2 * math.pi * FUNDAMENTAL * ratio * t)
                    for ratio, loudness, fall in PARTIALS) / total
        value *= min(1.0, t / ATTACK)
        yield int(round(value * 0.8 * 32767))


def main(path):
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", s) for s in samples()))


if __name__ == "__main__":
    target = Path(sys.argv[1]) if len(sys.argv) > 1 else \
        Path(__file__).resolve().parents[1] / "resources" / "bell.wav"
    main(target)
