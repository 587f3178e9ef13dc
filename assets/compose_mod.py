# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes data/music/game.mod: a medley of three traditional carols, "Deck the Halls" (Welsh),
"Jingle Bells" (J. L. Pierpont, 1857) and "We Wish You a Merry Christmas" (English West
Country), arranged for an eight-channel module, with every instrument synthesized here.

Channels: 1 lead, 2 second voice, 3 and 4 the accompaniment on the left and the right,
5 bass, 6 kick and brush, 7 sleigh bells and shaker, 8 glockenspiel sparkle. Each carol has
its own key, tempo and arrangement; the medley runs about four minutes and loops back to its
first bar, which is already at full level.

The file follows the "8CHN" module layout: a 20-byte title, 31 sample headers of 30 bytes
(big-endian lengths and loop points in 16-bit words, finetune nibble, volume 0-64), the
song length, the restart byte, a 128-entry order table, the tag, 2048-byte patterns
(64 rows x 8 channels x 4 bytes; a shorter pattern ends with a pattern break) and 8-bit
signed sample data.
"""

import math
import random
import struct

TAU = 2.0 * math.pi
CHANNELS = 8
# Volumes below are written for one channel alone, and the module keeps the headroom of its
# eight channels sounding at once: none reaches the format's 64, so the loud passages stay
# louder than the rest. The game's mixer raises the whole of the music to its level.
MIX = 1.0
# The last chorus of "Jingle Bells" and the last verse of "We Wish You" play fuller than the
# rest, and the first verses of those two quieter (level 0.7): quiet and full parts about 5 LU
# apart, the loudness range of music that breathes, none more than 4 dB under the usual level.
LOUD = 1.3
ROWS_PER_PATTERN = 64
SPEED = 6

# Amiga periods, finetune 0, from C-1 (index 0) to B-3 (index 35).
PERIODS = [
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,
]
C2_RATE = 3546895.0 / 428  # playback rate of a sample at note C-2, about 8287 Hz
TOP_RATE = 3546895.0 / 113  # at B-3, the highest note: about 31.4 kHz


def hz(midi_note):
    return 440.0 * 2.0 ** ((midi_note - 69) / 12.0)


# --------------------------------------------------------------------------------------
# Instruments. A pitched sample sounds its `base` note (MIDI) at C-2, tuned to A440, and
# plays from an octave below that to two octaves above. Unpitched ones are made at the rate
# of the note they are played at.

LEAD, FLUTE, PAD_L, PAD_R, HARP, BASS, KICK, BRUSH, SLEIGH, SHAKER, GLOCK, WOOD = range(1, 13)
BASE = {LEAD: 72, FLUTE: 72, PAD_L: 60, PAD_R: 60, HARP: 60, BASS: 36, GLOCK: 72}
DRUM_NOTE = {KICK: 12, BRUSH: 24, WOOD: 24, SLEIGH: 35, SHAKER: 35}  # period index played
DRUM_RATE = {s: 3546895.0 / PERIODS[i] for s, i in DRUM_NOTE.items()}


def _to_bytes(values, peak=0.95):
    top = max(abs(v) for v in values) or 1.0
    return bytearray(int(round(v / top * peak * 127.0)) & 0xFF for v in values)


def _partials(seconds, base, partials, attack=12.0):
    """A struck tone: (ratio, amplitude, decay seconds) partials of the base note's frequency,
    each left out where it would pass the sample's half rate at C-2."""
    f0 = hz(base)
    kept = [(k, a, d) for k, a, d in partials if k * f0 < 0.45 * C2_RATE]
    out = []
    for i in range(int(C2_RATE * seconds)):
        t = i / C2_RATE
        s = sum(a * math.exp(-t / d) * math.sin(TAU * k * f0 * t) for k, a, d in kept)
        out.append(min(1.0, i / attack) * s)
    return out


def _lead():
    """A glass bell with a bright strike."""
    return _partials(1.4, BASE[LEAD], ((1.0, 1.0, 0.8), (2.0, 0.45, 0.4), (3.0, 0.2, 0.22),
                                       (4.2, 0.14, 0.12), (5.4, 0.1, 0.07), (6.8, 0.07, 0.04)))


def _glock():
    """Glockenspiel bars: the strike tone and the bar's inharmonic overtones."""
    return _partials(1.0, BASE[GLOCK], ((1.0, 1.0, 0.5), (2.76, 0.5, 0.12), (5.4, 0.3, 0.05),
                                        (8.93, 0.15, 0.02)), attack=3.0)


