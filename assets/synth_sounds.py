"""The three sound effects, synthesized from sine partials and envelopes.

Each sound is a list of floats in -1..1 at its own sample rate; generate.py writes it as a
16-bit WAV and encodes it with oggenc. Peaks are normalized well below full scale so the
lossy encoding cannot push them into clipping.
"""

import math
import random
import struct
import wave

TAU = 2.0 * math.pi


def db(value):
    return 10.0 ** (value / 20.0)


def normalize(samples, peak_db):
    peak = max(abs(s) for s in samples)
    gain = db(peak_db) / peak
    return [s * gain for s in samples]


def fade_edges(samples, rate, attack, release):
    """Short linear ramps at both ends, so no sound starts or stops with a click."""
    n_in = max(1, int(attack * rate))
    n_out = max(1, int(release * rate))
    out = list(samples)
    for i in range(min(n_in, len(out))):
        out[i] *= i / n_in
    for i in range(min(n_out, len(out))):
        out[len(out) - 1 - i] *= i / n_out
    return out


def jump():
    """A soft hop: a short rising 'bwip' over a light thump of the paws."""
    rate, length = 22050, 0.2
    n = int(rate * length)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / rate
        freq = 260.0 + 560.0 * (t / length) ** 0.6
        phase += TAU * freq / rate
        body = math.exp(-t / 0.06) * (1.0 - t / length)
        tone = math.sin(phase) + 0.22 * math.sin(2.0 * phase)
        thump = 0.55 * math.exp(-t / 0.022) * math.sin(TAU * 105.0 * t)
        out.append(body * tone + thump)
    out = fade_edges(out, rate, 0.004, 0.02)
    return "jump", rate, normalize(out, -4.0)


def _bell_note(t, freq, decay):
    # Partials of a small glass bell: the strike tone, its octave, a hum of inharmonic
    # shimmer and a touch of the twelfth, each fading faster the higher it is.
    partials = ((1.0, 1.0, decay), (2.0, 0.32, decay * 0.5),
                (2.76, 0.14, decay * 0.28), (3.0, 0.08, decay * 0.25))
    return sum(a * math.exp(-t / d) * math.sin(TAU * freq * k * t) for k, a, d in partials)


def get():
    """A bright two-note chime. Made at 11,025 Hz: the game plays it at 9,000 Hz for the
    first catch and 300 Hz higher for each further one, so it rings a little lower than
    written and climbs with the chain. Every partial stays below 5 kHz."""
    rate, length = 11025, 0.7
    n = int(rate * length)
    first, second, delay = 1046.5, 1568.0, 0.07
    out = []
    for i in range(n):
        t = i / rate
        s = 0.75 * _bell_note(t, first, 0.12)
        if t >= delay:
            s += _bell_note(t - delay, second, 0.3)
        out.append(s)
    out = fade_edges(out, rate, 0.002, 0.05)
    return "get", rate, normalize(out, -3.0)


def button():
    """A gentle wooden tick for the pointer entering a button."""
    rate, length = 22050, 0.06
    n = int(rate * length)
    noise = random.Random(7)
    out = []
    for i in range(n):
        t = i / rate
        s = math.exp(-t / 0.006) * math.sin(TAU * 1760.0 * t)
        s += 0.5 * math.exp(-t / 0.012) * math.sin(TAU * 880.0 * t)
        if t < 0.002:
            s += 0.3 * (1.0 - t / 0.002) * (noise.random() * 2.0 - 1.0)
        out.append(s)
    out = fade_edges(out, rate, 0.0005, 0.01)
    return "button", rate, normalize(out, -7.0)


def all_sounds():
    return [jump(), get(), button()]


def write_wav(path, rate, samples):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, round(s * 32767)))) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)
