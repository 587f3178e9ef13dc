"""Writes data/music/game.mod: "Deck the Halls" (a traditional Welsh carol) arranged for a
four-channel ProTracker module, with every instrument synthesized here.

Channels: 1 melody (glass bell), 2 accompaniment (string pad, harp arpeggios or a harp
harmony line, changing by verse), 3 plucked bass, 4 sleigh bells and a wood block.
Form: a four-bar intro on the carol's last phrase, then three verses of sixteen bars;
speed 6 at 125 BPM gives 16 rows per 4/4 bar, about 100 seconds before the loop.

The module follows the "M.K." layout: a 20-byte title, 31 sample headers of 30 bytes
(big-endian lengths and loop points in 16-bit words, finetune nibble, volume 0-64), the
song length, the restart byte, a 128-entry order table, the tag, 1024-byte patterns
(64 rows x 4 channels x 4 bytes) and 8-bit signed sample data.
"""

import math
import random
import struct

TAU = 2.0 * math.pi

# Amiga periods, finetune 0, from C-1 (index 0) to B-3 (index 35).
PERIODS = [
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,
]
C2_RATE = 3546895.0 / 428  # playback rate of a sample at note C-2, about 8287 Hz
MIX = 1.35  # overall level: at the game's default music volume of 50 it sits under the effects
ROWS_PER_BAR = 16
ROWS_PER_PATTERN = 64
SPEED, TEMPO = 6, 125

# --------------------------------------------------------------------------------------
# Instruments. Every pitched sample repeats with a whole number of samples per cycle at
# C-2, so all of them agree in tuning; `base` is the MIDI note that C-2 sounds.

BELL, PAD, HARP, BASS, SLEIGH, WOOD = 1, 2, 3, 4, 5, 6


def _to_bytes(values, peak=0.92):
    top = max(abs(v) for v in values) or 1.0
    out = bytearray()
    for v in values:
        out.append(int(round(v / top * peak * 127.0)) & 0xFF)
    return out


def _even(data):
    return data + b"\x00" if len(data) % 2 else data


def _bell():
    period, seconds = 16, 1.5  # 16 samples per cycle: C-2 sounds C5
    partials = ((1.0, 1.0, 0.9), (2.0, 0.35, 0.45), (3.0, 0.12, 0.25),
                (4.2, 0.1, 0.12), (5.4, 0.06, 0.08), (7.0, 0.05, 0.02))
    n = int(C2_RATE * seconds)
    out = []
    for i in range(n):
        t = i / C2_RATE
        attack = min(1.0, i / 12.0)
        out.append(attack * sum(a * math.exp(-t / d) * math.sin(TAU * k * i / period)
                                for k, a, d in partials))
    return out


def _pad():
    """A soft string ensemble: three slightly detuned voices. All parts repeat every 2048
    samples, so the loop after the 1024-sample swell is seamless."""
    loop, cycles, swell = 2048, 64, 1024  # 64 cycles of 32 samples: C-2 sounds C4
    rng = random.Random(2)
    parts = []
    for h in range(1, 9):
        amp = 1.0 / h ** 1.5
        for detune, weight in ((-1, 0.6), (0, 1.0), (1, 0.6)):
            parts.append((cycles * h + detune, amp * weight, rng.uniform(0.0, TAU)))
    out = []
    for i in range(swell + loop):
        s = sum(a * math.sin(TAU * c * i / loop + ph) for c, a, ph in parts)
        if i < swell:
            s *= math.sin(0.5 * math.pi * i / swell) ** 2
        out.append(s)
    return out, swell, loop


def _harp():
    period, seconds = 32, 1.2  # C-2 sounds C4
    n = int(C2_RATE * seconds)
    out = []
    for i in range(n):
        t = i / C2_RATE
        s = 0.0
        for h in range(1, 11):
            amp = abs(math.sin(math.pi * h * 0.18)) / h ** 1.1
            s += amp * math.exp(-t * h ** 0.8 / 0.9) * math.sin(TAU * h * i / period)
        out.append(min(1.0, i / 6.0) * s)
    return out


def _bass():
    period, seconds = 64, 1.4  # C-2 sounds C3
    n = int(C2_RATE * seconds)
    out = []
    for i in range(n):
        t = i / C2_RATE
        s = 0.0
        for h in range(1, 9):
            s += (1.0 / h) * math.exp(-t * h ** 0.7 / 0.7) * math.sin(TAU * h * i / period)
        out.append(min(1.0, i / 8.0) * s)
    return out