def _harp():
    f0 = hz(BASE[HARP])
    out = []
    for i in range(int(C2_RATE * 1.2)):
        t = i / C2_RATE
        s = 0.0
        for h in range(1, 13):
            if h * f0 < 0.45 * C2_RATE:
                amp = abs(math.sin(math.pi * h * 0.18)) / h ** 1.1
                s += amp * math.exp(-t * h ** 0.8 / 0.9) * math.sin(TAU * h * f0 * t)
        out.append(min(1.0, i / 6.0) * s)
    return out


def _bass():
    """A round plucked bass: a strong fundamental that carries the low end, and a few
    harmonics that let it be heard on small speakers."""
    f0 = hz(BASE[BASS])
    out = []
    for i in range(int(C2_RATE * 1.6)):
        t = i / C2_RATE
        s = math.exp(-t / 1.2) * math.sin(TAU * f0 * t)
        for h, a in ((2, 0.5), (3, 0.3), (4, 0.18), (5, 0.1), (6, 0.06)):
            s += a * math.exp(-t * h / 0.9) * math.sin(TAU * h * f0 * t)
        out.append(min(1.0, i / 10.0) * s)
    return out


def _looped_tone(cycles_per_loop, harmonics, seed, detune_cents, voices=((-1, 0.6), (0, 1.0), (1, 0.6))):
    """A sustained tone whose loop holds a whole number of cycles of every part, so it repeats
    seamlessly; its base pitch is within two cents of A440 tuning. Each voice is a copy of the
    harmonic a whole number of cycles per loop away, which makes an ensemble's slow beating."""
    f0 = hz(60) * 2.0 ** (detune_cents / 1200.0)
    loop = 2 * int(round(cycles_per_loop * C2_RATE / f0 / 2))  # loop points count 16-bit words
    f_loop = C2_RATE / loop  # the loop's own frequency: parts are whole multiples of it
    rng = random.Random(seed)
    parts = []
    for h, amp in harmonics:
        for spread, weight in voices:
            cycles = cycles_per_loop * h + spread
            if cycles * f_loop < 0.45 * C2_RATE:
                parts.append((cycles, amp * weight, rng.uniform(0.0, TAU)))
    swell = 1200
    out = []
    for i in range(swell + loop):
        s = sum(a * math.sin(TAU * c * i / loop + ph) for c, a, ph in parts)
        if i < swell:
            s *= math.sin(0.5 * math.pi * i / swell) ** 2
        out.append(s)
    return out, swell, loop


def _pad(seed, detune):
    """Strings, made twice with a little detuning for the left and the right."""
    return _looped_tone(41, [(h, 1.0 / h ** 1.4) for h in range(1, 12)], seed, detune)


def _flute():
    """A soft flute: near-sine, with a breath of its octave and twelfth."""
    return _looped_tone(37, ((1, 1.0), (2, 0.18), (3, 0.1), (4, 0.03)), 9, 0.0, voices=((0, 1.0),))


def _kick():
    rate = DRUM_RATE[KICK]
    out = []
    phase = 0.0
    for i in range(int(rate * 0.42)):
        t = i / rate
        freq = 48.0 + 70.0 * math.exp(-t / 0.03)
        phase += TAU * freq / rate
        out.append(min(1.0, i / 3.0) * math.exp(-t / 0.16) * math.sin(phase))
    return out


def _noise_burst(rate, seconds, decay, seed, bright):
    """Noise with its low part taken away (`bright` of 1 keeps only the hiss)."""
    rng = random.Random(seed)
    out, prev, low = [], 0.0, 0.0
    for i in range(int(rate * seconds)):
        t = i / rate
        n = rng.uniform(-1.0, 1.0)
        low += 0.35 * (n - low)
        s = bright * (n - prev) + (1.0 - bright) * (n - low)
        prev = n
        out.append(math.exp(-t / decay) * s * min(1.0, i / 4.0))
    return out


def _brush():
    return _noise_burst(DRUM_RATE[BRUSH], 0.22, 0.05, 11, 0.3)


def _shaker():
    return _noise_burst(DRUM_RATE[SHAKER], 0.09, 0.025, 13, 1.0)


