# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real game in a real X window: Xvfb for the display, xdotool for the player's hands and
ImageMagick's import for the eyes. The picture on screen is held against the frames the scripted
runner draws of the same screens, so the check knows the play screen from the start screen."""
import os
import shutil
import subprocess
import time
import unittest

import desktops
import e2e

HAVE_X = bool(shutil.which("Xvfb") and shutil.which("xdotool") and shutil.which("xprop"))
HAVE_MAGICK = bool(shutil.which("import") and shutil.which("compare") and shutil.which("convert"))
TIMEOUT = 60  # a loaded machine is slow to map a window; only a real fault waits this long


def stop(process):
    if process and process.poll() is None:
        process.kill()
        process.wait(timeout=TIMEOUT)


def matching_share(shot, frame):
    """The share of pixels whose colour is within a few steps of the frame's, per channel."""
    _, _, a = shot
    _, _, b = frame
    same = total = 0
    for row_a, row_b in zip(a, b):
        for pa, pb in zip(row_a, row_b):
            total += 1
            same += all(abs(x - y) <= 8 for x, y in zip(pa[:3], pb[:3]))
    return same / total


def brightness_and_colours(image):
    _, _, rows = image
    pixels = [p[:3] for row in rows for p in row]
    mean = sum(sum(p) for p in pixels) / (3 * 255 * len(pixels))
    return mean, len(set(pixels))


class RealWindowCase(unittest.TestCase):
    """The game on a display of its own: launching it, pressing keys, taking screenshots."""
    SCREEN = "1024x768x24"

    def setUp(self):
        # Cleanups run even when setUp fails half way, last first: the game, Xvfb, then the folder.
        self.folder = e2e.GameFolder()
        self.addCleanup(self.folder.remove)
        self.xvfb_log = open(self.folder.file("xvfb.log"), "w")
        self.addCleanup(self.xvfb_log.close)
        self.xvfb, self.display = desktops.start_xvfb(self.xvfb_log, self.SCREEN)
        self.addCleanup(stop, self.xvfb)
        self.game = None
        self.addCleanup(lambda: stop(self.game))
        self.env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="dummy",
                        XDG_CONFIG_HOME=self.folder.file("config"))
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.pop("XAUTHORITY", None)

    def x(self, *command):
        return subprocess.run(command, env=self.env, capture_output=True, text=True, timeout=TIMEOUT,
                              check=True).stdout

    def screenshot(self, window, name):
        path = self.folder.file(name)
        self.x("import", "-window", window, "png24:" + path)
        return e2e.read_png(path)

    def press(self, window, key):
        # The game reads the keyboard as a snapshot once a frame, so the key is held as a hand would.
        self.x("xdotool", "windowfocus", "--sync", window)
        self.x("xdotool", "keydown", key)
        time.sleep(0.2)
        self.x("xdotool", "keyup", key)

    def reference_frames(self):
        """The start and the play screen as the scripted runner draws them, from a copy of the folder."""
        reference = e2e.GameFolder()
        try:
            run = e2e.run_script(reference, "frames 30\nshot start.png\nkey Enter down\nframes 12\n"
                                            "key Enter up\nframes 48\nshot play.png\nclose\n")
            self.assertEqual(run.returncode, 0, run.stderr)
            return e2e.read_png(reference.file("start.png")), e2e.read_png(reference.file("play.png"))
        finally:
            reference.remove()

    def wait_for(self, window, frame, name):
        """Screenshots until the window shows (mostly) the given frame; returns the last one."""
        deadline = time.monotonic() + TIMEOUT
        while True:
            shot = self.screenshot(window, name)
            if matching_share(shot, frame) > 0.6 or time.monotonic() > deadline:
                return shot
            time.sleep(0.25)

    def launch(self):
        """Starts the game; returns the id of its window once it shows."""
        out = open(self.folder.file("game.out"), "w")
        err = open(self.folder.file("game.err"), "w+")
        self.addCleanup(out.close)
        self.addCleanup(err.close)
        self.err = err
        self.game = subprocess.Popen([os.path.join(e2e.BUILD_DIR, "velmora")], cwd=self.folder.path,
                                     env=self.env, stdout=out, stderr=err, stdin=subprocess.DEVNULL)
        try:
            found = self.x("xdotool", "search", "--sync", "--onlyvisible", "--name", "^Velmora$").split()
        except subprocess.TimeoutExpired:
            err.seek(0)
            self.fail("no game window (exit status %s): %s" % (self.game.poll(), err.read()))
        self.assertEqual(len(found), 1, "one game window")
        return found[0]

    def assertShowsPlay(self, window, start, play):
        shot = self.wait_for(window, play, "play.png")
        mean, colours = brightness_and_colours(shot)
        self.assertTrue(0.05 < mean < 0.95, "neither black nor white: mean brightness %.3f" % mean)
        self.assertGreater(colours, 256, "a painted scene, not a flat fill")
        on_play, on_start = matching_share(shot, play), matching_share(shot, start)
        self.assertGreater(on_play, 0.6, "the play screen (%.2f like it, %.2f like the start)" % (on_play, on_start))
        self.assertGreater(on_play, on_start + 0.2)



