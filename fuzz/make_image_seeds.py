#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the image fuzzer's larger seeds into fuzz/corpus/image/: real PNG, BMP and JPEG files
of several sizes, painted here (gradients, noise and hard edges, so the encoders' filters and
tables all have work), up to 64 KiB each. JPEG goes through ImageMagick's convert."""
import os
import random
import struct
import subprocess
import sys
import tempfile
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "image")


def picture(width, height, seed):
    """Rows of (r, g, b, a): a gradient, a disc of noise, a few hard stripes."""
    rng = random.Random(seed)
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            r, g, b = x * 255 // max(1, width - 1), y * 255 // max(1, height - 1), (x ^ y) & 0xFF
            if (x - width / 2) ** 2 + (y - height / 2) ** 2 < (min(width, height) / 3) ** 2:
                r, g, b = rng.randrange(256), rng.randrange(256), rng.randrange(256)
            if x % 17 < 2:
                r = g = b = 0
            row.append((r, g, b, 255 if (x + y) % 11 else 96))
        rows.append(row)
    return rows


def png(rows, alpha):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    width, height = len(rows[0]), len(rows)
    channels = 4 if alpha else 3
    raw = bytearray()
    for y, row in enumerate(rows):
        raw.append(y % 5)  # every filter type, in turn (unfiltered bytes under any tag are valid data)
        for pixel in row:
            raw += bytes(pixel[:channels])
    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


def bmp(rows, bits, top_down=False):
    width, height = len(rows[0]), len(rows)
    stride = (width * bits // 8 + 3) & ~3
    data = bytearray()
    order = rows if top_down else list(reversed(rows))
    for row in order:
        line = bytearray()
        for r, g, b, a in row:
            line += bytes((b, g, r, a) if bits == 32 else (b, g, r))
        data += line + bytes(stride - len(line))
    info = struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1, bits, 0, len(data),
                       2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(info) + len(data), 0, 0, 14 + len(info)) + info + data


def jpeg(rows, name, *options):
    with tempfile.TemporaryDirectory() as scratch:
        source = os.path.join(scratch, "source.png")
        with open(source, "wb") as f:
            f.write(png(rows, False))
        target = os.path.join(OUT, name)
        subprocess.run(["convert", source, *options, target], check=True)
        return os.path.getsize(target)


def main():
    os.makedirs(OUT, exist_ok=True)
    made = {
        "rgba_40x30.png": png(picture(40, 30, 1), True),
        "rgb_120x90.png": png(picture(120, 90, 2), False),
        "rgba_160x100.png": png(picture(160, 100, 3), True),
        "rgb24_64x48.bmp": bmp(picture(64, 48, 4), 24),
        "argb32_100x80_top_down.bmp": bmp(picture(100, 80, 5), 32, top_down=True),
        "rgb24_150x100.bmp": bmp(picture(150, 100, 6), 24),
    }
    for name, data in made.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
    sizes = {name: len(data) for name, data in made.items()}
    sizes["q90_48x48.jpg"] = jpeg(picture(48, 48, 7), "q90_48x48.jpg", "-quality", "90")
    sizes["q75_200x150_progressive.jpg"] = jpeg(picture(200, 150, 8), "q75_200x150_progressive.jpg",
                                                "-quality", "75", "-interlace", "JPEG")
    sizes["q95_240x160_subsampled.jpg"] = jpeg(picture(240, 160, 9), "q95_240x160_subsampled.jpg",
                                               "-quality", "95", "-sampling-factor", "2x2")
    for name, size in sorted(sizes.items()):
        if size > 64 * 1024:
            sys.exit("%s is %d bytes, over the fuzzer's 64 KiB" % (name, size))
        print("%7d %s" % (size, name))


if __name__ == "__main__":
    main()