def _sleigh():
    """A shake of small bells: jingles a moment apart, ringing up to 14 kHz, and a rattle."""
    rate = DRUM_RATE[SLEIGH]
    rng = random.Random(5)
    jingles = []
    for _ in range(8):
        start = rng.uniform(0.0, 0.04)
        freqs = [rng.uniform(3500.0, 13500.0) for _ in range(4)]
        jingles.append((start, freqs, rng.uniform(0.04, 0.09), rng.uniform(0.6, 1.0)))
    rattle = _noise_burst(rate, 0.3, 0.03, 17, 1.0)
    out = []
    for i in range(int(rate * 0.3)):
        t = i / rate
        s = 0.0
        for start, freqs, decay, amp in jingles:
            if t >= start:
                dt = t - start
                s += amp * math.exp(-dt / decay) * sum(math.sin(TAU * f * dt) for f in freqs) / 4.0
        out.append(s + 0.3 * rattle[i])
    return out


def _wood():
    rate = DRUM_RATE[WOOD]
    out = []
    for i in range(int(rate * 0.08)):
        t = i / rate
        s = math.exp(-t / 0.018) * math.sin(TAU * 1040.0 * t)
        s += 0.45 * math.exp(-t / 0.006) * math.sin(TAU * 2650.0 * t)
        out.append(min(1.0, i / 4.0) * s)
    return out


def make_samples(default_volumes):
    """(name, data, default volume, loop start, loop length) in sample-number order."""
    pad_l, pad_r, flute = _pad(2, -6.0), _pad(3, 6.0), _flute()
    made = {
        LEAD: ("glass bell", _lead(), 0, 0),
        FLUTE: ("flute", flute[0], flute[1], flute[2]),
        PAD_L: ("strings left", pad_l[0], pad_l[1], pad_l[2]),
        PAD_R: ("strings right", pad_r[0], pad_r[1], pad_r[2]),
        HARP: ("harp", _harp(), 0, 0),
        BASS: ("plucked bass", _bass(), 0, 0),
        KICK: ("kick", _kick(), 0, 0),
        BRUSH: ("brush", _brush(), 0, 0),
        SLEIGH: ("sleigh bells", _sleigh(), 0, 0),
        SHAKER: ("shaker", _shaker(), 0, 0),
        GLOCK: ("glockenspiel", _glock(), 0, 0),
        WOOD: ("wood block", _wood(), 0, 0),
    }
    out = []
    for number in sorted(made):
        name, values, loop_start, loop_len = made[number]
        # Two silent bytes first: a one-shot sample idles on them once it has played.
        data = b"\x00\x00" + _to_bytes(values)
        if loop_len:
            loop_start += 2
        else:
            data += b"\x00" * (len(data) % 2)
        if loop_len and (loop_start % 2 or loop_len % 2):
            # Loop points count 16-bit words: stretch the loop by one repeated byte if odd.
            raise ValueError("%s: loop must start and run on whole words" % name)
        out.append((name, bytes(data), default_volumes.get(number, 64), loop_start, loop_len))
    return out


# --------------------------------------------------------------------------------------
# Notes and chords.

PITCH = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8,
         "A": 9, "A#": 10, "Bb": 10, "B": 11}
CHORD_TONES = {
    "C": ("C", "E", "G"), "Am": ("A", "C", "E"), "F": ("F", "A", "C"), "Dm": ("D", "F", "A"),
    "Em": ("E", "G", "B"), "G": ("G", "B", "D"), "G7": ("G", "B", "D", "F"),
    "D": ("D", "F#", "A"), "D7": ("D", "F#", "A", "C"), "A7": ("A", "C#", "E", "G"),
    "B7": ("B", "D#", "F#", "A"), "E7": ("E", "G#", "B", "D"), "Bb": ("Bb", "D", "F"),
    "C7": ("C", "E", "G", "Bb"), "Gm": ("G", "Bb", "D"),
}


def midi(name):
    return 12 * (int(name[-1]) + 1) + PITCH[name[:-1]]


def tones_in(chord, low, high):
    classes = {PITCH[t] for t in CHORD_TONES[chord]}
    return [n for n in range(low, high + 1) if n % 12 in classes]


def root_of(chord):
    return PITCH[CHORD_TONES[chord][0]]


def transposed(bars, semitones):
    return [[(None if n is None else n + semitones, length) for n, length in bar] for bar in bars]


