#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Rebuilds everything generated under data/ from the sources in assets/.

    python3 assets/generate.py            (what `make assets` runs)

Pictures: each SVG in assets/art is rendered by rsvg-convert, then cut into the tiles and
frame sheets the game loads; the icon is also rendered at the desktop's icon sizes into
packaging/icons. Sounds: synthesized by synth_sounds.py and encoded by oggenc.
Music: written by compose_mod.py. Pictures with words are rendered again for each language
of po/LINGUAS with the words of its catalogue (translate_art.py), into data/lang/LL/images/,
those alone that differ from the English ones. Same tool versions give byte-identical files: no random
seeds from the clock, no timestamps, a fixed Ogg serial number, and PNGs written by our own
encoder without metadata.
"""

import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)

import compose_mod  # noqa: E402
import pngio  # noqa: E402
import svgflat  # noqa: E402
import synth_sounds  # noqa: E402
import translate_art  # noqa: E402

ART = os.path.join(HERE, "art")
IMAGES = os.path.join(ROOT, "data", "images")
SOUNDS = os.path.join(ROOT, "data", "sounds")
MUSIC = os.path.join(ROOT, "data", "music")
ICONS = os.path.join(ROOT, "packaging", "icons")
LANG = os.path.join(ROOT, "data", "lang")
PO = os.path.join(ROOT, "po")
ICON_SIZES = [16, 24, 32, 48, 64, 128, 256, 512]

# The six parts of a 640x480 screen picture: a 3x2 grid whose columns are 256, 256 and 128
# wide and whose rows are 256 and 224 high, part1 top left to part6 bottom right.
SCREEN_PARTS = [(x, y, w, h) for (y, h) in ((0, 256), (256, 224))
                for (x, w) in ((0, 256), (256, 256), (512, 128))]

BUTTONS = ["more", "start", "pause", "options"]  # left to right in buttons.svg, 128x64 each


def need(tool):
    if shutil.which(tool) is None:
        sys.exit("generate.py: '%s' is missing (run: bash scripts/setup.sh)" % tool)


def render(svg_name, scratch, size=None, text=None):
    """rsvg-convert of one art file (cross-file references inlined, or `text` in its place) into
    a decoded picture, at its own size or scaled to a square of `size` pixels."""
    flat = os.path.join(scratch, svg_name)
    with open(flat, "w", encoding="utf-8") as f:
        f.write(text if text is not None else svgflat.flatten(os.path.join(ART, svg_name)))
    png = flat[:-4] + ".png"
    scale = ["-w", str(size), "-h", str(size)] if size else []
    subprocess.run(["rsvg-convert", "-f", "png", *scale, "-o", png, flat], check=True)
    return pngio.read(png)


def save(img, *parts):
    path = os.path.join(*parts)
    pngio.write(img, path)
    print("  %s  %dx%d" % (os.path.relpath(path, ROOT) if path.startswith(ROOT) else path, img.width, img.height))


def screen_tiles(screen, stem):
    return {"%s_tile%d.png" % (stem, i): screen.crop(x, y, w, h)
            for i, (x, y, w, h) in enumerate(SCREEN_PARTS, start=1)}


def button_pictures(buttons):
    return {"button_%s.png" % name: buttons.crop(128 * i, 0, 128, 64) for i, name in enumerate(BUTTONS)}


# The pictures that carry words, by the art they come from.
WORDED = {"play.svg": lambda img: screen_tiles(img, "play"), "start.svg": lambda img: screen_tiles(img, "start"),
          "buttons.svg": button_pictures}


def make_images(scratch):
    print("images:")
    for svg_name, stem in (("play.svg", "play"), ("start.svg", "start")):
        for name, tile in screen_tiles(render(svg_name, scratch), stem).items():
            save(tile, IMAGES, name)

    save(render("rabbit.svg", scratch), IMAGES, "rabbit.png")

    gifts = render("gifts.svg", scratch)
    for k in range(8):
        save(gifts.crop(0, 64 * k, 256, 64), IMAGES, "gift%d.png" % (k + 1))

    save(render("smile.svg", scratch), IMAGES, "smile.png")

    for name, picture in button_pictures(render("buttons.svg", scratch)).items():
        save(picture, IMAGES, name)

    save(render("velmora.svg", scratch), IMAGES, "velmora.png")
    # The desktop icon also goes out as one self-contained SVG.
    with open(os.path.join(IMAGES, "velmora.svg"), "w", encoding="utf-8") as f:
        f.write(svgflat.flatten(os.path.join(ART, "velmora.svg")) + "\n")
    print("  data/images/velmora.svg")


def language_pictures(po_path, folder, scratch, measure=None):
    """One language's pictures with words into `folder`, those alone that differ from the
    English ones in data/images/."""
    measure = measure or translate_art.TextMeasure(scratch)
    translations = translate_art.catalogue(po_path, scratch)
    for svg_name, cut in WORDED.items():
        text = translate_art.translate(svgflat.flatten(os.path.join(ART, svg_name)), svg_name, translations, measure)
        if text is None:
            continue
        for name, picture in cut(render(svg_name, scratch, text=text)).items():
            with open(os.path.join(IMAGES, name), "rb") as f:
                english = f.read()
            if pngio.encode(picture) != english:
                os.makedirs(folder, exist_ok=True)
                save(picture, folder, name)


def make_language_images(scratch):
    print("pictures in other languages:")
    measure = translate_art.TextMeasure(scratch)
    for language in translate_art.languages(PO):
        # Only the pictures are made here: a language's folder also holds its page.
        images = os.path.join(LANG, language, "images")
        if os.path.isdir(images):
            shutil.rmtree(images)
        language_pictures(os.path.join(PO, language + ".po"), images, scratch, measure)


def make_icons(scratch):
    """The desktop's icon theme: the icon at each size a desktop asks for."""
    print("icons:")
    for size in ICON_SIZES:
        folder = os.path.join(ICONS, "%dx%d" % (size, size))
        os.makedirs(folder, exist_ok=True)
        save(render("velmora.svg", scratch, size), folder, "velmora.png")


def make_sounds(scratch):
    print("sounds:")
    for name, rate, samples in synth_sounds.all_sounds():
        wav = os.path.join(scratch, name + ".wav")
        synth_sounds.write_wav(wav, rate, samples)
        out = os.path.join(SOUNDS, name + ".ogg")
        # -s 1: a fixed stream serial number, so the file is the same on every run.
        subprocess.run(["oggenc", "-Q", "-s", "1", "-q", "5", "-o", out, wav], check=True)
        print("  %s  %d Hz, %.3f s" % (os.path.relpath(out, ROOT), rate, len(samples) / rate))


def make_music():
    print("music:")
    out = os.path.join(MUSIC, "game.mod")
    seconds = compose_mod.write(out)
    print("  %s  %.1f s before it loops" % (os.path.relpath(out, ROOT), seconds))


def main():
    for tool in ("rsvg-convert", "oggenc", "msgfmt"):
        need(tool)
    for folder in (IMAGES, SOUNDS, MUSIC):
        os.makedirs(folder, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="velmora-assets-") as scratch:
        make_images(scratch)
        make_language_images(scratch)
        make_icons(scratch)
        make_sounds(scratch)
    make_music()


if __name__ == "__main__":
    main()
