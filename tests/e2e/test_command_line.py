# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The programs' command lines: --help, --version and a mistake, for the game and the scripted
runner; --fullscreen and --windowed choose the mode of one run and leave the record's wish alone;
started where no desktop answers, the game says so and ends."""
import os
import resource
import struct
import subprocess
import unittest

import e2e

# Best results 4 / 300 / 1234, music step 2, sound step 3, then the full-screen wish.
def record(windowed):
    return struct.pack("<BHHBBI", 4, 300, 1234, 2, 3, windowed)


ALT_ENTER = ["key Alt down", "key Enter down", "frames 2", "key Enter up", "key Alt up", "frames 2"]
START = ["frames 1", "key Enter down", "frames 1", "key Enter up"]


# The game says its licences in one line after the version, as GNU programs do.
LICENCE = ("License GPL-3.0-or-later, pictures, sounds and music CC-BY-SA-4.0: free to change and pass on;"
           " NO WARRANTY.\n")


def command(program, *args):
    return subprocess.run([os.path.join(e2e.BUILD_DIR, program), *args], capture_output=True, text=True,
                          timeout=60, env=dict(os.environ, SDL_VIDEODRIVER="offscreen"))


class AnswersTest(e2e.GameTestCase):
    def test_help_and_version(self):
        for program, words, licence in [
                ("velmora", ["--fullscreen", "--windowed", "data/player.dat", "XDG_DATA_HOME"], LICENCE),
                ("velmora-script", ["--seed N", "--no-audio", "SCRIPT", "shot FILE.png"], "")]:
            with self.subTest(program=program):
                shown = command(program, "--help")
                self.assertEqual((shown.returncode, shown.stderr), (0, ""))
                self.assertTrue(shown.stdout.startswith("Usage: %s " % program), shown.stdout)
                for word in words + ["--help", "--version"]:
                    self.assertIn(word, shown.stdout)
                version = command(program, "--version")
                self.assertEqual((version.returncode, version.stdout, version.stderr),
                                 (0, "%s 1.1\n%s" % (program, licence), ""))

    @unittest.skipIf(e2e.sanitized(), "the sanitizer's shadow memory takes any address-space limit")
    def test_too_little_memory_to_start_is_one_line(self):
        limit = 48 << 20
        shown = subprocess.run([os.path.join(e2e.BUILD_DIR, "velmora")], capture_output=True, text=True, timeout=60,
                               cwd=self.folder.path, env=dict(os.environ, SDL_VIDEODRIVER="offscreen"),
                               preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_AS, (limit, limit)))
        self.assertEqual((shown.returncode, shown.stderr), (1, "velmora: not enough memory to run the game\n"))

    def test_without_a_desktop_the_game_says_so_and_ends(self):
        # Where the console can host a display itself, SDL would rightly open one there.
        dri = "/dev/dri"
        if os.path.isdir(dri) and any(name.startswith("card") and os.access(os.path.join(dri, name), os.W_OK)
                                      for name in os.listdir(dri)):
            self.skipTest("this machine has a console display SDL may open")
        env = {name: value for name, value in os.environ.items()
               if name not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        run = subprocess.run([os.path.join(e2e.BUILD_DIR, "velmora")], capture_output=True, text=True, timeout=20,
                             env=env, cwd=self.folder.path)
        self.assertEqual(run.returncode, 1, run.stderr)
        self.assertIn("velmora: cannot open the display: no X or Wayland desktop answered "
                      "(DISPLAY unset, WAYLAND_DISPLAY unset)\n", run.stderr)

    def test_mistakes_are_one_line_and_the_usage(self):
        cases = [  # program, arguments, the first line on stderr
            ("velmora", ["--bogus"], "velmora: unknown option --bogus"),
            ("velmora", ["--windowed", "level3"], "velmora: unexpected argument level3"),
            ("velmora-script", ["--frames", "x.script"], "velmora-script: unknown option --frames"),
            ("velmora-script", ["x.script", "--seed"], "velmora-script: --seed takes N"),
            ("velmora-script", ["--seed", "7x", "x.script"], "velmora-script: --seed takes a whole number"),
            ("velmora-script", ["--date", "2026-13-01", "x.script"], "velmora-script: --date takes YYYY-MM-DD"),
            ("velmora-script", [], "velmora-script: no script given"),
            ("velmora-script", ["a.script", "b.script"], "velmora-script: one script only"),
            ("velmora-script", [self.folder.file("missing.script")],
             "velmora-script: cannot read " + self.folder.file("missing.script")),
        ]
        for program, args, first in cases:
            with self.subTest(program=program, args=args):
                run = command(program, *args)
                self.assertEqual(run.returncode, 2)
                self.assertEqual(run.stdout, "")
                lines = run.stderr.splitlines()
                self.assertEqual(len(lines), 2, run.stderr)
                self.assertEqual(lines[0], first)
                self.assertTrue(lines[1].startswith("usage: %s [" % program), lines[1])
                self.assertIn("[--help]", lines[1])


class DisplayWishTest(e2e.GameTestCase):
    def play(self, saved, option, steps):
        """Starts with the record's wish `saved`, runs the steps, closes; returns the last state."""
        self.folder.write_record(record(saved))
        run = self.run_script("\n".join(["frames 3", "state first.json"] + steps +
                                        ["state last.json", "close"]) + "\n", *option)
        self.assertEqual(run.lines[-1], "exit: 0", run.stderr)
        return run.state("first.json"), run.state("last.json")

    def test_the_option_holds_for_the_run_and_the_saved_wish_stays(self):
        cases = [  # saved windowed, option, starts windowed
            (1, ["--fullscreen"], False),
            (0, ["--windowed"], True),
            (0, ["--fullscreen"], False),
            (1, ["--windowed"], True),
            (0, [], False),
            (1, [], True),
        ]
        for saved, option, windowed in cases:
            with self.subTest(saved=saved, option=option):
                first, last = self.play(saved, option, ["frames 20"])
                self.assertEqual(first["framework"]["windowed"], windowed)
                self.assertEqual(last["framework"]["windowed"], windowed, "no switch later in the run")
                self.assertEqual(self.folder.record_bytes()[5:], record(saved)[5:])

    def test_a_switch_by_the_player_is_the_new_wish(self):
        for saved, option in [(0, "--fullscreen"), (1, "--windowed")]:
            with self.subTest(option=option):
                first, last = self.play(saved, [option], ALT_ENTER + ["frames 10"])
                self.assertEqual(last["framework"]["windowed"], not first["framework"]["windowed"])
                self.assertEqual(last["record"]["windowed"], 1 if last["framework"]["windowed"] else 0)
                self.assertEqual(self.folder.record_bytes()[7:], struct.pack("<I", 1 - saved))

    def test_options_dialog_left_alone_keeps_both(self):
        x, y = e2e.button_centre(self.folder, "Game", "Options")
        opened = START + ["frames 10", "mouse %d %d" % (x, y), "frames 3", "press", "frames 1"]
        cancel = ["key Escape down", "key Escape up", "release", "frames 3"]
        clear_box = ["key Tab down", "key Tab up"] * 3 + ["key Space down", "key Space up",
                                                          "key Enter down", "key Enter up", "release", "frames 3"]
        # The box shows the run's mode; left as it was, the run goes on full screen and the record
        # keeps its windowed wish; cleared, the player has chosen a window for good.
        _, last = self.play(1, ["--fullscreen"], opened + cancel)
        self.assertFalse(last["framework"]["windowed"])
        self.assertEqual(self.folder.record_bytes()[7:], struct.pack("<I", 1))
        _, last = self.play(0, ["--fullscreen"], opened + clear_box)
        self.assertTrue(last["framework"]["windowed"])
        self.assertEqual(self.folder.record_bytes()[7:], struct.pack("<I", 1))


if __name__ == "__main__":
    e2e.main()
