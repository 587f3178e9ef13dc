# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real game on Xvfb asked to end by a signal: SIGTERM, SIGINT and SIGHUP end its error box
and then the game, a killed game takes its box with it, and a hang-up saves the record as SIGTERM
does."""
import os
import shutil
import signal
import subprocess
import time
import unittest

import desktops
import e2e

HAVE_X = bool(shutil.which("Xvfb") and shutil.which("xdotool"))
QUICK = 10  # seconds: how long a signal may take to end what it ends (a second in practice)


def children(pid):
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
            return [int(word) for word in f.read().split()]
    except FileNotFoundError:
        return []


def alive(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except FileNotFoundError:
        return False


@unittest.skipUnless(HAVE_X, "needs Xvfb and xdotool")
class SignalTest(unittest.TestCase):
    def setUp(self):
        self.folder = e2e.GameFolder()
        self.addCleanup(self.folder.remove)
        log = open(self.folder.file("xvfb.log"), "w")
        self.addCleanup(log.close)
        xvfb, display = desktops.start_xvfb(log)
        self.addCleanup(desktops.stop, xvfb)
        self.env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy",
                        XDG_CONFIG_HOME=self.folder.file("config"))
        self.env.pop("WAYLAND_DISPLAY", None)

    def launch(self):
        err = open(self.folder.file("game.err"), "w+")
        self.addCleanup(err.close)
        game = subprocess.Popen([os.path.join(e2e.BUILD_DIR, "velmora")], cwd=self.folder.path, env=self.env,
                                stdout=subprocess.DEVNULL, stderr=err, stdin=subprocess.DEVNULL)
        self.addCleanup(desktops.stop, game)
        return game, err

    def show_error_box(self):
        """The game with its property file gone: it shows its error box, drawn by a child process."""
        os.remove(self.folder.file("data", "properties.xml"))
        game, err = self.launch()
        box = desktops.wait_until(lambda: children(game.pid), "the error box's process")[0]
        self.addCleanup(lambda: alive(box) and os.kill(box, signal.SIGKILL))
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Velmora$"], env=self.env,
                       capture_output=True, timeout=desktops.TIMEOUT, check=True)
        return game, box, err

    def test_a_signal_ends_the_error_box_and_then_the_game(self):
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=sig.name):
                game, box, err = self.show_error_box()
                os.kill(game.pid, sig)
                self.assertEqual(game.wait(timeout=QUICK), 1)
                desktops.wait_until(lambda: not alive(box), "the box to end", timeout=QUICK)
                err.seek(0)
                # The box went unread, so its text is left on the terminal.
                self.assertIn("The game's description could not be read", err.read())
                shutil.copy(os.path.join(e2e.SOURCE_DIR, "data", "properties.xml"), self.folder.file("data"))

    def test_no_box_outlives_a_killed_game(self):
        game, box, _ = self.show_error_box()
        game.kill()
        game.wait(timeout=QUICK)
        desktops.wait_until(lambda: not alive(box), "the box to end with the game", timeout=QUICK)

    def test_a_hang_up_saves_the_record_as_termination_does(self):
        for sig in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=sig.name):
                record = self.folder.file("data", "player.dat")
                if os.path.exists(record):
                    os.remove(record)
                game, err = self.launch()
                subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Velmora$"],
                               env=self.env, capture_output=True, timeout=desktops.TIMEOUT, check=True)
                time.sleep(0.5)  # past the first frames, as a player would be
                os.kill(game.pid, sig)
                self.assertEqual(game.wait(timeout=QUICK), 0)
                self.assertEqual(len(self.folder.record_bytes() or b""), 11, "the record was saved")


if __name__ == "__main__":
    e2e.main()
