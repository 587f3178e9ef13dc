# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A small PNG reader and writer for 8-bit RGBA pictures, standard library only.

rsvg-convert gives us whole pictures; the generator cuts them into tiles and frame sheets
and writes them back without any metadata, so the files only change when the art does.
"""

import struct
import zlib

_SIGNATURE = b"\x89PNG\r\n\x1a\n"


class Image:
    """RGBA pixels, row-major, 4 bytes per pixel."""

    def __init__(self, width, height, pixels=None):
        self.width = width
        self.height = height
        self.pixels = bytearray(pixels) if pixels is not None else bytearray(width * height * 4)
        if len(self.pixels) != width * height * 4:
            raise ValueError("pixel buffer does not match %dx%d" % (width, height))

    def crop(self, x, y, w, h):
        if x < 0 or y < 0 or x + w > self.width or y + h > self.height:
            raise ValueError("crop %d,%d %dx%d outside %dx%d" % (x, y, w, h, self.width, self.height))
        out = bytearray()
        stride = self.width * 4
        for row in range(y, y + h):
            start = row * stride + x * 4
            out += self.pixels[start:start + w * 4]
        return Image(w, h, out)

    def paste_over(self, other, x, y):
        """Source-over blend of `other` onto this picture at (x, y); used for previews."""
        for row in range(other.height):
            ty = y + row
            if ty < 0 or ty >= self.height:
                continue
            for col in range(other.width):
                tx = x + col
                if tx < 0 or tx >= self.width:
                    continue
                s = (row * other.width + col) * 4
                d = (ty * self.width + tx) * 4
                a = other.pixels[s + 3]
                if a == 0:
                    continue
                inv = 255 - a
                for c in range(3):
                    self.pixels[d + c] = (other.pixels[s + c] * a + self.pixels[d + c] * inv + 127) // 255
                self.pixels[d + 3] = a + (self.pixels[d + 3] * inv + 127) // 255


def _chunks(data):
    pos = len(_SIGNATURE)
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        yield kind, data[pos + 8:pos + 8 + length]
        pos += 12 + length


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _unfilter(raw, width, height, bpp):
    stride = width * bpp
    out = bytearray(stride * height)
    prev = bytearray(stride)
    pos = 0
    for y in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                upleft = prev[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + _paeth(left, prev[i], upleft)) & 255
        elif kind != 0:
            raise ValueError("unknown PNG filter %d" % kind)
        out[y * stride:(y + 1) * stride] = line
        prev = line
    return out


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(_SIGNATURE):
        raise ValueError("%s is not a PNG file" % path)
    idat = bytearray()
    header = None
    for kind, body in _chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("%s: only 8-bit RGB/RGBA non-interlaced PNG is handled" % path)
    bpp = 4 if colour == 6 else 3
    pixels = _unfilter(zlib.decompress(bytes(idat)), width, height, bpp)
    if bpp == 3:
        rgba = bytearray()
        for i in range(0, len(pixels), 3):
            rgba += pixels[i:i + 3] + b"\xff"
        pixels = rgba
    return Image(width, height, pixels)


def _filter_rows(img):
    """Per row, the cheaper of no filter and the 'up' filter (sum of absolute values)."""
    stride = img.width * 4
    out = bytearray()
    prev = bytes(stride)
    for y in range(img.height):
        line = img.pixels[y * stride:(y + 1) * stride]
        up = bytes((line[i] - prev[i]) & 255 for i in range(stride))
        cost_none = sum(v if v < 128 else 256 - v for v in line)
        cost_up = sum(v if v < 128 else 256 - v for v in up)
        if cost_up < cost_none:
            out += b"\x02" + up
        else:
            out += b"\x00" + line
        prev = line
    return bytes(out)


def encode(img):
    """The PNG file's bytes."""
    def chunk(kind, body):
        crc = zlib.crc32(kind + body) & 0xFFFFFFFF
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", crc)

    header = struct.pack(">IIBBBBB", img.width, img.height, 8, 6, 0, 0, 0)
    body = zlib.compress(_filter_rows(img), 9)
    return _SIGNATURE + chunk(b"IHDR", header) + chunk(b"IDAT", body) + chunk(b"IEND", b"")


def write(img, path):
    with open(path, "wb") as f:
        f.write(encode(img))