@unittest.skipUnless(HAVE_X, "needs Xvfb and xdotool")
class RealWindowTest(RealWindowCase):
    def test_enter_starts_play_and_escape_ends_cleanly(self):
        start, play = self.reference_frames()
        window = self.launch()
        geometry = self.x("xdotool", "getwindowgeometry", window)
        self.assertIn("Geometry: 640x480", geometry)
        # The icon task bars and window switchers show: the shipped 256 by 256 picture.
        icon = self.x("xprop", "-id", window, "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON")
        values = [int(v) for v in icon.split("=", 1)[1].split(",") if v.strip()]
        self.assertEqual(values[:2], [256, 256], icon[:200])
        self.assertGreater(sum(1 for v in values[2:] if v >> 24 == 0xFF), 10000, "an opaque picture")

        shot = self.wait_for(window, start, "start.png")
        self.assertGreater(matching_share(shot, start), 0.6, "the start screen shows after loading")

        self.press(window, "Return")
        time.sleep(1.0)
        self.assertShowsPlay(window, start, play)

        self.press(window, "Escape")
        status = self.game.wait(timeout=TIMEOUT)
        self.err.seek(0)
        self.assertEqual(status, 0, self.err.read())
        record = self.folder.record_bytes()
        self.assertIsNotNone(record, "closing writes data/player.dat")
        self.assertEqual(len(record), 11)

    def test_a_quick_click_on_start_starts_play(self):
        # xdotool's click, like a touchpad's tap, presses and releases within one frame.
        start, play = self.reference_frames()
        window = self.launch()
        self.wait_for(window, start, "start.png")
        x, y = e2e.button_centre(self.folder, "StartScreen", "Start")
        self.x("xdotool", "mousemove", "--window", window, str(x), str(y))
        time.sleep(0.5)  # a few frames: the button is hovered before it is clicked
        self.x("xdotool", "click", "1")
        time.sleep(1.0)
        self.assertShowsPlay(window, start, play)

    def test_sigterm_with_the_options_dialog_open_closes_the_game_and_saves(self):
        # A logout sends SIGTERM, and SIGKILL a little later: the record must be written by then.
        start, play = self.reference_frames()
        window = self.launch()
        self.wait_for(window, start, "start.png")
        self.press(window, "Return")
        self.assertShowsPlay(window, start, play)
        x, y = e2e.button_centre(self.folder, "Game", "Options")
        self.x("xdotool", "mousemove", "--window", window, str(x), str(y))
        time.sleep(0.5)
        self.x("xdotool", "click", "1")
        dialogs = self.x("xdotool", "search", "--sync", "--onlyvisible", "--name", "^Options$").split()
        self.assertEqual(len(dialogs), 1, "the Options dialog is open")
        self.game.terminate()
        status = self.game.wait(timeout=TIMEOUT)
        self.err.seek(0)
        self.assertEqual(status, 0, self.err.read())
        record = self.folder.record_bytes()
        self.assertIsNotNone(record, "the record is written on the way out")
        self.assertEqual(record[0], 1, "with the run's level")

    def test_f12_saves_the_play_screen_into_the_pictures_folder(self):
        start, play = self.reference_frames()
        home = self.folder.file("home")
        os.makedirs(os.path.join(home, "Pictures"))
        self.env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
        self.env.pop("XDG_PICTURES_DIR", None)
        window = self.launch()
        self.wait_for(window, start, "start.png")
        self.press(window, "Return")
        time.sleep(1.0)
        self.assertShowsPlay(window, start, play)
        self.x("xdotool", "key", "F12")  # a tap, quicker than a frame
        pictures = os.path.join(home, "Pictures")

        def shown():  # what a file manager lists; the picture appears there whole
            return [name for name in os.listdir(pictures) if not name.startswith(".")]

        deadline = time.monotonic() + TIMEOUT
        while not shown() and time.monotonic() < deadline:
            time.sleep(0.1)
        saved = shown()
        self.assertEqual(len(saved), 1)
        self.assertRegex(saved[0], r"^velmora-\d{4}-\d\d-\d\d-\d{6}\.png$")
        shot = e2e.read_png(os.path.join(pictures, saved[0]))
        self.assertEqual(shot[:2], (640, 480))
        self.assertGreater(matching_share(shot, play), 0.6, "the play screen as drawn")
        self.press(window, "Escape")
        self.game.wait(timeout=TIMEOUT)
        self.err.seek(0)
        self.assertIn("velmora: screenshot saved as %s/%s" % (pictures, saved[0]), self.err.read())
        self.assertEqual(os.listdir(pictures), saved, "nothing half-written is left behind")


