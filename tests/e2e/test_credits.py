# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The credits over the shipped play screen: each name stands clear of its label and both read
against the panel behind them at 4.5:1 or more (WCAG AA for small text), drawn by the scripted
runner at 1x and by the real game full screen at the fractional factor 1.6 (1366 x 768)."""
import os
import subprocess
import time
import unittest

import e2e
from test_real_window import HAVE_X, TIMEOUT, RealWindowCase

LINES = ((370, 386), (386, 402))  # the frame rows of "Programming:" and "Graphics:" with their names
PANEL_TOP_BAND = (349, 353)       # rows of the panel above the first line, where no letter reaches
HEADING = (0xCD, 0xE1, 0xFF)
NAMES = (0xFF, 0xFF, 0xFF)


def linear(channel):
    c = channel / 255
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def luminance(rgb):
    r, g, b = (linear(c) for c in rgb[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def is_heading(p):  # the heading's blue-white, or its anti-aliased edge over the dark panel
    return p[2] > 90 and p[2] - p[0] > 0.12 * p[2]


def is_name(p):
    return p[2] > 90 and abs(p[2] - p[0]) <= 0.06 * p[2] and abs(p[1] - p[0]) <= 0.06 * p[2]


class CreditsChecks:
    def check(self, rows, left, top, scale):
        def frame_rows(first, last):
            return range(top + int(first * scale), top + int(last * scale))

        for first, last in LINES:
            band = [rows[y] for y in frame_rows(first, last)]
            span = range(left, left + int(320 * scale))
            name_start = min((x for row in band for x in span if is_name(row[x])), default=10 ** 6)
            label_end = max((x for row in band for x in span if x < name_start and is_heading(row[x])), default=-1)
            self.assertGreater(label_end, 0, "a label on rows %d-%d" % (first, last))
            self.assertLess(name_start, 10 ** 6, "a name on rows %d-%d" % (first, last))
            gap = name_start - label_end - 1
            self.assertGreaterEqual(gap, 4, "the name stands clear of its label at %sx: %d pixels" % (scale, gap))

        brightest = max((rows[y][x] for y in frame_rows(*PANEL_TOP_BAND)
                         for x in range(left + int(4 * scale), left + int(250 * scale))), key=luminance)
        for colour in (HEADING, NAMES):
            self.assertGreaterEqual(contrast(colour, brightest), 4.5,
                                    "%s over the panel's %s at %sx" % (colour, brightest[:3], scale))


class CreditsTest(CreditsChecks, e2e.GameTestCase):
    def test_at_one_to_one_over_the_rabbit(self):
        # The rabbit, white as snow, stands under the credits in lane 0.
        run = e2e.run_script(self.folder, "frames 10\nkey Enter down\nframes 2\nkey Enter up\nmouse 0 300\n"
                                          "frames 240\nkey C down\nkey R down\nframes 2\nshot credits.png\nclose\n",
                             "--seed", "3")
        self.assertEqual(run.returncode, 0, run.stderr)
        width, height, rows = e2e.read_png(self.folder.file("credits.png"))
        self.assertEqual((width, height), (640, 480))
        self.check(rows, 0, 0, 1)


@unittest.skipUnless(HAVE_X, "needs Xvfb and xdotool")
class CreditsFullScreenTest(CreditsChecks, RealWindowCase):
    SCREEN = "1366x768x24"

    def test_at_the_fractional_factor_of_a_laptop_screen(self):
        out = open(self.folder.file("game.out"), "w")
        err = open(self.folder.file("game.err"), "w+")
        self.addCleanup(out.close)
        self.addCleanup(err.close)
        self.game = subprocess.Popen([os.path.join(e2e.BUILD_DIR, "velmora"), "--fullscreen"], cwd=self.folder.path,
                                     env=self.env, stdout=out, stderr=err, stdin=subprocess.DEVNULL)
        window = self.x("xdotool", "search", "--sync", "--onlyvisible", "--name", "^Velmora$").split()[0]
        time.sleep(2.0)
        self.press(window, "Return")
        time.sleep(2.0)
        self.x("xdotool", "keydown", "c", "keydown", "r")
        time.sleep(0.5)
        path = self.folder.file("credits-1.6.png")
        self.x("import", "-window", "root", "png24:" + path)
        self.x("xdotool", "keyup", "c", "keyup", "r")
        width, height, rows = e2e.read_png(path)
        self.assertEqual((width, height), (1366, 768))
        self.check(rows, (1366 - 1024) // 2, 0, 1.6)  # 640 x 480 at 1.6 fills the height
        self.press(window, "Escape")
        self.assertEqual(self.game.wait(timeout=TIMEOUT), 0)


if __name__ == "__main__":
    e2e.main()
