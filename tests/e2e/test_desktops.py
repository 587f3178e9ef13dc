# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real game on the desktops players run: Xvfb with openbox, xfwm4, icewm or fluxbox, with
no window manager, with a window manager that starts after the game, and a nested weston with
the game on Xwayland and on native Wayland. Each start plays, opens Options and closes it, and
must still answer the keyboard and the mouse afterwards; Esc then ends it with status 0 and a
written record."""
import json
import os
import shutil
import signal
import subprocess
import time
import unittest

import desktops
import e2e

# The dialog's background: the classic face, or the flat cards of the game's own look.
FACES = [(240, 240, 240), (0xF5, 0xF8, 0xFE)]


def _count(screen):
    needles = [bytes(face) * 8 for face in FACES]
    return sum(screen.row(y).count(needle) for y in range(0, screen.height, 2) for needle in needles)


class DesktopCase:
    """The checks, for each desktop below; `kind` names the desktop."""
    kind = None
    size = (1024, 768)

    @classmethod
    def setUpClass(cls):
        cls.start, cls.play = desktops.reference_frames()

    late = False  # the window manager starts after the game

    def setUp(self):
        self.folder = e2e.GameFolder()
        self.addCleanup(self.folder.remove)
        try:
            self.desktop = desktops.Desktop(self.kind, self.folder, self.size, late=self.late)
        except desktops.Unavailable as reason:
            self.skipTest("%s desktop: %s" % (self.kind, reason))
        self.addCleanup(self.desktop.close)
        self.game = None
        self.out = open(self.folder.file("game.out"), "w")
        self.err = open(self.folder.file("game.err"), "w+")
        self.addCleanup(self.out.close)
        self.addCleanup(self.err.close)
        self.addCleanup(lambda: desktops.stop(self.game))

    def stderr(self):
        self.err.seek(0)
        return self.err.read()

    def launch(self, *arguments):
        self.game = self.desktop.start_game(self.folder.path, self.out, self.err, *arguments)

    def alive(self):
        if self.game.poll() is not None:
            raise AssertionError("the game ended (status %s): %s" % (self.game.returncode, self.stderr()))
        return True

    def wait(self, condition, what):
        """desktops.wait_until, keeping a picture of the screen when the wait fails and telling
        what the servers and the game said."""
        try:
            return desktops.wait_until(condition, what, every=0.25)
        except AssertionError as failure:
            self.desktop.save_png("timeout.png")
            raise AssertionError("%s\n%s\ngame's stderr:\n%s" % (failure, self.desktop.logs(), self.stderr())) from None

    def wait_for_frame(self, frame, what):
        """The screen position of the frame once the screen shows it."""
        def shown():
            self.alive()
            return desktops.locate(self.desktop.screen(), frame)
        return self.wait(shown, what)

    def wait_for_screen(self, origin, frame, what, share=0.6):
        def shown():
            self.alive()
            return desktops.share_like(self.desktop.screen(), *origin, frame) > share
        self.wait(shown, what)

    def wait_for_dialog(self, shown):
        def matches():
            self.alive()
            return (_count(self.desktop.screen()) > 300) == shown
        self.wait(matches, "the dialog to %s" % ("open" if shown else "close"))

    def play_through_options(self, click_start=False):
        origin = self.wait_for_frame(self.start, "the start screen")
        left, top = origin
        if click_start:
            x, y = e2e.button_centre(self.folder, "StartScreen", "Start")
            self.desktop.click(left + x, top + y)
        else:
            self.desktop.move(left + 320, top + 200)
            self.desktop.key("Return")
        self.wait_for_screen(origin, self.play, "the play screen")
        x, y = e2e.button_centre(self.folder, "Game", "Options")
        self.desktop.hold_click(left + x, top + y)
        self.wait_for_dialog(True)
        if self.kind == "xwayland":
            # Weston's X window manager does not know dialogs: the box is drawn in the game's frame.
            separate = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Options$"],
                                      env=self.desktop.game_env, capture_output=True, text=True).stdout
            self.assertEqual(separate.split(), [], "no window of its own on Xwayland")
        self.desktop.key("Escape")
        self.wait_for_dialog(False)
        if self.kind == "wayland":
            # Weston gives the focus to no window when a dialog closes, and Wayland lets no
            # program take it: the player clicks the game's title bar.
            self.desktop.click(left + 320, top - 10)
        # The game goes on: a click into the field, the pointer steering.
        self.desktop.hold_click(left + 500, top + 300)
        self.desktop.move(left + 100, top + 300)
        self.wait_for_screen(origin, self.play, "the play screen after the dialog", share=0.5)
        self.end_with_escape()

    def end_with_escape(self):
        """Esc until the game ends: under weston the focus comes back a moment after a dialog."""
        def ended():
            self.desktop.key("Escape")
            try:
                return self.game.wait(timeout=2) is not None
            except subprocess.TimeoutExpired:
                return False
        self.wait(ended, "the game to end on Esc")
        self.assertEqual(self.game.returncode, 0, self.stderr())
        record = self.folder.record_bytes()
        self.assertIsNotNone(record, "closing writes data/player.dat")
        self.assertEqual(len(e2e.decode_record(record) or b""), 11)


class GrowingWindowTest(DesktopCase, unittest.TestCase):
    """The window under openbox on a screen with room for it to grow."""
    kind = "openbox"
    size = (1600, 1200)

    def client(self):
        return self.wait(self.desktop.game_window, "the game's window")

    def settings(self):
        path = self.folder.file("config", "velmora", "settings")
        if not os.path.exists(path):
            return None
        with open(path) as f:
            return f.read()

    def test_a_larger_window_shows_the_frame_by_a_whole_factor_and_maps_the_pointer(self):
        self.launch()
        window, _, _, width, height = self.client()
        self.assertEqual((width, height), (640, 480), "a first start on 1600x1200 takes factor 1")
        self.wait_for_frame(self.start, "the start screen")
        self.desktop.xdotool("windowsize", window, "1280", "960")
        self.wait(lambda: self.client()[3:] == (1280, 960), "the window at 1280x960")
        left, top = self.wait(lambda: desktops.locate(self.desktop.screen(), self.start, 2),
                              "the start screen magnified twice")
        # The pointer over Start, in window pixels, is over Start in the frame: it lights up.
        x, y = e2e.button_centre(self.folder, "StartScreen", "Start")
        hovered = desktops.hover_frame(x, y)
        button = (x - 60, y - 12, 120, 24)
        self.desktop.move(left + 2 * x, top + 2 * y)
        self.wait(lambda: desktops.share_like(self.desktop.screen(), left, top, hovered, 2, 2, button) > 0.9,
                  "Start lit under the pointer")
        self.assertLess(desktops.share_like(self.desktop.screen(), left, top, self.start, 2, 2, button), 0.9,
                        "a lit button looks other than the resting one")
        self.end_with_escape()
        self.assertIn("window = 1280x960", self.settings() or "", "the size is kept for the next start")

        # The next start opens at the kept size; Ctrl+Minus takes it one factor down.
        self.launch()
        window, _, _, width, height = self.client()
        self.assertEqual((width, height), (1280, 960))
        self.wait(lambda: desktops.locate(self.desktop.screen(), self.start, 2), "the start screen magnified twice again")
        self.desktop.xdotool("windowfocus", "--sync", window)
        self.desktop.xdotool("key", "ctrl+minus")
        self.wait(lambda: self.client()[3:] == (640, 480), "Ctrl+Minus: the window at 640x480")
        self.desktop.xdotool("key", "ctrl+plus")
        self.wait(lambda: self.client()[3:] == (1280, 960), "Ctrl+Plus: the window at 1280x960")
        self.end_with_escape()


class LaptopScreenTest(DesktopCase, unittest.TestCase):
    """Full screen on the 1366x768 screen of many laptops fills its height."""
    kind = "openbox"
    size = (1366, 768)

    def test_full_screen_fills_the_screen_height(self):
        self.launch()
        self.wait_for_frame(self.start, "the start screen")
        self.desktop.alt_enter()
        # 768 / 480 = 1.6: the frame 1024 wide, centred.
        self.wait(lambda: desktops.share_like(self.desktop.screen(), 171, 0, self.start, scale=1.6) > 0.6,
                  "the start screen over the whole height")
        screen = self.desktop.screen()
        self.assertEqual(screen.pixel(80, 384), (0, 0, 0), "a bar left of the frame")
        self.assertEqual(screen.pixel(1290, 384), (0, 0, 0), "a bar right of the frame")
        self.end_with_escape()


class TallScreenTest(DesktopCase, unittest.TestCase):
    """Full screen on a 16:10 screen of 1920x1200 fills its height: 2 would leave a fifth of it
    black."""
    kind = "openbox"
    size = (1920, 1200)

    def test_full_screen_fills_the_screen_height(self):
        self.launch()
        self.wait_for_frame(self.start, "the start screen")
        self.desktop.alt_enter()
        # 1200 / 480 = 2.5: the frame 1600 wide, centred.
        self.wait(lambda: desktops.share_like(self.desktop.screen(), 160, 0, self.start, scale=2.5) > 0.6,
                  "the start screen over the whole height")
        screen = self.desktop.screen()
        self.assertEqual(screen.pixel(80, 600), (0, 0, 0), "a bar left of the frame")
        self.assertEqual(screen.pixel(1840, 600), (0, 0, 0), "a bar right of the frame")
        self.assertNotEqual(screen.pixel(960, 5), (0, 0, 0), "no bar above the frame")
        self.end_with_escape()


class LateWindowManagerTests(DesktopCase):
    """The game starts on a bare display and the window manager a moment later, as a session's
    autostart or a restarted window manager does: Start is clicked, Options opens and closes,
    and play goes on."""
    late = True

    def test_start_options_and_escape(self):
        self.launch()
        self.wait_for_frame(self.start, "the start screen")
        self.desktop.start_window_manager()
        window = self.wait(self.desktop.game_window, "the game's window")[0]
        # Framed: from here on it stays where the window manager put it.
        self.wait(lambda: "_NET_FRAME_EXTENTS(CARDINAL)" in self.desktop.x("xprop", "-id", window, "_NET_FRAME_EXTENTS"),
                  "the window manager to frame the game's window")
        properties = self.desktop.x("xprop", "-id", window, "WM_TRANSIENT_FOR", "_NET_WM_STATE")
        self.assertNotIn("window id", properties, "the game's window is nobody's dialog")
        self.assertNotIn("MODAL", properties)

        def settled():  # the window manager may still move its new frame into place
            first = desktops.locate(self.desktop.screen(), self.start)
            time.sleep(0.5)
            return first if first and first == desktops.locate(self.desktop.screen(), self.start) else None
        self.wait(settled, "the framed window to stay in place")
        self.play_through_options(click_start=True)


class LateOpenboxTest(LateWindowManagerTests, unittest.TestCase):
    kind = "openbox"


class LateFluxboxTest(LateWindowManagerTests, unittest.TestCase):
    kind = "fluxbox"


class EnvironmentTests(DesktopCase):
    """What every desktop must do, on a 1024x768 screen."""

    def test_play_options_and_escape(self):
        self.launch()
        self.play_through_options()

    def test_full_screen_and_back_restores_the_window(self):
        if self.kind == "xwayland":
            self.skipTest("weston's X window manager places a window back from full screen by itself, "
                          "32 pixels up and left of where it was each time, and ignores a program's own move")
        self.launch()
        origin = self.wait_for_frame(self.start, "the start screen")
        self.desktop.move(origin[0] + 320, origin[1] + 200)
        # 768 / 480 = 1.6 fills this screen from top to bottom and edge to edge. The window
        # comes back where it was, frame and all, every time.
        for turn in range(3):
            self.desktop.alt_enter()
            self.wait(lambda: desktops.share_like(self.desktop.screen(), 0, 0, self.start, scale=1.6) > 0.6,
                      "full screen (turn %d)" % turn)
            self.desktop.alt_enter()
            self.wait(lambda: desktops.locate(self.desktop.screen(), self.start) == origin,
                      "the window back where it was (turn %d)" % turn)
        self.end_with_escape()

    def test_fullscreen_option_holds_for_this_run_only(self):
        if self.kind in ("xwayland", "wayland"):
            self.skipTest("the game's window is measured on the Xvfb display, where only X desktops put it")
        self.launch("--fullscreen")
        self.wait(lambda: desktops.share_like(self.desktop.screen(), 0, 0, self.start, scale=1.6) > 0.6,
                  "the start screen over the whole screen")

        def covers_the_screen():
            self.alive()
            windows = self.desktop.x("xdotool", "search", "--name", "^Velmora$").split()
            return any("Geometry: %dx%d" % self.size in self.desktop.x("xdotool", "getwindowgeometry", window)
                       for window in windows)
        self.wait(covers_the_screen, "the window to cover the screen")
        self.end_with_escape()
        self.assertEqual(e2e.decode_record(self.folder.record_bytes())[7:], b"\x01\x00\x00\x00",
                         "the saved wish is still a window")


class WindowManagerTests(EnvironmentTests):
    """What X window managers add: the Options box minimised against its hints."""

    def test_a_minimised_options_box_comes_back_with_the_game(self):
        self.launch()
        origin = self.wait_for_frame(self.start, "the start screen")
        left, top = origin
        self.desktop.move(left + 320, top + 200)
        self.desktop.key("Return")
        self.wait_for_screen(origin, self.play, "the play screen")
        x, y = e2e.button_centre(self.folder, "Game", "Options")
        self.desktop.hold_click(left + x, top + y)
        self.wait_for_dialog(True)
        box = self.desktop.x("xdotool", "search", "--onlyvisible", "--name", "^Options$").split()
        self.assertEqual(len(box), 1)
        self.desktop.xdotool("windowminimize", box[0])
        time.sleep(1.0)
        self.wait_for_dialog(True)
        self.assertIn("Normal", self.desktop.x("xprop", "-id", self.desktop.game_window()[0], "WM_STATE"))
        self.desktop.key("Escape")
        self.wait_for_dialog(False)
        self.wait_for_screen(origin, self.play, "the play screen after the dialog", share=0.5)
        self.end_with_escape()


class OpenboxTest(WindowManagerTests, unittest.TestCase):
    kind = "openbox"


class Xfwm4Test(WindowManagerTests, unittest.TestCase):
    kind = "xfwm4"


class IcewmTest(WindowManagerTests, unittest.TestCase):
    kind = "icewm"


class FluxboxTest(WindowManagerTests, unittest.TestCase):
    kind = "fluxbox"


class NoWindowManagerTest(EnvironmentTests, unittest.TestCase):
    kind = "bare"


class WaylandResizeTest(DesktopCase, unittest.TestCase):
    """Native Wayland: after the player drags the window's corner, the game takes keys again
    without a click into it."""
    kind = "wayland"

    def test_keys_after_a_resize_by_the_corner(self):
        self.launch()
        left, top = self.wait_for_frame(self.start, "the start screen")
        self.desktop.click(left + 320, top - 10)  # the title bar: weston gives no focus by itself
        self.desktop.move(left + 643, top + 483)  # the decoration's corner, outside the frame
        time.sleep(0.2)
        self.desktop.xdotool("mousedown", "1")
        time.sleep(0.2)
        self.desktop.move(left + 703, top + 533)
        time.sleep(0.2)
        self.desktop.xdotool("mouseup", "1")
        def centred_in_a_larger_window():
            found = desktops.locate(self.desktop.screen(), self.start)
            return found if found and found[0] > left and found[1] > top else None
        self.wait(centred_in_a_larger_window, "the frame centred in the larger window")
        # Ctrl+0 takes the window back to the frame's size: the keys reach the game.
        self.desktop.xdotool("keydown", "Control_L")
        self.desktop.key("0")
        self.desktop.xdotool("keyup", "Control_L")
        self.wait(lambda: desktops.locate(self.desktop.screen(), self.start) == (left, top),
                  "Ctrl+0 to bring the window back to 640x480")
        self.end_with_escape()


class SwayTest(unittest.TestCase):
    """A tiling Wayland desktop: sway headless, the game on native Wayland, tiled over the whole
    output, the frame scaled to fit it. Sway refuses to run as root, so as root it and the game
    run as `nobody`."""

    def setUp(self):
        missing = [tool for tool in ("sway", "swaymsg", "grim") if not shutil.which(tool)]
        if missing:
            self.skipTest("needs " + ", ".join(missing))
        self.start, _ = desktops.reference_frames()
        self.folder = e2e.GameFolder()
        self.addCleanup(self.folder.remove)
        self.runtime = self.folder.file("run")
        os.mkdir(self.runtime, 0o700)
        config = self.folder.file("sway.config")
        with open(config, "w") as f:
            f.write("output HEADLESS-1 resolution 1024x768\n")
        self.as_user = []
        if os.geteuid() == 0:
            if not shutil.which("runuser"):
                self.skipTest("sway refuses to run as root, and runuser is missing to run it as nobody")
            self.as_user = ["runuser", "-u", "nobody", "--"]
            for root, folders, files in os.walk(self.folder.path):
                for name in [root] + [os.path.join(root, n) for n in folders + files]:
                    os.chown(name, 65534, 65534)
            os.chmod(self.folder.path, 0o755)
        self.env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "XDG_RUNTIME_DIR": self.runtime,
                    "HOME": self.runtime, "WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1",
                    "WLR_RENDERER": "pixman"}
        self.log = open(self.folder.file("sway.log"), "w")
        self.addCleanup(self.log.close)
        self.sway = subprocess.Popen(self.as_user + ["env", *("%s=%s" % item for item in self.env.items()),
                                                     "sway", "--config", config],
                                     stdout=self.log, stderr=self.log, stdin=subprocess.DEVNULL)
        self.addCleanup(desktops.stop, self.sway)

        def listening():
            if self.sway.poll() is not None:
                self.skipTest("sway ended at start (see sway.log)")
            sockets = [name for name in os.listdir(self.runtime) if name.startswith("sway-ipc.")]
            return sockets and os.path.exists(os.path.join(self.runtime, "wayland-1")) and sockets[0]
        self.env.update(SWAYSOCK=os.path.join(self.runtime, desktops.wait_until(listening, "sway")),
                        WAYLAND_DISPLAY="wayland-1")

    def run_as_user(self, *command):
        return subprocess.run(self.as_user + ["env", *("%s=%s" % item for item in self.env.items()), *command],
                              capture_output=True, text=True, timeout=desktops.TIMEOUT)

    def game_rect(self):
        """The game's client area on the output, from sway's tree, once it is there."""
        tree = json.loads(self.run_as_user("swaymsg", "-t", "get_tree").stdout or "{}")
        nodes = [tree]
        while nodes:
            node = nodes.pop()
            if node.get("name") == "Velmora":
                r, w = node["rect"], node["window_rect"]
                return r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"]
            nodes += node.get("nodes", []) + node.get("floating_nodes", [])
        return None

    def test_the_game_tiles_shows_its_frame_scaled_to_fit_and_ends_on_request(self):
        out = open(self.folder.file("game.err"), "w+")
        self.addCleanup(out.close)
        # As under weston's native Wayland, the decoration plugin SDL loads through libdecor leaves
        # allocations behind whose stacks name no library of ours.
        game = subprocess.Popen(self.as_user + ["env", *("%s=%s" % item for item in self.env.items()),
                                                "SDL_VIDEODRIVER=wayland", "SDL_AUDIODRIVER=dummy",
                                                "LSAN_OPTIONS=detect_leaks=0",
                                                "XDG_CONFIG_HOME=" + self.folder.file("config"),
                                                os.path.join(e2e.BUILD_DIR, "velmora")],
                                cwd=self.folder.path, stdout=subprocess.DEVNULL, stderr=out, stdin=subprocess.DEVNULL)
        self.addCleanup(desktops.stop, game)
        shot = self.folder.file("shot.png")

        def shown():
            if game.poll() is not None:
                out.seek(0)
                raise AssertionError("the game ended: " + out.read())
            rect = self.game_rect()  # settles once sway has tiled the window and titled it
            self.run_as_user("grim", shot)
            if not rect or not os.path.exists(shot):
                return None
            x, y, width, height = rect
            scale = min(width / 640, height / 480)
            left, top = x + (width - round(640 * scale)) // 2, y + (height - round(480 * scale)) // 2
            w, h, rows = e2e.read_png(shot)
            screen = desktops.Screen(w, h, bytes(c for row in rows for p in row for c in p[:3]))
            return desktops.share_like(screen, left, top, self.start, scale=scale) > 0.6 and rect
        _, _, width, _ = desktops.wait_until(shown, "the start screen scaled to fit the tiled window", every=0.5)
        self.assertGreater(width, 900, "tiled over the output")
        # Sway headless has no input device of its own here (and none can be made without a
        # seat's hardware): clicks and keys are not tried. The game ends as asked, record saved.
        pid = game.pid
        if self.as_user:  # the game is runuser's child (env hands over to it), and runuser passes on its status
            with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
                pid = int(f.read().split()[0])
        os.kill(pid, signal.SIGTERM)
        self.assertEqual(game.wait(timeout=desktops.TIMEOUT), 0)
        self.assertIsNotNone(self.folder.record_bytes())


class XwaylandTest(EnvironmentTests, unittest.TestCase):
    kind = "xwayland"


class WaylandTest(EnvironmentTests, unittest.TestCase):
    kind = "wayland"


if __name__ == "__main__":
    e2e.main()