@unittest.skipUnless(HAVE_X and HAVE_MAGICK, "needs Xvfb, xdotool and ImageMagick")
class ExactScreenTest(RealWindowCase):
    """Play runs for a while, so that the screen is made of many frames each sent only where it
    changed; then the game pauses, and the screen must be the paused frame exactly, as the game
    itself saves it (F12), every screen pixel compared."""
    SCREEN = "1920x1080x24"

    def setUp(self):
        super().setUp()
        self.shots = self.folder.file("shots")
        os.makedirs(self.shots)
        self.env["XDG_PICTURES_DIR"] = self.shots

    def play_then_pause(self, full_screen):
        start, _ = self.reference_frames()
        window = self.launch()
        self.wait_for(window, start, "start.png")
        self.press(window, "Return")
        if full_screen:
            self.x("xdotool", "keydown", "alt", "keydown", "Return")
            time.sleep(0.2)
            self.x("xdotool", "keyup", "Return", "keyup", "alt")
            time.sleep(1.0)
        for x in range(-300, 300, 25):  # the rabbit hops after the pointer
            self.x("xdotool", "mousemove", "--window", window, str(x + (960 if full_screen else 320)), "300")
            time.sleep(0.05)
        self.press(window, "p")
        time.sleep(1.5)
        self.press(window, "F12")
        # The game names the file once it is written; the folder may show a temporary before.
        said = "velmora: screenshot saved as "
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            self.err.seek(0)
            lines = [line for line in self.err.read().splitlines() if line.startswith(said)]
            if lines:
                time.sleep(2.5)  # the frame says "Screenshot saved" for two seconds
                return window, lines[0][len(said):]
            time.sleep(0.1)
        self.fail("F12 saved no frame")

    def assertScreenShows(self, screen, frame, factor, place):
        scaled = self.folder.file("scaled.png")
        self.x("convert", frame, "-sample", "%d%%" % (100 * factor), "png24:" + scaled)
        placed = self.folder.file("placed.png")
        self.x("convert", screen, "-crop", place, "+repage", "png24:" + placed)
        differing = subprocess.run(["compare", "-metric", "AE", placed, scaled, self.folder.file("diff.png")],
                                   capture_output=True, text=True, timeout=TIMEOUT).stderr.strip()
        self.assertEqual(differing, "0", "screen pixels unlike the frame's")
        _, _, rows = e2e.read_png(frame)
        self.assertGreater(len({p[:3] for row in rows[::8] for p in row[::8]}), 256, "a painted scene")

    def test_a_window_shows_the_frame_exactly(self):
        window, frame = self.play_then_pause(full_screen=False)
        screen = self.folder.file("screen.png")
        self.x("import", "-window", window, "png24:" + screen)
        self.assertScreenShows(screen, frame, 1, "640x480+0+0")

    @unittest.skipUnless(shutil.which("openbox"), "needs openbox, the window manager the full-screen switch is checked under")
    def test_full_screen_shows_each_frame_pixel_as_two_by_two_screen_pixels(self):
        # 2 falls short of nine tenths of 2.25: here only a player who asks for whole factors gets it.
        os.makedirs(self.folder.file("config", "velmora"))
        with open(self.folder.file("config", "velmora", "settings"), "w") as f:
            f.write("whole-factors-only = yes\n")
        wm = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(stop, wm)
        time.sleep(1.0)
        _, frame = self.play_then_pause(full_screen=True)
        screen = self.folder.file("screen.png")
        self.x("import", "-window", "root", "png24:" + screen)
        self.assertScreenShows(screen, frame, 2, "1280x960+320+60")
        for bar in ("320x1080+0+0", "320x1080+1600+0", "1280x60+320+0", "1280x60+320+1020"):
            brightest = self.x("convert", screen, "-crop", bar, "+repage", "-format", "%[fx:maxima]", "info:")
            self.assertEqual(float(brightest), 0.0, "a black bar at " + bar)


if __name__ == "__main__":
    e2e.main()
