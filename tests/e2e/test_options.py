# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Options dialog through velmora-script, in its own window and drawn inside the game's
frame: opened from full screen and cancelled, and applied with new volumes and the full-screen
box cleared."""
import struct

import e2e

# Best results 4 / 300 / 1234, music step 2, sound step 3, full screen.
FULL_SCREEN_RECORD = struct.pack("<BHHBBI", 4, 300, 1234, 2, 3, 0)


def tap(key):
    """A key pressed and let go; inside the modal dialog each is an event of its own."""
    return ["key %s down" % key, "key %s up" % key]


# The game reads the keyboard as a snapshot once a frame, so a key it must see is held for one
# (the first turn of the loop has no elapsed time and runs no frame).
START = ["frames 1", "key Enter down", "frames 1", "key Enter up"]

# The two ways of showing the dialog, as velmora-script is told them.
WAYS = {"own window": (), "in frame": ("--dialog", "in-frame")}


class OptionsTest(e2e.GameTestCase):
    def open_options_script(self, dialog_keys):
        x, y = e2e.button_centre(self.folder, "Game", "Options")
        return "\n".join(
            ["frames 2", "state start.json"] + START + ["frames 10", "mouse %d %d" % (x, y), "frames 3",
             "press", "frames 1"] + dialog_keys + ["release", "frames 3", "state after.json", "close"]) + "\n"

    def test_cancel_from_full_screen_returns_to_full_screen(self):
        for way, options in WAYS.items():
            with self.subTest(way):
                self.folder.write_record(FULL_SCREEN_RECORD)
                run = self.run_script(self.open_options_script(tap("Right") + tap("Escape")), *options)
                self.assertFalse(run.state("start.json")["framework"]["windowed"], "the record asks for full screen")
                after = run.state("after.json")
                self.assertFalse(after["framework"]["windowed"])
                self.assertEqual(after["state"]["paused"], 0, "the game runs again after the dialog")
                self.assertEqual(after["record"]["musicVolume"], 2)
                self.assertEqual(after["record"]["windowed"], 0)
                self.assertEqual(self.folder.record_bytes()[5:], FULL_SCREEN_RECORD[5:])

    def test_apply_with_new_volumes_and_box_cleared_stays_windowed(self):
        for way, options in WAYS.items():
            with self.subTest(way):
                self.folder.write_record(FULL_SCREEN_RECORD)
                keys = tap("Tab") + tap("Right") + tap("Tab") + tap("Left") + tap("Tab") + tap("Space") + tap("Enter")
                run = self.run_script(self.open_options_script(keys), *options)
                after = run.state("after.json")
                self.assertTrue(after["framework"]["windowed"])
                self.assertEqual((after["record"]["musicVolume"], after["record"]["soundVolume"]), (3, 2))
                self.assertEqual(after["record"]["windowed"], 1)
                volumes = e2e.calls(after, "SetGlobalVolumes")
                self.assertEqual((volumes[-1]["music"], volumes[-1]["sample"]), (75, 50))
                # The record keeps the choice, and the next start uses it.
                self.assertEqual(self.folder.record_bytes()[5:], struct.pack("<BBI", 3, 2, 1))
                again = self.run_script("frames 3\nstate again.json\n")
                self.assertTrue(again.state("again.json")["framework"]["windowed"])

    def test_dialog_over_the_game_looks_like_a_dialog(self):
        x, y = e2e.button_centre(self.folder, "Game", "Options")
        script = "\n".join(START + ["frames 10", "shot game.png", "mouse %d %d" % (x, y), "frames 3", "press",
                                    "frames 1", "shot dialog.png"] + tap("Escape")) + "\n"
        for way, options in WAYS.items():
            with self.subTest(way):
                run = self.run_script(script, *options)
                self.assertEqual(run.returncode, 0)
                _, _, game = e2e.read_png(self.folder.file("game.png"))
                width, height, rows = e2e.read_png(self.folder.file("dialog.png"))
                self.assertEqual((width, height), (640, 480))
                # The dialog's light face covers the middle of the dark night sky (a line or a letter
                # may cross it).
                middle = [rows[y][x] for y in range(230, 251) for x in range(310, 331)]
                self.assertGreater(sum(1 for (r, g, b, _) in middle if min(r, g, b) > 200), len(middle) * 3 // 4)
                r, g, b, _ = rows[20][20]
                self.assertLess(b + g + r, 3 * 200)
                # Drawn inside the frame, the game around the box is dimmed to half; a window of its
                # own leaves the game as it was.
                for corner in ((20, 20), (600, 420)):
                    shown, before = rows[corner[1]][corner[0]][:3], game[corner[1]][corner[0]][:3]
                    expected = tuple(c // 2 for c in before) if options else before
                    self.assertEqual(shown, expected, corner)

    def test_the_classic_look_when_asked_the_games_own_otherwise(self):
        x, y = e2e.button_centre(self.folder, "Game", "Options")
        script = "\n".join(START + ["frames 10", "mouse %d %d" % (x, y), "frames 3", "press", "frames 1",
                                    "shot dialog.png"] + tap("Escape")) + "\n"
        for way, options in WAYS.items():
            for look in ("classic", "game"):
                with self.subTest(way=way, look=look):
                    self.assertEqual(self.run_script(script, "--dialog-look", look, *options).returncode, 0)
                    _, _, rows = e2e.read_png(self.folder.file("dialog.png"))
                    box = [rows[y][x][:3] for y in range(190, 290) for x in range(270, 370)]
                    # The classic face is a flat light grey (its blues are a few small marks); the game's
                    # panel is snow white touched with blue.
                    grey = sum(1 for pixel in box if pixel == (240, 240, 240))
                    snowy = sum(1 for (r, g, b) in box if b > r and r > 210)
                    if look == "classic":
                        self.assertGreater(grey, 2000)
                        self.assertLess(snowy, 500)
                    else:
                        self.assertEqual(grey, 0)
                        self.assertGreater(snowy, 2000)


if __name__ == "__main__":
    e2e.main()
