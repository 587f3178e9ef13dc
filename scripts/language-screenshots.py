#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The README's pictures of the game in other languages: the start screen, play, pause, the
Options box and the win with its codeword, played by velmora-script on a fixed seed and date.

    scripts/language-screenshots.py BUILD_DIR LANGUAGE...   (writes docs/screenshots/LL-*.png)

Reaching the win means playing up to level 10 (an autoplay steering toward the lowest gift),
a few minutes of the runner's time.
"""
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.argv = [sys.argv[0], os.path.abspath(sys.argv[1])] + sys.argv[2:]
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import e2e  # noqa: E402

OUT = os.path.join(ROOT, "docs", "screenshots")


def shoot(language):
    folder = e2e.GameFolder()
    os.environ.update(LC_ALL="", LC_MESSAGES="", LANG="C.UTF-8", LANGUAGE=language)
    game = e2e.LiveGame(folder, "--no-audio", "--seed", "7", "--date", "2026-12-18", "--dialog", "in-frame")
    def shot(name):
        game.send("shot " + os.path.join(OUT, "%s-%s.png" % (language, name)))
    game.send("frames 20")
    shot("start")
    game.send("key Enter down", "frames 1", "key Enter up")
    state = e2e.autoplay(game, 700)
    shot("play")
    game.send("key P down", "frames 1", "key P up", "frames 5")
    shot("pause")
    game.send("key P down", "frames 1", "key P up", "frames 40")
    x, y = e2e.button_centre(folder, "Game", "Options")
    game.send("mouse %d %d" % (x, y), "frames 3", "press", "frames 2", "release", "frames 10")
    shot("options")
    game.send("key Escape down", "frames 1", "key Escape up", "frames 10")
    while state["state"]["level"] < 10:
        state = e2e.autoplay(game, 400)
    game.send("frames 60")
    shot("win")
    game.send("close")
    game.finish(timeout=600)
    folder.remove()


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for language in sys.argv[2:]:
        shoot(language)