def notes(text):
    """Bars written as "G5:6 F5:2 E5:4 D5:4 | ...": note and length in rows (sixteenths);
    "-" rests. Returns bars of (midi note or None, rows)."""
    bars = []
    for bar in text.split("|"):
        cells = []
        for word in bar.split():
            name, length = word.split(":")
            cells.append((None if name == "-" else midi(name), int(length)))
        bars.append(cells)
    return bars


def chords(text):
    """Bars of chords, "C:8 Am:8 | G7:16 | ...", lengths in rows."""
    return [[(w.split(":")[0], int(w.split(":")[1])) for w in bar.split()] for bar in text.split("|")]


def key_chords(bars, semitones):
    """The chord names moved by a number of semitones (the medley uses whole keys only)."""
    names = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "Bb", "B"]
    out = []
    for bar in bars:
        row = []
        for name, length in bar:
            root = name[:2] if name[:2] in PITCH else name[:1]
            row.append((names[(PITCH[root] + semitones) % 12] + name[len(root):], length))
        out.append(row)
    return out


# --------------------------------------------------------------------------------------
# The carols as written (16 rows to a 4/4 bar, 12 to a 3/4 bar).

DECK_MELODY = notes(
    "G5:6 F5:2 E5:4 D5:4 | C5:4 D5:4 E5:4 C5:4 | D5:2 E5:2 F5:2 D5:2 E5:6 D5:2 | C5:4 B4:4 C5:8 |"
    "G5:6 F5:2 E5:4 D5:4 | C5:4 D5:4 E5:4 C5:4 | D5:2 E5:2 F5:2 D5:2 E5:6 D5:2 | C5:4 B4:4 C5:8 |"
    "D5:6 E5:2 F5:4 D5:4 | E5:6 F5:2 G5:4 D5:4 | E5:2 F#5:2 G5:4 A5:2 B5:2 C6:4 | B5:4 A5:4 G5:8 |"
    "G5:6 F5:2 E5:4 D5:4 | C5:4 D5:4 E5:4 C5:4 | A5:2 A5:2 A5:2 A5:2 G5:6 F5:2 | E5:4 D5:4 C5:8")
DECK_CHORDS = chords(
    "C:8 C:8 | C:8 Am:8 | G7:8 C:8 | G7:8 C:8 | C:8 C:8 | C:8 Am:8 | G7:8 C:8 | G7:8 C:8 |"
    "Dm:8 G7:8 | C:8 G:8 | Em:8 D7:8 | G:8 G7:8 | C:8 C:8 | F:8 C:8 | F:8 G7:8 | C:4 G7:4 C:8")

# In G, then moved to the medley's key.
JINGLE_VERSE = notes(
    "D4:4 B4:4 A4:4 G4:4 | D4:12 D4:2 D4:2 | D4:4 B4:4 A4:4 G4:4 | E4:16 |"
    "E4:4 C5:4 B4:4 A4:4 | F#4:16 | D5:4 D5:4 C5:4 A4:4 | B4:16 |"
    "D4:4 B4:4 A4:4 G4:4 | D4:16 | D4:4 B4:4 A4:4 G4:4 | E4:12 E4:4 |"
    "E4:4 C5:4 B4:4 A4:4 | D5:4 D5:4 D5:4 D5:4 | E5:4 D5:4 C5:4 A4:4 | G4:8 D5:8")
JINGLE_CHORUS = notes(
    "B4:4 B4:4 B4:8 | B4:4 B4:4 B4:8 | B4:4 D5:4 G4:6 A4:2 | B4:16 |"
    "C5:4 C5:4 C5:6 C5:2 | C5:4 B4:4 B4:4 B4:2 B4:2 | B4:4 A4:4 A4:4 B4:4 | A4:8 D5:8 |"
    "B4:4 B4:4 B4:8 | B4:4 B4:4 B4:8 | B4:4 D5:4 G4:6 A4:2 | B4:16 |"
    "C5:4 C5:4 C5:6 C5:2 | C5:4 B4:4 B4:4 B4:2 B4:2 | D5:4 D5:4 C5:4 A4:4 | G4:16")
JINGLE_VERSE_CHORDS = chords(
    "G:16 | G:16 | G:16 | C:16 | C:8 Am:8 | D:16 | D7:16 | G:16 |"
    "G:16 | G:16 | G:16 | C:16 | C:8 Am:8 | D7:16 | D7:16 | G:8 D7:8")
