# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Playing without a mouse: a level won with the keys alone and one with a game controller
alone, the Options dialog worked by the controller, a controller unplugged mid-level, and the
F12 screenshot."""
import os

import e2e


def target_lane(state):
    return e2e.autoplay_target(state) // 64


class Held:
    """Sends the script lines that hold one of two directions (or neither), each only on a change."""

    def __init__(self, game, left, right, release):
        self.game, self.left, self.right, self.release = game, left, right, release
        self.now = None

    def hold(self, direction):
        if direction == self.now:
            return
        lines = [self.release(d) for d in (self.now,) if d is not None]
        if direction is not None:
            lines.append(direction)
        self.game.send(*lines)
        self.now = direction


def play_to_level_two(test, game, held):
    """Steers toward the lowest gift with `held` alone until level 2 begins; returns the state."""
    state = game.state()
    for _ in range(3000):
        if state["state"]["level"] >= 2:
            break
        lane, goal = state["world"]["rabbit"]["lane"], target_lane(state)
        held.hold(held.right if goal > lane else held.left if goal < lane else None)
        game.send("frames 4")
        state = game.state()
    test.assertEqual(state["state"]["level"], 2)
    test.assertGreaterEqual(state["state"]["giftsCaught"], 25)
    test.assertEqual(state["framework"]["mouseX"], 0, "the mouse never moved")
    return state


def tap_pad(*buttons):
    lines = []
    for button in buttons:
        lines += ["pad %s down" % button, "pad %s up" % button]
    return lines


START_BY_KEY = ["frames 1", "key Enter down", "frames 1", "key Enter up", "frames 1"]
START_BY_PAD = ["pad plug", "frames 1", "pad a down", "frames 1", "pad a up", "frames 1"]


class ControlsTest(e2e.GameTestCase):
    def test_a_level_won_with_the_arrow_keys_alone(self):
        game = e2e.LiveGame(self.folder, "--seed", "7")
        game.send(*START_BY_KEY)
        held = Held(game, "key Left down", "key Right down", lambda d: d.replace(" down", " up"))
        state = play_to_level_two(self, game, held)
        self.assertEqual(state["input"]["steering"], "keys")
        game.send("close")
        status, _, _ = game.finish()
        self.assertEqual(status, 0)

    def test_a_level_won_with_the_left_stick_alone(self):
        game = e2e.LiveGame(self.folder, "--seed", "11")
        game.send(*START_BY_PAD)
        self.assertEqual(game.state()["state"]["onStartScreen"], 0, "A starts the game")
        held = Held(game, "stick -1", "stick 1", lambda d: "stick 0")
        state = play_to_level_two(self, game, held)
        self.assertEqual(state["input"], {"steering": "pad", "pads": 1})
        game.send("close")
        status, _, _ = game.finish()
        self.assertEqual(status, 0)

    def test_the_options_dialog_opened_changed_and_applied_by_controller(self):
        # Focus starts on Apply; down walks Apply, music, sound, full-screen box.
        dialog = (tap_pad("dpdown", "dpright", "dpright", "dpdown", "dpleft", "dpdown", "a", "dpup", "dpup", "dpup")
                  + tap_pad("a"))
        run = self.run_script("\n".join(
            START_BY_PAD + ["frames 20", "state before.json", "pad back down", "frames 1"] + dialog
            + ["pad back up", "frames 3", "state after.json", "close"]) + "\n")
        self.assertEqual(run.returncode, 0, run.stderr)
        before, after = run.state("before.json"), run.state("after.json")
        self.assertEqual((before["record"]["musicVolume"], before["record"]["soundVolume"]), (2, 3))
        self.assertEqual((after["record"]["musicVolume"], after["record"]["soundVolume"]), (4, 2))
        self.assertEqual(after["record"]["windowed"], 0, "the full-screen box was ticked")
        self.assertEqual(after["state"]["paused"], 0, "the game runs again after the dialog")
        self.assertEqual(after["callbacks"].count("AdvanceFrame") - before["callbacks"].count("AdvanceFrame"), 4,
                         "held Back does not open the dialog again")
        volumes = e2e.calls(after, "SetGlobalVolumes")
        self.assertEqual((volumes[-1]["music"], volumes[-1]["sample"]), (100, 50))

    def test_the_controller_cancels_the_dialog_with_b(self):
        run = self.run_script("\n".join(
            START_BY_PAD + ["frames 5", "pad back down", "frames 1"] + tap_pad("dpdown", "dpright", "b")
            + ["pad back up", "frames 2", "state after.json"]) + "\n")
        after = run.state("after.json")
        self.assertEqual(after["record"]["musicVolume"], 2)
        self.assertEqual(after["state"]["paused"], 0)

    def test_plugging_goes_on_and_unplugging_the_last_pad_pauses(self):
        run = self.run_script("\n".join(
            START_BY_KEY + ["frames 300", "pad plug", "pad plug", "frames 5", "state plugged.json",
                            "pad unplug", "frames 5", "state one_left.json",
                            "pad unplug", "frames 1", "state none_left.json", "frames 30", "state later.json"])
            + "\n")
        plugged = run.state("plugged.json")
        self.assertEqual((plugged["state"]["paused"], plugged["input"]["pads"]), (0, 2))
        self.assertEqual(run.state("one_left.json")["state"]["paused"], 0)
        none_left = run.state("none_left.json")
        self.assertEqual((none_left["state"]["paused"], none_left["input"]["pads"]), (1, 0))
        later = run.state("later.json")
        self.assertEqual(later["state"]["paused"], 1, "paused until the player resumes")
        self.assertEqual(later["world"], none_left["world"], "nothing moves while paused")

    def test_start_and_space_pause_and_the_shoulders_show_the_credits(self):
        run = self.run_script("\n".join(
            START_BY_PAD + ["frames 10", "pad start down", "frames 1", "pad start up", "frames 1",
                            "state start.json", "key Space down", "frames 1", "key Space up", "frames 1",
                            "state space.json", "pad leftshoulder down", "pad rightshoulder down", "frames 2",
                            "shot credits.png", "pad leftshoulder up", "pad rightshoulder up", "frames 2",
                            "shot play.png"]) + "\n")
        self.assertEqual(run.state("start.json")["state"]["paused"], 1)
        self.assertEqual(run.state("space.json")["state"]["paused"], 0)
        _, _, credits = e2e.read_png(self.folder.file("credits.png"))
        _, _, play = e2e.read_png(self.folder.file("play.png"))
        self.assertNotEqual(credits, play, "the credits show while both shoulders are held")


class ScreenshotTest(e2e.GameTestCase):
    def setUp(self):
        super().setUp()
        self.saved_environment = dict(os.environ)
        home = self.folder.file("home")
        os.makedirs(os.path.join(home, "Pictures"))
        os.environ["HOME"] = home
        os.environ["XDG_CONFIG_HOME"] = os.path.join(home, ".config")  # no user-dirs.dirs there
        os.environ.pop("XDG_PICTURES_DIR", None)

    def tearDown(self):
        os.environ.clear()
        os.environ.update(self.saved_environment)
        super().tearDown()

    def test_f12_saves_the_frame_as_shown(self):
        run = self.run_script("\n".join(
            # The frame on screen when F12 goes down is the one saved.
            START_BY_KEY + ["frames 40", "shot shown.png", "key F12 down", "frames 1", "frames 1", "key F12 up",
                            "frames 1", "key F12 down", "key F12 up", "frames 1"]) + "\n")  # a tap between frames
        pictures = self.folder.file("home", "Pictures")
        # The headless clock's fixed local time: 2012-01-01 12:00:00; the second shot that
        # second gets a number rather than replacing the first.
        self.assertEqual(sorted(os.listdir(pictures)),
                         ["velmora-2012-01-01-120000-2.png", "velmora-2012-01-01-120000.png"])
        first = os.path.join(pictures, "velmora-2012-01-01-120000.png")
        self.assertIn("velmora: screenshot saved as %s" % first, run.stderr.splitlines())
        shot = e2e.read_png(first)
        self.assertEqual(shot[:2], (640, 480))
        self.assertEqual(shot, e2e.read_png(self.folder.file("shown.png")))

    def test_an_unwritable_folder_is_named_once_and_the_game_goes_on(self):
        os.environ["XDG_PICTURES_DIR"] = self.folder.file("no", "such", "folder")
        run = self.run_script("\n".join(
            START_BY_KEY + ["key F12 down", "frames 1", "key F12 up", "frames 1", "key F12 down", "frames 1",
                            "key F12 up", "frames 10", "state after.json", "close"]) + "\n")
        self.assertEqual(run.returncode, 0)
        named = [line for line in run.stderr.splitlines() if "screenshot" in line]
        self.assertEqual(named, ["velmora: cannot save screenshots in %s: No such file or directory"
                                 % self.folder.file("no", "such", "folder")])
        self.assertEqual(run.state("after.json")["state"]["onStartScreen"], 0)

    def test_without_a_pictures_folder_the_working_folder_gets_the_shot(self):
        os.rmdir(self.folder.file("home", "Pictures"))
        self.run_script("frames 2\nkey F12 down\nframes 1\nkey F12 up\n")
        self.assertTrue(os.path.exists(self.folder.file("velmora-2012-01-01-120000.png")))


if __name__ == "__main__":
    e2e.main()
