# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The game from the keyboard alone, in its real window under openbox: start, steer, pause,
Options, a volume changed and applied, Esc; then, from a new start, More. No mouse anywhere."""
import os
import subprocess
import time
import unittest

import desktops
import e2e
from test_real_window import HAVE_X, TIMEOUT, matching_share


def rabbit_lane(shot):
    """The lane of the rabbit: the only pure white at the field's bottom is its fur."""
    _, _, rows = shot
    counts = [0] * 10
    for y in range(380, 445):
        for x, p in enumerate(rows[y]):
            if min(p[:3]) >= 240:
                counts[x // 64] += 1
    return counts.index(max(counts)) if max(counts) > 100 else None


@unittest.skipUnless(HAVE_X, "needs Xvfb and xdotool")
class KeyboardRouteTest(unittest.TestCase):
    def setUp(self):
        self.folder = e2e.GameFolder()
        self.addCleanup(self.folder.remove)
        try:
            self.desktop = desktops.Desktop("openbox", self.folder)
        except desktops.Unavailable as why:
            self.skipTest(str(why))
        self.addCleanup(self.desktop.close)
        # A stand-in for the desktop's opener, which notes the address "More" asks for.
        tools = self.folder.file("tools")
        os.makedirs(tools)
        self.opened = self.folder.file("opened")
        with open(os.path.join(tools, "xdg-open"), "w") as f:
            f.write("#!/bin/sh\necho \"$1\" >> %s\n" % self.opened)
        os.chmod(os.path.join(tools, "xdg-open"), 0o755)
        self.env = dict(self.desktop.game_env, PATH=tools + os.pathsep + os.environ["PATH"])

    def shot(self, window, name):
        path = self.folder.file(name)
        subprocess.run(["import", "-window", window, "png24:" + path], env=self.desktop.x_env, check=True,
                       timeout=TIMEOUT, capture_output=True)
        return e2e.read_png(path)

    def window_named(self, name):
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", name],
                               env=self.desktop.x_env, capture_output=True, text=True, timeout=TIMEOUT).stdout.split()
        self.assertEqual(len(found), 1, "one window named " + name)
        return found[0]

    def wait_for(self, window, frame, name, share=0.6):
        deadline = time.monotonic() + TIMEOUT
        while True:
            shot = self.shot(window, name)
            if matching_share(shot, frame) > share or time.monotonic() > deadline:
                return shot
            time.sleep(0.25)

    def test_start_steer_pause_options_apply_and_more_from_the_keyboard(self):
        reference = e2e.GameFolder()
        try:
            run = e2e.run_script(reference, "frames 30\nshot start.png\nkey Enter down\nframes 12\nkey Enter up\n"
                                            "frames 48\nshot play.png\nclose\n")
            self.assertEqual(run.returncode, 0, run.stderr)
            start, play = e2e.read_png(reference.file("start.png")), e2e.read_png(reference.file("play.png"))
        finally:
            reference.remove()
        err = open(self.folder.file("game.err"), "w+")
        self.addCleanup(err.close)
        game = subprocess.Popen([os.path.join(e2e.BUILD_DIR, "velmora")], cwd=self.folder.path, env=self.env,
                                stdout=subprocess.DEVNULL, stderr=err, stdin=subprocess.DEVNULL)
        self.addCleanup(desktops.stop, game)
        window = self.window_named("^Velmora$")
        self.desktop.xdotool("windowactivate", "--sync", window)
        self.assertGreater(matching_share(self.wait_for(window, start, "start.png"), start), 0.6)

        self.desktop.key("Return")
        self.assertGreater(matching_share(self.wait_for(window, play, "play.png", 0.5), play), 0.5, "play began")
        time.sleep(2.0)  # no pointer over the field: the rabbit goes to the first lane
        before = rabbit_lane(self.shot(window, "before.png"))
        self.desktop.key("Right", held=1.5)
        self.desktop.key("p")
        time.sleep(0.5)
        after = rabbit_lane(self.shot(window, "paused.png"))
        self.assertIsNotNone(before)
        self.assertIsNotNone(after)
        self.assertGreater(after, before, "Right steered the rabbit from lane %s" % before)
        time.sleep(1.0)
        self.assertEqual(rabbit_lane(self.shot(window, "still.png")), after, "paused, the rabbit stands")

        self.desktop.key("o")
        dialog = self.window_named("^Options$")
        self.desktop.xdotool("windowactivate", "--sync", dialog)
        shown = self.shot(dialog, "options.png")
        self.desktop.key("Tab")      # from Apply to the music volume
        self.desktop.key("End")      # loudest
        time.sleep(0.3)
        changed = self.shot(dialog, "options-changed.png")
        self.assertNotEqual(shown[2], changed[2], "the slider moved")
        self.desktop.key("Return")   # Apply, the box's default button
        desktops.wait_until(lambda: not subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^Options$"], env=self.desktop.x_env,
            capture_output=True, text=True, timeout=TIMEOUT).stdout.strip(), "the box closed")

        # Play goes on after the box; Esc ends it and writes the record with the volume applied.
        self.desktop.xdotool("windowactivate", "--sync", window)
        self.desktop.key("Escape")
        self.assertEqual(game.wait(timeout=TIMEOUT), 0)
        self.assertEqual(self.folder.record_bytes()[5], 4, "the music volume at its loudest step")

        # "More" stands on the start screen alone: a new start, Tab twice and Space.
        game = subprocess.Popen([os.path.join(e2e.BUILD_DIR, "velmora")], cwd=self.folder.path, env=self.env,
                                stdout=subprocess.DEVNULL, stderr=err, stdin=subprocess.DEVNULL)
        self.addCleanup(desktops.stop, game)
        window = self.window_named("^Velmora$")
        self.desktop.xdotool("windowactivate", "--sync", window)
        unfocused = self.wait_for(window, start, "start-again.png")
        self.desktop.key("Tab")
        self.desktop.key("Tab")
        time.sleep(0.3)
        self.assertLess(matching_share(self.shot(window, "more-focused.png"), unfocused), 1.0, "a focus shows")
        self.desktop.key("space")
        self.assertEqual(game.wait(timeout=TIMEOUT), 0)
        with open(self.opened) as f:
            self.assertEqual(f.read().split(), [e2e.more_url_setting() or e2e.file_url(self.folder.file("data", "about.html"))])

if __name__ == "__main__":
    e2e.main()
