#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The game in other languages: every text of every screen inside the frame and clear of the
others, in a pseudo-language whose texts are accented and a third longer (its pictures made
from the art as `make assets` makes a language's), and in German and Russian; the pictures and
the page "More" opens come from the language's folder where it has them."""
import json
import os
import sys
import tempfile
import unittest

import e2e

sys.path.insert(0, os.path.join(e2e.SOURCE_DIR, "assets"))
import generate  # noqa: E402

PSEUDO = "en@pseudo"
# Through the screens a player meets: the start screen, the level's intro, play with its bonus
# texts, pause over the intro, the credits, the help overlay.
SCRIPT = """frames 20
texts start.json
shot start.png
key Enter down
frames 1
key Enter up
frames 10
texts intro.json
key P down
frames 1
key P up
frames 5
texts pause.json
key P down
frames 1
key P up
frames 200
""" + "".join("mouse %d 400\nframes 40\ntexts play%d.json\n" % (64 * (i % 10) + 32, i) for i in range(30)) + """key C down
key R down
frames 2
texts credits.json
key C up
key R up
frames 2
key F1 down
frames 1
key F1 up
frames 3
texts help.json
close
"""
SCENES = ["start", "intro", "pause", "credits", "help"] + ["play%d" % i for i in range(30)]
# Two lines printed one under the other by the game stand 14 pixels apart in fonts whose lines
# are a little taller: that much is no overlap.
LINE_OVERLAP = 3


def boxes(path):
    with open(path) as f:
        texts = json.load(f)
    for t in texts:  # the runner writes a text's bytes, each as a character
        t["text"] = t["text"].encode("latin-1").decode("utf-8")
    # Each text is printed twice, its dark shadow one pixel right and down first.
    shadows = {(t["text"], t["x"] + 1, t["y"] + 1) for t in texts}
    return [t for t in texts if (t["text"], t["x"], t["y"]) not in shadows]


def problems_of(texts):
    found = []
    for t in texts:
        if t["x"] < 0 or t["y"] < 0 or t["x"] + t["width"] > 640 or t["y"] + t["height"] > 480:
            found.append("%r leaves the frame at %d,%d (%dx%d)" % (t["text"], t["x"], t["y"], t["width"], t["height"]))
    for i, a in enumerate(texts):
        for b in texts[i + 1:]:
            across = min(a["x"] + a["width"], b["x"] + b["width"]) - max(a["x"], b["x"])
            down = min(a["y"] + a["height"], b["y"] + b["height"]) - max(a["y"], b["y"])
            if across > 0 and down > LINE_OVERLAP:
                found.append("%r and %r overlap" % (a["text"], b["text"]))
    return found


class LanguagesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = e2e.GameFolder()
        with tempfile.TemporaryDirectory(prefix="velmora-pseudo-") as scratch:
            generate.language_pictures(os.path.join(e2e.BUILD_DIR, "po", PSEUDO + ".po"),
                                       cls.folder.file("data", "lang", PSEUDO, "images"), scratch)

    @classmethod
    def tearDownClass(cls):
        cls.folder.remove()

    def play(self, language):
        env = e2e.language_env(language)
        run = e2e.run_script(self.folder, SCRIPT, "--no-audio", "--seed", "7", "--date", "2026-12-18", env=env)
        self.assertEqual(run.returncode, 0, run.stderr)
        return {scene: boxes(self.folder.file(scene + ".json")) for scene in SCENES}

    def test_every_text_stays_in_the_frame_and_clear_of_the_others(self):
        for language in (PSEUDO, "de", "ru", "C"):
            with self.subTest(language):
                scenes = self.play(language)
                for scene, texts in scenes.items():
                    self.assertEqual(problems_of(texts), [], "%s, %s" % (language, scene))
                self.assertTrue(any(len(texts) > 3 for texts in scenes.values()), "texts were recorded")

    def test_the_checks_find_a_text_out_of_the_frame_and_two_that_overlap(self):
        line = {"text": "a", "x": 10, "y": 10, "width": 50, "height": 16}
        self.assertEqual(problems_of([line, dict(line, text="b", y=24)]), [])  # 14 apart: no overlap
        self.assertEqual(len(problems_of([line, dict(line, text="b", x=40, y=18)])), 1)
        self.assertEqual(len(problems_of([dict(line, x=600)])), 1)

    def test_the_languages_texts_and_pictures_are_shown(self):
        scenes = self.play(PSEUDO)
        # The plural label of the day count, and the level's intro.
        self.assertIn("ďåýš łéfţ~~~", [t["text"] for t in scenes["start"]])
        self.assertIn("Łévéł 1: çåţçh 25 ĝîfţš~~~~~~~~", [t["text"] for t in scenes["intro"]])
        # The start screen's picture comes from the language's folder: its words differ.
        english = e2e.read_png(self.play_shot("C"))
        pseudo = e2e.read_png(self.play_shot(PSEUDO))
        self.assertNotEqual(english[2][146], pseudo[2][146])

    def test_more_opens_the_page_in_the_players_language_where_there_is_one(self):
        x, y = e2e.button_centre(self.folder, "StartScreen", "More")
        script = "mouse %d %d\nframes 3\npress\nframes 3\nrelease\nframes 3\n" % (x, y)
        for language, page in (("de", ["lang", "de", "about.html"]), ("uk", ["lang", "uk", "about.html"]),
                               (PSEUDO, ["about.html"]), ("C", ["about.html"])):
            with self.subTest(language):
                env = e2e.language_env(language)
                run = e2e.run_script(self.folder, script, "--no-audio", env=env)
                url = e2e.more_url_setting() or e2e.file_url(self.folder.file("data", *page))
                self.assertIn("open-url: " + url, run.lines, run.stdout + run.stderr)

    def play_shot(self, language):
        self.play(language)
        path = self.folder.file("start-%s.png" % language)
        os.replace(self.folder.file("start.png"), path)
        return path


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
