# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The words of the art in another language: each text element of an SVG whose words the
catalogue translates gets the translation, made smaller where it would not fit the space its
English words have. The start screen's "days left" goes, for the game writes it in the form
the day count takes.
"""

import gettext
import os
import subprocess
import xml.etree.ElementTree as ET

import pngio

SVG = "http://www.w3.org/2000/svg"
TEXT = "{%s}text" % SVG
LEFT_TO_THE_GAME = {"days-left"}
UNTOUCHED = {"title", "title-glow"}

# The widest each text may be, in pixels, by the words it has in English: what stands beside
# it on screen (the play bar's number boxes and buttons, the pause icon, the plaque's edges).
ROOM = {
    "buttons.svg": {"More": 108, "Start": 108, "Options": 108, "Pause": 60},
    "play.svg": {"Level": 42, "Gifts": 41, "Score": 50},
    "start.svg": {"Catch the gifts for the New Year!": 600, "Until the New Year": 166},
}
FONT_KEYS = ("font-family", "font-weight", "font-style", "font-size", "letter-spacing")


def catalogue(po_path, scratch):
    """The translations of one .po file, through msgfmt and Python's own gettext reader."""
    mo = os.path.join(scratch, os.path.basename(po_path)[:-3] + ".mo")
    subprocess.run(["msgfmt", "--check", "-o", mo, po_path], check=True)
    with open(mo, "rb") as f:
        return gettext.GNUTranslations(f)


def languages(po_folder):
    with open(os.path.join(po_folder, "LINGUAS"), encoding="utf-8") as f:
        return [w for line in f if not line.startswith("#") for w in line.split()]


class TextMeasure:
    """How wide rsvg-convert draws a text: rendered alone, the columns its ink reaches."""

    def __init__(self, scratch):
        self.scratch = scratch
        self.known = {}

    def width(self, font, words):
        key = (tuple(sorted(font.items())), words)
        if key not in self.known:
            attrs = " ".join('%s="%s"' % item for item in sorted(font.items()))
            svg = ('<svg xmlns="%s" width="1200" height="120"><text x="20" y="80" %s>%s</text></svg>'
                   % (SVG, attrs, escape(words)))
            path = os.path.join(self.scratch, "measure")
            with open(path + ".svg", "w", encoding="utf-8") as f:
                f.write(svg)
            subprocess.run(["rsvg-convert", "-f", "png", "-o", path + ".png", path + ".svg"], check=True)
            img = pngio.read(path + ".png")
            columns = [x for x in range(img.width)
                       if any(img.pixels[(y * img.width + x) * 4 + 3] for y in range(img.height))]
            self.known[key] = (columns[-1] - columns[0] + 1) if columns else 0
        return self.known[key]


def escape(words):
    return words.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def font_of(element, parents):
    """The font attributes in force on a text element: its own over its groups'."""
    font = {}
    for node in parents + [element]:
        for key in FONT_KEYS:
            if key in node.attrib:
                font[key] = node.attrib[key]
    return font


def translate(svg_text, svg_name, translations, measure):
    """The SVG text with its words translated and fitted; None when nothing changes."""
    root = ET.fromstring(svg_text)
    changed = False
    room = ROOM.get(svg_name, {})

    def visit(node, parents):
        nonlocal changed
        for child in list(node):
            if child.tag == TEXT and child.get("id") in LEFT_TO_THE_GAME:
                node.remove(child)
                changed = True
                continue
            if child.tag == TEXT and child.get("id") not in UNTOUCHED and child.text and child.text.strip():
                english = child.text
                words = translations.gettext(english)
                if words != english:
                    child.text = words
                    changed = True
                    font = font_of(child, parents)
                    limit = room.get(english)
                    wide = measure.width(font, words)
                    if limit and wide > limit:
                        scale = limit / wide
                        size = float(font["font-size"]) * scale
                        child.set("font-size", "%.2f" % (int(size * 100) / 100))
                        if "letter-spacing" in font:
                            child.set("letter-spacing", "%.2f" % (float(font["letter-spacing"]) * scale))
            visit(child, parents + [child])

    visit(root, [root])
    return ET.tostring(root, encoding="unicode") if changed else None
