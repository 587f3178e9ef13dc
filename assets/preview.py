#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks data/properties.xml against the pictures and draws mock-ups of the screens.

    python3 assets/preview.py [output folder]      (default: build-assets/preview)

The property file is read with the game's own rules (markups cut at ">", words split at
white space, one delimiter stripped from each side of a value), every element the game
looks up must be there, and each named picture must exist and be large enough for the
rectangles cut from it. Then the start screen, a level intro, play with gifts, a catch with
its bonus text, the pause message and the credits are composed from the real pictures, with
the game's texts set in DejaVu Sans Bold at the game's fixed positions, and rendered with
rsvg-convert. The mock-ups approximate the game's font; the layout is exact.
"""

import base64
import os
import subprocess
import sys
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)

import pngio  # noqa: E402

DATA = os.path.join(ROOT, "data")
SMALL, LARGE = 13.33, 53.33  # 10 and 40 points at 96 dpi, in pixels
ASCENT = 0.928               # of DejaVu Sans, per em


# --------------------------------------------------------------------------------------
# The property file, read the way the game reads it.

class Node:
    def __init__(self, name, parent):
        self.name, self.parent = name, parent
        self.name_attr = ""
        self.attrs = {}
        self.children = []

    def find(self, name, name_attr=""):
        for c in self.children:
            if c.name == name and c.name_attr == name_attr:
                return c
        return None

    def get(self, key, default=None):
        return self.attrs.get(key, default)


def read_properties(path):
    with open(path, "r", encoding="latin-1", newline=None) as f:
        text = f.read()
    container = Node("", None)
    current = container
    pos = 0
    while True:
        start = text.find("<", pos)
        if start < 0:
            break
        end = text.find(">", start + 1)
        if end < 0:
            break
        markup = text[start + 1:end]
        pos = end + 1
        if markup[:1] in ("?", "!"):
            continue
        if markup[:1] == "/":
            if current.parent is None:
                raise SystemExit("properties.xml: more end tags than start tags")
            current = current.parent
            continue
        words = markup.split()
        node = Node(words[0] if words else "", current)
        empty = False
        for word in words[1:]:
            if word.endswith("/"):
                empty = True
                word = word[:-1]
                if not word:
                    continue
            if "=" not in word:
                raise SystemExit("properties.xml: word without '=' in <%s>" % markup)
            key, rest = word.split("=", 1)
            if len(rest) < 2 or rest[0] != '"' or rest[-1] != '"':
                raise SystemExit("properties.xml: value of %s is not in double quotes: %s" % (key, word))
            value = rest[1:-1]
            if key == "Name":
                node.name_attr = value
            else:
                node.attrs[key] = value
        current.children.append(node)
        if not empty:
            current = node
    root = container.find("Properties")
    if root is None:
        raise SystemExit("properties.xml: no Properties root")
    return root


# --------------------------------------------------------------------------------------
# Checks of what the game relies on.

def image_size(name):
    path = os.path.join(DATA, "images", name)
    if not os.path.isfile(path):
        raise SystemExit("missing picture: %s" % path)
    img = pngio.read(path)
    return img.width, img.height


def num(node, key, default):
    value = node.get(key)
    return default if value is None else float(value)


def check_rect(what, node, factor_w=1, factor_h=1, button=False):
    fw, fh = image_size(node.get("ImageFName"))
    w = int(num(node, "Width", fw))
    h = int(num(node, "Height", fh // 2 if button else fh))
    sx, sy = int(num(node, "SourceX", 0)), int(num(node, "SourceY", 0))
    need_w, need_h = sx + w * factor_w, sy + h * factor_h * (2 if button else 1)
    if need_w > fw or need_h > fh:
        raise SystemExit("%s: needs %dx%d of %s, which is %dx%d" % (what, need_w, need_h, node.get("ImageFName"), fw, fh))
    return w, h


def need(node, name, name_attr=""):
    found = node.find(name, name_attr) if node else None
    if found is None:
        raise SystemExit("properties.xml: no <%s Name=%r> in <%s>" % (name, name_attr, node.name if node else "?"))
    return found


def check_picture(node):
    for i in range(1, 7):
        check_rect("%s part%d" % (node.name_attr, i), need(node, "GUIPicture", "part%d" % i))


def check_animation(what, node):
    fir, frames = int(num(node, "SourceFIR", 0)), int(num(node, "NumFrames", 0))
    if frames < 1:
        raise SystemExit("%s: no frames" % what)
    rows = -(-frames // max(1, fir)) if fir else frames
    check_rect(what, node, max(1, min(fir, frames)) if fir else 1, rows)


def check(root):
    start = need(root, "StartScreen")
    check_picture(need(start, "GUIBPicture", "StartScreen"))
    for b in ("More", "Start"):
        check_rect(b, need(start, "GUIButton", b), button=True)
    game = need(root, "Game")
    level = need(game, "Level")
    check_picture(need(level, "GUIBPicture", "Background"))
    check_animation("Rabbit", need(need(level, "Rabbit"), "DSprite", "Rabbit"))
    for k in range(1, 9):
        check_animation("gift%d" % k, need(level, "Gift", "gift%d" % k))
    check_rect("smile1", need(level, "Smile", "smile1"))
    for b in ("Pause", "Options"):
        check_rect(b, need(game, "GUIButton", b), button=True)
    for name in ("jump.ogg", "get.ogg", "button.ogg"):
        if not os.path.isfile(os.path.join(DATA, "sounds", name)):
            raise SystemExit("missing sound: data/sounds/%s" % name)
    if not os.path.isfile(os.path.join(DATA, "music", "game.mod")):
        raise SystemExit("missing music: data/music/game.mod")


# --------------------------------------------------------------------------------------
# Mock-ups.

def image_part(node, x, y, src_x=None, src_y=None, w=None, h=None, opacity=1.0):
    """An <svg> window onto a rectangle of the element's picture, placed at (x, y)."""
    fname = node.get("ImageFName")
    fw, fh = image_size(fname)
    w = w if w is not None else int(num(node, "Width", fw))
    h = h if h is not None else int(num(node, "Height", fh))
    sx = src_x if src_x is not None else int(num(node, "SourceX", 0))
    sy = src_y if src_y is not None else int(num(node, "SourceY", 0))
    with open(os.path.join(DATA, "images", fname), "rb") as f:
        href = "data:image/png;base64," + base64.b64encode(f.read()).decode("ascii")
    return ['<svg x="%d" y="%d" width="%d" height="%d" viewBox="%d %d %d %d" opacity="%.3f">'
            '<image xlink:href="%s" x="0" y="0" width="%d" height="%d"/></svg>'
            % (x, y, w, h, sx, sy, w, h, opacity, href, fw, fh)]