def _sleigh():
    """A shake of small bells: a few jingles a moment apart, plus a little rattle."""
    rate = C2_RATE * 2  # played at C-3
    n = int(rate * 0.24)
    rng = random.Random(5)
    jingles = []
    for _ in range(6):
        start = rng.uniform(0.0, 0.035)
        freqs = [rng.uniform(2800.0, 7400.0) for _ in range(4)]
        jingles.append((start, freqs, rng.uniform(0.035, 0.07), rng.uniform(0.6, 1.0)))
    out = []
    prev = 0.0
    for i in range(n):
        t = i / rate
        s = 0.0
        for start, freqs, decay, amp in jingles:
            if t >= start:
                dt = t - start
                s += amp * math.exp(-dt / decay) * sum(math.sin(TAU * f * dt) for f in freqs) / 4.0
        noise = rng.uniform(-1.0, 1.0)
        s += 0.35 * math.exp(-t / 0.03) * (noise - prev)  # differenced: only the hiss
        prev = noise
        out.append(s)
    return out


def _wood():
    rate = C2_RATE * 2  # played at C-3
    n = int(rate * 0.08)
    out = []
    for i in range(n):
        t = i / rate
        s = math.exp(-t / 0.018) * math.sin(TAU * 1040.0 * t)
        s += 0.45 * math.exp(-t / 0.006) * math.sin(TAU * 2650.0 * t)
        out.append(min(1.0, i / 4.0) * s)
    return out


def make_samples():
    """Sample headers and data: (name, data, volume, loop start, loop length) per sample."""
    pad, pad_loop_start, pad_loop_len = _pad()
    samples = [
        ("glass bell", _bell(), 48, 0, 0),
        ("string pad", pad, 40, pad_loop_start, pad_loop_len),
        ("harp", _harp(), 40, 0, 0),
        ("plucked bass", _bass(), 48, 0, 0),
        ("sleigh bells", _sleigh(), 28, 0, 0),
        ("wood block", _wood(), 32, 0, 0),
    ]
    out = []
    for name, values, volume, loop_start, loop_len in samples:
        # Two silent samples first: ProTracker plays those while a one-shot sample idles.
        data = _even(b"\x00\x00" + _to_bytes(values))
        if loop_len:
            loop_start += 2
        out.append((name, data, min(64, round(volume * MIX)), loop_start, loop_len))
    return out


INSTRUMENT_BASE = {BELL: 72, PAD: 60, HARP: 60, BASS: 48}

# --------------------------------------------------------------------------------------
# The carol, in C major: (note, length in sixteenths); chords per bar as (name, sixteenths).

MELODY = [
    [("G5", 6), ("F5", 2), ("E5", 4), ("D5", 4)],
    [("C5", 4), ("D5", 4), ("E5", 4), ("C5", 4)],
    [("D5", 2), ("E5", 2), ("F5", 2), ("D5", 2), ("E5", 6), ("D5", 2)],
    [("C5", 4), ("B4", 4), ("C5", 8)],
    [("G5", 6), ("F5", 2), ("E5", 4), ("D5", 4)],
    [("C5", 4), ("D5", 4), ("E5", 4), ("C5", 4)],
    [("D5", 2), ("E5", 2), ("F5", 2), ("D5", 2), ("E5", 6), ("D5", 2)],
    [("C5", 4), ("B4", 4), ("C5", 8)],
    [("D5", 6), ("E5", 2), ("F5", 4), ("D5", 4)],
    [("E5", 6), ("F5", 2), ("G5", 4), ("D5", 4)],
    [("E5", 2), ("F#5", 2), ("G5", 4), ("A5", 2), ("B5", 2), ("C6", 4)],
    [("B5", 4), ("A5", 4), ("G5", 8)],
    [("G5", 6), ("F5", 2), ("E5", 4), ("D5", 4)],
    [("C5", 4), ("D5", 4), ("E5", 4), ("C5", 4)],
    [("A5", 2), ("A5", 2), ("A5", 2), ("A5", 2), ("G5", 6), ("F5", 2)],
    [("E5", 4), ("D5", 4), ("C5", 8)],
]

CHORDS = [
    [("C", 8), ("C", 8)], [("C", 8), ("Am", 8)], [("G7", 8), ("C", 8)], [("G7", 8), ("C", 8)],
    [("C", 8), ("C", 8)], [("C", 8), ("Am", 8)], [("G7", 8), ("C", 8)], [("G7", 8), ("C", 8)],
    [("Dm", 8), ("G7", 8)], [("C", 8), ("G", 8)], [("Em", 8), ("D7", 8)], [("G", 8), ("G7", 8)],
    [("C", 8), ("C", 8)], [("F", 8), ("C", 8)], [("F", 8), ("G7", 8)], [("C", 4), ("G7", 4), ("C", 8)],
]

