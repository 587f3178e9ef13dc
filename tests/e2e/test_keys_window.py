# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The keys a player chooses, the mute key and a quick Alt+Enter, in the real game's window on
Xvfb, typed with xdotool."""
import os
import time
import unittest

import e2e
from test_real_window import HAVE_X, TIMEOUT, RealWindowCase, matching_share

MARK = (612, 16)  # a pixel in the body of the mute mark's loudspeaker, top right


def pixel(shot, x, y):
    return tuple(shot[2][y][x][:3])


@unittest.skipUnless(HAVE_X, "needs Xvfb and xdotool")
class KeysWindowTest(RealWindowCase):
    def settings_path(self):
        return os.path.join(self.folder.file("config"), "velmora", "settings")

    def write_settings(self, text):
        os.makedirs(os.path.dirname(self.settings_path()), exist_ok=True)
        with open(self.settings_path(), "w") as f:
            f.write(text)

    def settings(self):
        with open(self.settings_path()) as f:
            return f.read()

    def wait_until(self, condition, what):
        deadline = time.monotonic() + TIMEOUT
        while not condition():
            self.assertLess(time.monotonic(), deadline, what)
            time.sleep(0.1)

    def quit(self, window):
        self.press(window, "Escape")
        status = self.game.wait(timeout=TIMEOUT)
        self.err.seek(0)
        said = self.err.read()
        self.assertEqual(status, 0, said)
        return said

    def test_m_mutes_with_a_mark_and_the_choice_is_kept(self):
        self.write_settings("# mine\nwindow = 640x480\n")
        start, _ = self.reference_frames()
        window = self.launch()
        self.wait_for(window, start, "start.png")
        self.assertEqual(pixel(self.screenshot(window, "unmuted.png"), *MARK), pixel(start, *MARK))
        self.press(window, "m")
        self.wait_until(lambda: "mute = yes" in self.settings(), "M mutes and says so in the settings file")
        time.sleep(0.3)
        self.assertEqual(pixel(self.screenshot(window, "muted.png"), *MARK), (255, 255, 255), "the mark shows")
        self.assertTrue(self.settings().startswith("# mine\nwindow = 640x480\n"), self.settings())
        self.quit(window)

        # The next start is muted from the first frame; M lifts it.
        window = self.launch()
        self.wait_for(window, start, "start-again.png")
        time.sleep(0.3)
        self.assertEqual(pixel(self.screenshot(window, "still-muted.png"), *MARK), (255, 255, 255))
        self.press(window, "m")
        self.wait_until(lambda: "mute = no" in self.settings(), "M unmutes")
        self.quit(window)
        self.assertEqual(len(self.folder.record_bytes()), 11, "the record keeps its format")

    def test_chosen_keys_replace_the_defaults_and_a_bad_name_is_said(self):
        home = self.folder.file("home")
        os.makedirs(os.path.join(home, "Pictures"))
        self.env.update(HOME=home, XDG_PICTURES_DIR=os.path.join(home, "Pictures"))
        self.write_settings("keys.mute = F9, n\nkeys.screenshot = F2\nkeys.pause = Lefft\n")
        start, play = self.reference_frames()
        window = self.launch()
        self.wait_for(window, start, "start.png")
        self.press(window, "m")
        self.press(window, "F12")
        time.sleep(0.5)
        self.assertNotIn("\nmute =", "\n" + self.settings(), "M and F12 are no longer the keys")
        self.assertEqual(os.listdir(os.path.join(home, "Pictures")), [])
        self.press(window, "F9")
        self.wait_until(lambda: "\nmute = yes" in self.settings(), "F9 mutes")
        self.press(window, "n")
        self.wait_until(lambda: "\nmute = no" in self.settings(), "so does the second key of the line")
        self.x("xdotool", "key", "F2")
        self.wait_until(lambda: os.listdir(os.path.join(home, "Pictures")), "F2 saves a screenshot")
        said = self.quit(window)
        self.assertIn(":3: keys.pause has \"Lefft\", which names no key, so it stays P, Space", said)
        self.assertEqual(said.count("Lefft"), 1, said)


    def test_a_quick_alt_enter_never_starts_play(self):
        start, play = self.reference_frames()
        window = self.launch()
        self.wait_for(window, start, "start.png")
        self.x("xdotool", "windowfocus", "--sync", window)
        # Each try switches the display; once play has begun it stays, so the sixth try is back
        # in the window, showing the start screen only if none of them started.
        for attempt in range(6):
            self.x("xdotool", "key", "alt+Return")
            time.sleep(1.0)
        shot = self.wait_for(window, start, "after.png")
        self.assertGreater(matching_share(shot, start), 0.6, "still the start screen")
        said = self.quit(window)
        self.assertEqual(self.folder.record_bytes()[0], 0, "no level was played: " + said)


if __name__ == "__main__":
    e2e.main()