JINGLE_CHORUS_CHORDS = chords(
    "G:16 | G:16 | G:16 | G:16 | C:16 | G:16 | A7:16 | D7:16 |"
    "G:16 | G:16 | G:16 | G:16 | C:16 | G:16 | D7:16 | G:16")

# In G, then moved to the medley's key; 3/4, starting on the bar after the pickup.
WISH_MELODY = notes(
    "G4:4 G4:2 A4:2 G4:2 F#4:2 | E4:4 E4:4 E4:4 | A4:4 A4:2 B4:2 A4:2 G4:2 | F#4:4 D4:4 D4:4 |"
    "B4:4 B4:2 C5:2 B4:2 A4:2 | G4:4 E4:4 D4:2 D4:2 | E4:4 A4:4 F#4:4 | G4:8 D4:4 |"
    "G4:4 G4:4 G4:4 | F#4:8 F#4:4 | G4:4 F#4:4 E4:4 | D4:8 A4:4 |"
    "B4:4 A4:4 G4:4 | D5:4 D4:4 D4:2 D4:2 | E4:4 A4:4 F#4:4 | G4:8 D4:4")
WISH_CHORDS = chords(
    "G:12 | C:12 | A7:12 | D:12 | B7:12 | Em:12 | C:4 D7:8 | G:12 |"
    "G:12 | D:12 | Em:8 A7:4 | D:12 | G:12 | Em:8 D7:4 | C:4 D7:8 | G:12")


# --------------------------------------------------------------------------------------
# The song as a grid of cells: grid[row][channel] = (sample, midi note or None, effect, param).

