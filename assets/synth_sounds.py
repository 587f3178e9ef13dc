# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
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
    """A quick rising 'fwip' for a hop: a chirp from 800 Hz to 2 kHz with its octave, and a
    breath of noise in the same band. It sits in 1-3 kHz, where the music is thinnest, so it
    is heard over the music without being loud: the hop plays ninety times a minute, so it
    lifts the music by less than the catch and the button do."""
    rate, length = 44100, 0.19
    n = int(rate * length)
    noise = random.Random(3)
    out = []
    phase = 0.0
    band = [0.0, 0.0]  # a two-pole resonator at 2 kHz shapes the noise
    r, w = 0.97, TAU * 2000.0 / rate
    for i in range(n):
        t = i / rate
        freq = 800.0 * (2000.0 / 800.0) ** ((t / length) ** 0.7)
        phase += TAU * freq / rate
        body = min(1.0, t / 0.008) * math.exp(-t / 0.09)
        tone = math.sin(phase) + 0.4 * math.sin(2.0 * phase) + 0.12 * math.sin(3.0 * phase)
        hiss = (noise.random() * 2.0 - 1.0) * (1.0 - r)
        y = hiss + 2.0 * r * math.cos(w) * band[0] - r * r * band[1]
        band = [y, band[0]]
        out.append(body * (tone + 6.0 * y))
    out = fade_edges(out, rate, 0.002, 0.03)
    return "jump", rate, normalize(out, -3.0)


def _bell_note(t, freq, decay, top):
    # Partials of a small glass bell: the strike tone, its octave, a hum of inharmonic
    # shimmer and a touch of the twelfth, each fading faster the higher it is; those above
    # `top` are left out.
    partials = ((1.0, 1.0, decay), (2.0, 0.32, decay * 0.5),
                (2.76, 0.14, decay * 0.28), (3.0, 0.08, decay * 0.25))
    return sum(a * math.exp(-t / d) * math.sin(TAU * freq * k * t)
               for k, a, d in partials if freq * k < top)


CATCH_RATE = 9000  # the rate the game plays the first catch of a chain at


def get():
    """A bright two-note chime, C6 then G6 at the first catch's 9,000 Hz: both are in each of
    the music's keys (C, F and G major). Each further catch of a chain plays it 300 Hz faster,
    so it climbs. Made at 18,000 Hz, so that the pause, which plays it at its own rate, rings
    an octave higher. Every partial stays below 0.4 of the rate a catch plays it at, where
    the mixer's resampler passes it cleanly."""
    rate = 2 * CATCH_RATE
    scale = rate / CATCH_RATE  # written pitch over heard pitch, and heard time over written
    length = 0.86 / scale
    top = 0.4 * rate
    n = int(rate * length)
    first, second, delay = 1046.5 * scale, 1568.0 * scale, 0.07 / scale
    out = []
    for i in range(n):
        t = i / rate
        s = 0.75 * _bell_note(t, first, 0.12 / scale, top)
        if t >= delay:
            s += _bell_note(t - delay, second, 0.3 / scale, top)
        out.append(s)
    out = fade_edges(out, rate, 0.002, 0.05)
    return "get", rate, normalize(out, -9.0)


def button():
    """A wooden tock for the pointer entering a button: two resonances and a click, ringing
    long enough to be heard over the music as clearly as a catch."""
    rate, length = 44100, 0.16
    n = int(rate * length)
    noise = random.Random(7)
    out = []
    for i in range(n):
        t = i / rate
        s = math.exp(-t / 0.036) * math.sin(TAU * 1760.0 * t)
        s += 0.6 * math.exp(-t / 0.075) * math.sin(TAU * 880.0 * t)
        s += 0.25 * math.exp(-t / 0.008) * math.sin(TAU * 2640.0 * t)
        if t < 0.002:
            s += 0.3 * (1.0 - t / 0.002) * (noise.random() * 2.0 - 1.0)
        out.append(s)
    out = fade_edges(out, rate, 0.0005, 0.015)
    return "button", rate, normalize(out, -1.0)


def all_sounds():
    return [jump(), get(), button()]


def write_wav(path, rate, samples):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, round(s * 32767)))) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)