def picture(node):
    out = []
    for i in range(1, 7):
        part = node.find("GUIPicture", "part%d" % i)
        out += image_part(part, int(num(part, "DestX", 0)), int(num(part, "DestY", 0)))
    return out


def button(node, lit=0.0):
    fw, fh = image_size(node.get("ImageFName"))
    w, h = int(num(node, "Width", fw)), int(num(node, "Height", fh // 2))
    x, y = int(num(node, "DestX", 0)), int(num(node, "DestY", 0))
    out = image_part(node, x, y, w=w, h=h)
    if lit:
        out += image_part(node, x, y, src_y=int(num(node, "SourceY", 0)) + h, w=w, h=h, opacity=lit)
    return out


def frame(node, x, y, index, alpha=1.0):
    w, h = int(num(node, "Width", 64)), int(num(node, "Height", 64))
    fir = max(1, int(num(node, "SourceFIR", 1)))
    sx = int(num(node, "SourceX", 0)) + (index % fir) * w
    sy = int(num(node, "SourceY", 0)) + (index // fir) * h
    return image_part(node, x, y, src_x=sx, src_y=sy, w=w, h=h, opacity=alpha)


def text(s, x, y, colour, size=SMALL, anchor="start", opacity=1.0):
    """Game text with its top-left (or top-centre, top-right) at (x, y)."""
    lines = s.split("\n")
    out = []
    for i, line in enumerate(lines):
        out.append('<text x="%.1f" y="%.1f" font-family="DejaVu Sans" font-weight="bold" font-size="%.2f" '
                   'fill="#%06x" fill-opacity="%.3f" text-anchor="%s" xml:space="preserve">%s</text>'
                   % (x, y + size * ASCENT + i * size * 1.2, size, colour & 0xFFFFFF, opacity, anchor, escape(line)))
    return out


def hud(level, gifts, target, score):
    out = text("%.2d" % level, 323, 456, 0xEBF5FF)
    out += text("%.3d/%.3d" % (gifts, target), 400, 456, 0xEBF5FF)
    out += text("%.6d" % score, 529, 456, 0xEBF5FF)
    return out


def render(items, path):
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
           'width="640" height="480" viewBox="0 0 640 480"><rect width="640" height="480" fill="#000"/>%s</svg>'
           % "".join(items))
    src = path[:-4] + ".svg"
    with open(src, "w", encoding="utf-8") as f:
        f.write(svg)
    subprocess.run(["rsvg-convert", "-f", "png", "-o", path, src], check=True)
    print("  " + os.path.relpath(path))


def mockups(root, out):
    start = root.find("StartScreen")
    game = root.find("Game")
    level = game.find("Level")
    rabbit = level.find("Rabbit").find("DSprite", "Rabbit")
    gift = [level.find("Gift", "gift%d" % k) for k in range(1, 9)]
    smile = level.find("Smile", "smile1")
    pause, options = game.find("GUIButton", "Pause"), game.find("GUIButton", "Options")

    screen = picture(start.find("GUIBPicture", "StartScreen"))
    screen += button(start.find("GUIButton", "More")) + button(start.find("GUIButton", "Start"), lit=1.0)
    screen += text("06", 322, 207, 0xEBF5FF, size=LARGE, anchor="middle")
    screen += text("Tovik Gift", 10, 460, 0xE6E6F0) + text("v1.1", 630, 460, 0xE6E6F0, anchor="end")
    render(screen, os.path.join(out, "start.png"))

    scene = picture(level.find("GUIBPicture", "Background"))
    base = scene + frame(rabbit, 4 * 64, 384, 0)
    render(base + button(pause) + button(options) + hud(1, 0, 25, 0)
           + text("Level 1: catch 25 gifts", 320, 235, 0xEBF5FF, anchor="middle"),
           os.path.join(out, "intro.png"))

    falling = []
    for k, (lane, y, f) in enumerate([(1, 40, 0), (3, 150, 1), (6, 250, 2), (8, 90, 3), (5, 330, 1),
                                      (0, 200, 2), (2, 310, 3), (9, 20, 0)]):
        falling += frame(gift[k], lane * 64, y, f)
    play = scene + frame(rabbit, 4 * 64 + 24, 384, 3) + falling
    render(play + button(pause, lit=1.0) + button(options) + hud(2, 31, 50, 245),
           os.path.join(out, "play.png"))

    catch = scene + frame(rabbit, 5 * 64, 384, 0) + frame(gift[0], 5 * 64, 350, 2, alpha=0.6)
    catch += frame(gift[4], 2 * 64, 120, 1) + frame(gift[6], 7 * 64, 260, 3)
    for p in (0.15, 0.45, 0.8):
        sx, sy = 5 * 64 + 24, 350 + 24
        x = sx + int((424 - sx) * p * p)
        y = sy + int((456 - sy) * p * p)
        catch += image_part(smile, x, y, opacity=min(1.0, (55 + int(255 * (1 - p * p))) / 255.0))
    render(catch + button(pause) + button(options) + hud(3, 104, 150, 1130)
           + text("+20 (Good)", 554, 430, 0xEBF5FF, anchor="middle"),
           os.path.join(out, "catch.png"))

    long_bonus = "+70 (UNIMAGINABLY!!!!!!!!)"
    render(base + button(pause) + button(options) + hud(9, 655, 777, 48210)
           + text(long_bonus, 554, 430, 0xEBF5FF, anchor="middle")
           + text("Game paused", 272, 228, 0xFFFFFF) + text("Press 'P' to resume", 256, 242, 0xFFFFFF),
           os.path.join(out, "pause.png"))

    render(base + button(pause) + button(options) + hud(10, 777, 0, 65535)
           + text("Congratulations! You made rabbit happy!", 320, 228, 0xEBF5FF, anchor="middle")
           + text("Secret codeword: SNOWBELL", 320, 242, 0xEBF5FF, anchor="middle")
           + text("  Creators of Velmora: \n     Programming: \n     Graphics: \n  ", 8, 354, 0xCDE1FF)
           + text("    The Velmora team \n    The Velmora team \n  ", 120, 370, 0xFFFFFF),
           os.path.join(out, "credits.png"))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build-assets", "preview")
    os.makedirs(out, exist_ok=True)
    root = read_properties(os.path.join(DATA, "properties.xml"))
    check(root)
    print("properties.xml: every element and picture the game looks up is there")
    mockups(root, out)


if __name__ == "__main__":
    main()