INTRO_CHORDS = [[("C", 16)], [("F", 16)], [("F", 8), ("G7", 8)], [("C", 4), ("G7", 4), ("C", 8)]]
INTRO_MELODY = [None, None, MELODY[14], MELODY[15]]

CHORD_TONES = {
    "C": ("C", "E", "G"), "Am": ("A", "C", "E"), "F": ("F", "A", "C"), "Dm": ("D", "F", "A"),
    "Em": ("E", "G", "B"), "G": ("G", "B", "D"), "G7": ("G", "B", "D", "F"),
    "D7": ("D", "F#", "A", "C"),
}
PITCH = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8,
         "A": 9, "A#": 10, "B": 11}


def midi(name):
    return 12 * (int(name[-1]) + 1) + PITCH[name[:-1]]


def tones_in(chord, low, high):
    classes = {PITCH[t] for t in CHORD_TONES[chord]}
    return [n for n in range(low, high + 1) if n % 12 in classes]


def root_of(chord):
    return PITCH[CHORD_TONES[chord][0]]


# --------------------------------------------------------------------------------------
# The song as a grid of cells: grid[row][channel] = (sample, midi note or None, effect, param).

class Song:
    def __init__(self, bars):
        self.rows = bars * ROWS_PER_BAR
        self.grid = [[None] * 4 for _ in range(self.rows)]

    def note(self, channel, row, sample, note, volume):
        self.grid[row][channel] = (sample, note, 0xC, min(64, round(volume * MIX)))

    def effect(self, channel, row, effect, param):
        cell = self.grid[row][channel]
        if cell is not None and cell[2] not in (0, None):
            raise ValueError("two effects on row %d channel %d" % (row, channel))
        sample, note = (cell[0], cell[1]) if cell else (0, None)
        self.grid[row][channel] = (sample, note, effect, param)


def place_melody(song, channel, first_bar, bars, sample, volume):
    for b, bar in enumerate(bars):
        if bar is None:
            continue
        row = (first_bar + b) * ROWS_PER_BAR
        for name, length in bar:
            song.note(channel, row, sample, midi(name), volume)
            row += length