class Song:
    def __init__(self):
        self.grid = []
        self.patterns = []  # (first row, rows) of each pattern in play order
        self.level = 1.0  # of the passage being written: quieter verses give the medley its shape

    def add_section(self, bars, rows_per_bar):
        """Room for a passage; it starts a new pattern and fills as many as it needs."""
        first = len(self.grid)
        per_pattern = (ROWS_PER_PATTERN // rows_per_bar) * rows_per_bar
        total = bars * rows_per_bar
        self.grid.extend([None] * CHANNELS for _ in range(total))
        for start in range(0, total, per_pattern):
            self.patterns.append((first + start, min(per_pattern, total - start)))
        return first

    def note(self, channel, row, sample, note, volume):
        self.grid[row][channel] = (sample, note, 0xC, max(0, min(64, round(volume * self.level * MIX))))

    def effect(self, channel, row, effect, param):
        cell = self.grid[row][channel]
        if cell is not None and cell[2] not in (0, None):
            raise ValueError("two effects on row %d channel %d" % (row, channel))
        sample, note = (cell[0], cell[1]) if cell else (0, None)
        self.grid[row][channel] = (sample, note, effect, param)

    def free_effect(self, row, effect, param):
        """A song-wide command on whichever channel has nothing on that row."""
        for channel in reversed(range(CHANNELS)):
            if self.grid[row][channel] is None:
                self.effect(channel, row, effect, param)
                return
        raise ValueError("no free channel on row %d for effect %X" % (row, effect))


LEAD_CH, SECOND_CH, LEFT_CH, RIGHT_CH, BASS_CH, DRUM_CH, BELLS_CH, GLOCK_CH = range(CHANNELS)
PANNING = (0x70, 0x98, 0x30, 0xD0, 0x80, 0x80, 0xB0, 0x48)


class Passage:
    """Where a passage sits in the song and how its bars are laid out."""

    def __init__(self, song, bars, rows_per_bar, level=1.0, beat=4):
        song.level = level
        self.song = song
        self.bars = bars
        self.rows_per_bar = rows_per_bar
        self.beat = beat
        self.first = song.add_section(bars, rows_per_bar)

    def bar_row(self, bar):
        return self.first + bar * self.rows_per_bar

    def spans(self, chord_bars):
        """(first row, rows, chord) for each chord."""
        out = []
        for b, bar in enumerate(chord_bars):
            row = self.bar_row(b)
            for name, length in bar:
                out.append((row, length, name))
                row += length
        return out


def place_melody(p, channel, bars, sample, volume, accent=4, octave=0):
    for b, bar in enumerate(bars):
        row = p.bar_row(b)
        for note, length in bar:
            if note is not None:
                louder = accent if (row - p.first) % p.rows_per_bar == 0 else 0
                p.song.note(channel, row, sample, note + 12 * octave, volume + louder)
            row += length


def sounding(bars, rows_per_bar, offset):
    """The melody note sounding at a row of a passage, and whether it starts there."""
    bar = bars[offset // rows_per_bar]
    pos = 0
    for note, length in bar:
        if pos <= offset % rows_per_bar < pos + length:
            return note, pos == offset % rows_per_bar
        pos += length
    raise ValueError(offset)


def place_second_voice(p, channel, melody, chord_bars, sample, volume):
    """A voice under the melody in its rhythm: the nearest chord tone a third or more below."""
    spans = p.spans(chord_bars)
    for offset in range(p.bars * p.rows_per_bar):
        note, starts = sounding(melody, p.rows_per_bar, offset)
        if note is None or not starts:
            continue
        row = p.first + offset
        chord = next(c for r, n, c in spans if r <= row < r + n)
        below = tones_in(chord, note - 9, note - 3)
        if below:
            p.song.note(channel, row, sample, max(below), volume)


def place_pads(p, chord_bars, volume):
    """Sustained chord tones on both sides, the left a tone below the right, held while they
    stay and eased off just before they change."""
    prev = {LEFT_CH: midi("E4"), RIGHT_CH: midi("G4")}
    held = {LEFT_CH: None, RIGHT_CH: None}
    for row, length, chord in p.spans(chord_bars):
        tones = tones_in(chord, midi("G3"), midi("C5"))
        left = min(tones, key=lambda n: (abs(n - prev[LEFT_CH]), n))
        right = min((t for t in tones if t > left), key=lambda n: (abs(n - prev[RIGHT_CH]), n))
        for channel, pitch, sample in ((LEFT_CH, left, PAD_L), (RIGHT_CH, right, PAD_R)):
            if pitch != held[channel]:
                if held[channel] is not None and p.song.grid[row - 1][channel] is None:
                    p.song.effect(channel, row - 1, 0xA, 0x04)
                p.song.note(channel, row, sample, pitch, volume)
                held[channel] = pitch
            prev[channel] = pitch


def place_arpeggios(p, chord_bars, volume, echo=True):
    """Broken chords in eighths on the left, echoed a sixteenth later on the right an octave
    up, which spreads the accompaniment across the stereo field."""
    for row, length, chord in p.spans(chord_bars):
        tones = tones_in(chord, midi("G3"), midi("G5"))[:4]
        for k in range(length // 2):
            accent = volume if k % 2 == 0 else volume - 8
            note = tones[k % len(tones)]
            p.song.note(LEFT_CH, row + 2 * k, HARP, note, accent)
            if echo:
                up = note + 12 if note + 12 <= BASE[HARP] + 23 else note
                p.song.note(RIGHT_CH, row + 2 * k + 1, HARP, up, accent - 10)


def place_bass(p, chord_bars, style, volume):
    for row, length, chord in p.spans(chord_bars):
        root = midi("C1") + root_of(chord)
        if root < midi("E1"):
            root += 12  # the lowest bass notes stay above 40 Hz
        fifth = root + 7
        if style == "long":
            p.song.note(BASS_CH, row, BASS, root, volume)
        elif style == "walk":
            for k in range(0, length, p.beat):
                pitch = (root, fifth, root + 12, fifth)[(k // p.beat) % 4]
                p.song.note(BASS_CH, row + k, BASS, pitch, volume if k == 0 else volume - 6)
        else:  # "bounce": root and fifth on the beats
            for k in range(0, length, p.beat):
                pitch = root if (k // p.beat) % 2 == 0 else fifth
                p.song.note(BASS_CH, row + k, BASS, pitch, volume if k % (2 * p.beat) == 0 else volume - 6)


# Marks in a bar's pattern of unpitched hits: the sample and its volume against the part's.
DRUM_MARKS = {"K": (KICK, 0), "k": (KICK, -10), "B": (BRUSH, -16)}  # kick, soft kick, brush
BELL_MARKS = {"S": (SLEIGH, 0), "s": (SLEIGH, -10), "h": (SHAKER, -8)}  # sleigh bells, softer, shaker


def place_beats(p, channel, pattern, marks, volume):
    """`pattern`: one character per row of a bar, a mark or "." for nothing; every bar alike."""
    for b in range(p.bars):
        for r, mark in enumerate(pattern):
            if mark in marks:
                sample, louder = marks[mark]
                p.song.note(channel, p.bar_row(b) + r, sample, None, volume + louder)


def place_sparkle(p, chord_bars, volume, every_bars=2):
    """Glockenspiel: a rising three-note figure of the chord, high up, in the second half of
    every few bars."""
    spans = p.spans(chord_bars)
    for bar in range(every_bars - 1, p.bars, every_bars):
        start = p.bar_row(bar) + p.rows_per_bar // 2
        chord = next(c for r, n, c in spans if r <= start < r + n)
        for k, note in enumerate(tones_in(chord, midi("C6"), midi("B6"))[:3]):
            p.song.note(GLOCK_CH, start + 2 * k, GLOCK, note, volume - 4 * k)


def verse(song, tune, harmony, rows_per_bar, lead, accompany, drums, bells, level=1.0, second=None,
          bass="bounce", sparkle=2):
    """One pass of a carol's tune with its band. lead: (sample, volume); second: (sample,
    volume) for a voice a third or more below the tune, or (sample, volume, octave) for the
    tune itself in another octave; accompany: ("pads", volume) for strings on both sides or
    ("harp", volume) for broken chords echoed on the right; drums and bells: a bar's pattern
    and (for the bells) a volume; sparkle: the glockenspiel every so many bars, or None."""
    p = Passage(song, len(tune), rows_per_bar, level)
    place_melody(p, LEAD_CH, tune, *lead)
    if second and len(second) == 3:
        place_melody(p, SECOND_CH, tune, second[0], second[1], octave=second[2])
    elif second:
        place_second_voice(p, SECOND_CH, tune, harmony, *second)
    kind, volume = accompany
    if kind == "pads":
        place_pads(p, harmony, volume)
    else:
        place_arpeggios(p, harmony, volume)
    place_bass(p, harmony, bass, 50)
    place_beats(p, DRUM_CH, drums, DRUM_MARKS, 52)
    place_beats(p, BELLS_CH, bells[0], BELL_MARKS, bells[1])
    if sparkle:
        place_sparkle(p, harmony, 30, every_bars=sparkle)
    return p


def arrange_deck(song):
    """Two verses in C at 125 BPM: bells over strings with a flute answer, then harp and
    sleigh bells in eighths. The medley starts, and comes back round, at full level here."""
    one = verse(song, DECK_MELODY, DECK_CHORDS, 16, (LEAD, 44), ("pads", 30), "K.......k...B...",
                ("S...s...S...s...", 34), second=(FLUTE, 26))
    verse(song, DECK_MELODY, DECK_CHORDS, 16, (LEAD, 44), ("harp", 34), "K...B...k...B...",
          ("S.h.s.h.S.h.s.h.", 34), second=(HARP, 30), bass="walk", sparkle=1)
    return one


JINGLE_KEY = 5 - 7  # from G down to F


def arrange_jingle(song):
    """In F at 140 BPM: a verse on the flute over harp, the chorus on the bells with the flute
    a third below and sleigh bells on every eighth, the verse again on the bells, and the
    chorus once more."""
    verse_chords = key_chords(JINGLE_VERSE_CHORDS, JINGLE_KEY)
    chorus_chords = key_chords(JINGLE_CHORUS_CHORDS, JINGLE_KEY)
    verse_tune = transposed(JINGLE_VERSE, JINGLE_KEY + 12)
    chorus_tune = transposed(JINGLE_CHORUS, JINGLE_KEY + 12)

    def chorus(level=1.0):
        verse(song, chorus_tune, chorus_chords, 16, (LEAD, 46), ("pads", 28), "K...B.k.K...B...",
              ("S.s.S.s.S.s.S.s.", 36), level=level, second=(FLUTE, 28), bass="walk")

    first = verse(song, verse_tune, verse_chords, 16, (FLUTE, 40), ("harp", 34), "K...B...K...B...",
                  ("S.s.S.s.S.s.S.s.", 32), level=0.7)
    chorus()
    verse(song, verse_tune, verse_chords, 16, (LEAD, 44), ("pads", 28), "K...B...K...B.B.",
          ("S.h.S.h.S.h.S.h.", 32), level=0.85, second=(HARP, 28), bass="walk")
    chorus(LOUD)
    return first


WISH_KEY = 0  # in G


def arrange_wish(song):
    """In G, a waltz at 150 BPM: the flute over strings with a harp second voice, the bells over
    harp, then the glockenspiel with the flute an octave below."""
    tune = transposed(WISH_MELODY, WISH_KEY + 12)
    harmony = key_chords(WISH_CHORDS, WISH_KEY)
    first = verse(song, tune, harmony, 12, (FLUTE, 42), ("pads", 30), "K...B...B...", ("S...s...s...", 34),
                  level=0.7, second=(HARP, 30))
    verse(song, tune, harmony, 12, (LEAD, 44), ("harp", 32), "K...k...B...", ("S.h.s.h.s.h.", 34),
          second=(FLUTE, 26), bass="walk", sparkle=1)
    verse(song, tune, harmony, 12, (GLOCK, 50), ("pads", 30), "K...B...k.B.", ("S.s.S.s.S.s.", 36),
          level=LOUD, second=(FLUTE, 34, -1), sparkle=None)
    return first


def arrange():
    song = Song()
    starts = [(arrange_deck(song).first, 125), (arrange_jingle(song).first, 140),
              (arrange_wish(song).first, 150)]
    # Panning on the very first row. A note there plays at its sample's default volume, since
    # the effect slot holds the panning, so that default is the volume the note asked for.
    # Each carol's tempo goes on its second row.
    default_volumes = {}
    for ch, pan in enumerate(PANNING):
        cell = song.grid[0][ch]
        if cell is not None:
            if default_volumes.get(cell[0], cell[3]) != cell[3]:
                raise ValueError("sample %d starts at two volumes" % cell[0])
            default_volumes[cell[0]] = cell[3]
            song.grid[0][ch] = (cell[0], cell[1], 0, 0)
        song.effect(ch, 0, 0x8, pan)
    for row, tempo in starts:
        song.free_effect(row + 1, 0xF, tempo)
    song.free_effect(2, 0xF, SPEED)
    for first, rows in song.patterns:
        if rows < ROWS_PER_PATTERN:
            song.free_effect(first + rows - 1, 0xD, 0)
    return song, starts, default_volumes


# --------------------------------------------------------------------------------------
# Writing the file.

def _period(sample, note):
    if sample in DRUM_NOTE:
        return PERIODS[DRUM_NOTE[sample]]
    index = note - BASE[sample] + 12
    if not 0 <= index < len(PERIODS):
        raise ValueError("note %d out of range for sample %d" % (note, sample))
    return PERIODS[index]


def _cell(cell):
    if cell is None:
        return b"\x00\x00\x00\x00"
    sample, note, effect, param = cell
    period = _period(sample, note) if sample else 0
    return bytes([(sample & 0xF0) | (period >> 8), period & 0xFF,
                  ((sample & 0x0F) << 4) | (effect & 0x0F), param & 0xFF])


def seconds_of(song, starts):
    tempo_at = sorted(starts)
    total = 0.0
    for row in range(len(song.grid)):
        tempo = [t for r, t in tempo_at if r <= row][-1]
        total += SPEED * 2.5 / tempo
    return total


def build():
    song, starts, default_volumes = arrange()
    samples = make_samples(default_volumes)
    if len(song.patterns) > 128:
        raise ValueError("too many patterns")

    out = bytearray(b"Velmora carols".ljust(20, b"\x00"))
    for i in range(31):
        if i < len(samples):
            name, data, volume, loop_start, loop_len = samples[i]
            if len(data) > 2 * 65535:
                raise ValueError("%s is too long for a module" % name)
            repeat, replen = (loop_start // 2, loop_len // 2) if loop_len else (0, 1)
            out += name.encode("ascii").ljust(22, b"\x00")
            out += struct.pack(">HBBHH", len(data) // 2, 0, volume, repeat, replen)
        else:
            out += bytes(22) + struct.pack(">HBBHH", 0, 0, 0, 0, 1)
    count = len(song.patterns)
    out += bytes([count, 127])
    out += bytes(range(count)) + bytes(128 - count)
    out += b"8CHN"
    for first, rows in song.patterns:
        for row in range(ROWS_PER_PATTERN):
            for ch in range(CHANNELS):
                out += _cell(song.grid[first + row][ch]) if row < rows else b"\x00\x00\x00\x00"
    for sample in samples:
        out += sample[1]
    return bytes(out), seconds_of(song, starts)


def write(path):
    data, seconds = build()
    with open(path, "wb") as f:
        f.write(data)
    return seconds


if __name__ == "__main__":
    import sys
    print("%.1f s" % write(sys.argv[1] if len(sys.argv) > 1 else "game.mod"))