def melody_at(bars, row):
    """The melody note sounding at a row of a sixteen-bar verse."""
    bar = bars[row // ROWS_PER_BAR]
    pos = 0
    for name, length in bar:
        if pos <= row % ROWS_PER_BAR < pos + length:
            return midi(name), pos == row % ROWS_PER_BAR
        pos += length
    raise ValueError(row)


def chord_spans(chords, first_bar):
    """(first row, length in rows, chord) for each chord of a passage."""
    out = []
    for b, bar in enumerate(chords):
        row = (first_bar + b) * ROWS_PER_BAR
        for name, length in bar:
            out.append((row, length, name))
            row += length
    return out


def place_pad(song, channel, spans):
    """Sustained chord tones near each other, held while the pitch stays, easing off just
    before each change."""
    prev = midi("E4")
    held = None
    for row, length, chord in spans:
        pitch = min(tones_in(chord, midi("G3"), midi("A4")), key=lambda n: (abs(n - prev), n))
        if pitch != held:
            if held is not None:
                song.effect(channel, row - 2, 0xA, 0x02)
                song.effect(channel, row - 1, 0xA, 0x02)
            song.note(channel, row, PAD, pitch, 26)
            held = pitch
        prev = pitch


def place_arpeggios(song, channel, spans, volume):
    """Eighth-note broken chords rising from the chord's lowest tone above G3."""
    for row, length, chord in spans:
        tones = tones_in(chord, midi("G3"), midi("G5"))[:4]
        for k in range(length // 2):
            accent = volume if k % 4 == 0 else volume - 8
            song.note(channel, row + 2 * k, HARP, tones[k % len(tones)], accent)


def place_harmony(song, channel, first_bar, bars, chords, volume):
    """A second voice under the melody, in its rhythm: the nearest chord tone a third or
    more below each melody note."""
    spans = chord_spans(chords, 0)
    for row in range(len(bars) * ROWS_PER_BAR):
        pitch, starts = melody_at(bars, row)
        if not starts:
            continue
        chord = next(c for r, n, c in spans if r <= row < r + n)
        below = [n for n in tones_in(chord, pitch - 9, pitch - 3)]
        song.note(channel, (first_bar * ROWS_PER_BAR) + row, HARP, max(below), volume)


def place_bass(song, channel, spans, style, volume):
    for row, length, chord in spans:
        root = midi("C2") + root_of(chord)
        fifth = root + 7
        if style == "long":
            song.note(channel, row, BASS, root, volume)
        else:
            for k in range(0, length, 4):
                pitch = root if k % 8 == 0 else fifth
                song.note(channel, row + k, BASS, pitch, volume if k % 8 == 0 else volume - 6)


def place_percussion(song, channel, first_bar, bars, style):
    for b in range(bars):
        base = (first_bar + b) * ROWS_PER_BAR
        if style == "light":
            for r in (4, 12):
                song.note(channel, base + r, SLEIGH, None, 22)
        elif style == "beats":
            for r in (0, 4, 8, 12):
                song.note(channel, base + r, SLEIGH, None, 26 if r in (4, 12) else 18)
        elif style == "eighths":
            for r in range(0, 16, 2):
                song.note(channel, base + r, SLEIGH, None, 28 if r % 4 == 0 else 16)
        elif style == "intro":
            song.note(channel, base, WOOD, None, 32)
            for r in (4, 8, 12):
                song.note(channel, base + r, SLEIGH, None, 20)


def arrange():
    intro, verse = 4, 16
    song = Song(intro + 3 * verse)
    v1, v2, v3 = intro, intro + verse, intro + 2 * verse

    # Intro: harp broken chords, the carol's last phrase on the bell.
    place_arpeggios(song, 1, chord_spans(INTRO_CHORDS, 0), 32)
    place_melody(song, 0, 0, INTRO_MELODY, BELL, 40)
    place_bass(song, 2, chord_spans(INTRO_CHORDS, 0), "long", 40)
    place_percussion(song, 3, 0, intro, "intro")

    # Verse 1: bell over a string pad, long bass notes, light bells.
    place_melody(song, 0, v1, MELODY, BELL, 48)
    place_pad(song, 1, chord_spans(CHORDS, v1))
    place_bass(song, 2, chord_spans(CHORDS, v1), "long", 44)
    place_percussion(song, 3, v1, verse, "light")

    # Verse 2: harp arpeggios and a bouncing bass.
    place_melody(song, 0, v2, MELODY, BELL, 48)
    place_arpeggios(song, 1, chord_spans(CHORDS, v2), 30)
    place_bass(song, 2, chord_spans(CHORDS, v2), "bounce", 44)
    place_percussion(song, 3, v2, verse, "beats")

    # Verse 3: the harp sings a second voice with the bell; sleigh bells in eighths.
    place_melody(song, 0, v3, MELODY, BELL, 48)
    place_harmony(song, 1, v3, MELODY, CHORDS, 30)
    place_bass(song, 2, chord_spans(CHORDS, v3), "bounce", 44)
    place_percussion(song, 3, v3, verse, "eighths")
    return song


# --------------------------------------------------------------------------------------
# Writing the file.

def _period(sample, note):
    if sample in (SLEIGH, WOOD):
        return PERIODS[24]  # C-3: the rate those two were made at
    index = note - INSTRUMENT_BASE[sample] + 12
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


def _start_row(song):
    """A gentle stereo placement on the first row (8xx: the melody a little left, the
    accompaniment a little right), then speed and tempo on the second. A note on the first
    row keeps its sample's default volume, since its effect slot holds the panning."""
    for ch, pan in enumerate((0x68, 0x98, 0x80, 0x70)):
        cell = song.grid[0][ch]
        if cell is not None:
            song.grid[0][ch] = (cell[0], cell[1], 0, 0)
        song.effect(ch, 0, 0x8, pan)
    song.effect(0, 1, 0xF, SPEED)
    song.effect(1, 1, 0xF, TEMPO)


def build():
    samples = make_samples()
    song = arrange()
    _start_row(song)
    patterns = song.rows // ROWS_PER_PATTERN

    out = bytearray(b"Velmora: Deck Halls".ljust(20, b"\x00"))
    for i in range(31):
        if i < len(samples):
            name, data, volume, loop_start, loop_len = samples[i]
            repeat, replen = (loop_start // 2, loop_len // 2) if loop_len else (0, 1)
            out += name.encode("ascii").ljust(22, b"\x00")
            out += struct.pack(">HBBHH", len(data) // 2, 0, volume, repeat, replen)
        else:
            out += bytes(22) + struct.pack(">HBBHH", 0, 0, 0, 0, 1)
    out += bytes([patterns, 127])
    out += bytes(range(patterns)) + bytes(128 - patterns)
    out += b"M.K."
    for row in range(song.rows):
        for ch in range(4):
            out += _cell(song.grid[row][ch])
    for sample in samples:
        out += sample[1]
    seconds = song.rows * SPEED * 2.5 / TEMPO
    return bytes(out), seconds


def write(path):
    data, seconds = build()
    with open(path, "wb") as f:
        f.write(data)
    return seconds


if __name__ == "__main__":
    import sys
    print("%.1f s" % write(sys.argv[1] if len(sys.argv) > 1 else "game.mod"))
