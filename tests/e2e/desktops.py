# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Real desktops for the end-to-end tests: Xvfb for the display, with openbox, xfwm4, icewm or
fluxbox, with no window manager, or with a nested weston that runs the game natively on Wayland or through Xwayland.
xdotool is the player's hands and ImageMagick's import the eyes. Every server picks its own
display number or socket, so tests run beside each other and beside other users of Xvfb."""
import os
import select
import shutil
import subprocess
import tempfile
import time

import e2e

# Generous: the suite runs these beside a whole package build, and a loaded machine is slow to
# map a window; a wait only lasts this long when something is really wrong.
TIMEOUT = 90


def wait_until(condition, what, timeout=TIMEOUT, every=0.1):
    """Calls condition() until it returns something true; fails with `what` after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(every)


def stop(process):
    if process and process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(timeout=TIMEOUT)


class Unavailable(Exception):
    """The desktop cannot start on this machine; the test is skipped with the reason."""


def start_xvfb(log, screen="1024x768x24"):
    """Starts Xvfb on a display number it picks itself; returns (process, ":N")."""
    read_end, write_end = os.pipe()
    process = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp"],
                               pass_fds=(write_end,), stdout=log, stderr=log, stdin=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + TIMEOUT
    try:
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                stop(process)
                raise Unavailable("Xvfb did not start")
            number += chunk
    finally:
        os.close(read_end)
    return process, ":" + number.decode().strip()


class Screen:
    """A raw RGB picture of a whole screen."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])

    def row(self, y, x=0, width=None):
        width = self.width - x if width is None else width
        i = 3 * (y * self.width + x)
        return self.data[i:i + 3 * width]

    def find(self, needle, verify):
        """Where the bytes `needle` start a row segment such that verify(x, y) holds."""
        for y in range(self.height):
            line = self.row(y)
            at = line.find(needle)
            while at >= 0:
                if at % 3 == 0 and verify(at // 3, y):
                    return at // 3, y
                at = line.find(needle, at + 1)
        return None


# The X window managers, as a session starts them. xfwm4 keeps its settings behind D-Bus, so
# it gets a session bus of its own.
WINDOW_MANAGERS = {
    "openbox": ["openbox", "--sm-disable"],
    "xfwm4": ["dbus-run-session", "--", "xfwm4", "--compositor=off", "--sm-client-disable"],
    "icewm": ["icewm"],
    "fluxbox": ["fluxbox"],
}


class Desktop:
    """Xvfb, optionally with a window manager or a compositor in it; `kind` is "bare" (no window
    manager), one of WINDOW_MANAGERS, "xwayland" or "wayland". With `late` the window manager
    starts only when start_window_manager() is called, as after a session's autostart."""

    def __init__(self, kind, folder, size=(1024, 768), late=False):
        self.kind, self.folder, self.size = kind, folder, size
        self.processes = []
        self.pointer = None  # where weston's pointer is, once known
        self.log = open(folder.file("desktop-%s.log" % kind), "w")
        manager = WINDOW_MANAGERS.get(kind, [])
        needed = ["Xvfb", "xdotool", "import", "xprop"] + [word for word in manager if not word.startswith("-")] + {
            "xwayland": ["weston", "Xwayland"], "wayland": ["weston"]}.get(kind, [])
        missing = [tool for tool in needed if not shutil.which(tool)]
        if missing:
            raise Unavailable("needs " + ", ".join(missing))
        self.display = self._start_xvfb()
        self.x_env = dict(os.environ, DISPLAY=self.display)
        for name in ("WAYLAND_DISPLAY", "XAUTHORITY", "SDL_VIDEODRIVER", "XDG_SESSION_TYPE"):
            self.x_env.pop(name, None)
        self.game_env = dict(self.x_env, SDL_AUDIODRIVER="dummy",
                             XDG_CONFIG_HOME=folder.file("config"))
        if kind in WINDOW_MANAGERS and not late:
            self.start_window_manager()
        elif kind in ("xwayland", "wayland"):
            self._start_weston()

    def logs(self, lines=40):
        """The last lines the servers and the window manager wrote, for a failure's message."""
        text = []
        for name in ("desktop-%s.log" % self.kind, "weston.log"):
            path = self.folder.file(name)
            if os.path.exists(path):
                self.log.flush()
                with open(path, errors="replace") as f:
                    text.append("%s:\n%s" % (name, "".join(f.readlines()[-lines:])))
        return "\n".join(text)

    def close(self):
        for process in reversed(self.processes):
            stop(process)
        self.log.close()

    # Servers.

    def _spawn(self, command, env, **options):
        process = subprocess.Popen(command, env=env, stdout=self.log, stderr=self.log,
                                   stdin=subprocess.DEVNULL, **options)
        self.processes.append(process)
        return process

    def _start_xvfb(self):
        process, display = start_xvfb(self.log, "%dx%dx24" % self.size)
        self.processes.append(process)
        return display

    def start_window_manager(self):
        """Starts the window manager and waits until it names itself on the root window. Each
        gets a home of its own, where fluxbox and icewm write their first settings."""
        home = tempfile.mkdtemp(prefix="velmora-wm-", dir=self.folder.path)
        # NO_AT_BRIDGE: else xfwm4's toolkit starts an accessibility bus that outlives the test.
        env = dict(self.x_env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), NO_AT_BRIDGE="1")
        if self.kind == "fluxbox":
            # Else its first start asks in a window of its own for a wallpaper tool.
            os.makedirs(os.path.join(home, ".fluxbox"))
            with open(os.path.join(home, ".fluxbox", "overlay"), "w") as f:
                f.write("background: none\n")
        process = self._spawn(WINDOW_MANAGERS[self.kind], env)

        def running():
            if process.poll() is not None:
                raise Unavailable("%s ended at start" % self.kind)
            return "window id" in self.x("xprop", "-root", "_NET_SUPPORTING_WM_CHECK")
        wait_until(running, self.kind)

    def _start_weston(self):
        runtime = tempfile.mkdtemp(prefix="velmora-xdg-", dir=self.folder.path)
        os.chmod(runtime, 0o700)
        socket = "velmora-wl"
        log = self.folder.file("weston.log")
        width, height = self.size
        env = dict(self.x_env, XDG_RUNTIME_DIR=runtime)
        process = self._spawn(["weston", "--backend=x11-backend.so", "--use-pixman", "--xwayland",
                               "--socket=" + socket, "--width=%d" % width, "--height=%d" % height,
                               "--log=" + log, "--no-config"], env)

        def listening():
            if process.poll() is not None:
                raise Unavailable("weston ended at start (see %s)" % log)
            if not os.path.exists(os.path.join(runtime, socket)) or not os.path.exists(log):
                return None
            with open(log) as f:
                text = f.read()
            for line in text.splitlines():
                if "xserver listening on display" in line:
                    display = line.split()[-1]
                    if "failed to bind to @/tmp/.X11-unix/X%s:" % display[1:] in text:
                        raise AssertionError("weston serves X display %s, whose socket another X server holds: the "
                                             "game would reach that one (weston 10 without a time zone)" % display)
                    return display
            return None
        xwayland_display = wait_until(listening, "weston")
        # The shell's panel is the sign that the desktop is up.
        self.game_env = dict(self.game_env, XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=socket)
        if self.kind == "wayland":
            # The decoration plugin SDL loads and unloads through libdecor leaves allocations
            # behind whose stacks no longer name a library; our own code is leak-checked on the
            # other desktops.
            self.game_env.update(SDL_VIDEODRIVER="wayland", LSAN_OPTIONS="detect_leaks=0")
            self.game_env.pop("DISPLAY", None)
        else:
            self.game_env.update(DISPLAY=xwayland_display)
            self.game_env.pop("WAYLAND_DISPLAY", None)

    # Hands and eyes, on the Xvfb display (weston's own window in it passes them on).

    def x(self, *command):
        return subprocess.run(command, env=self.x_env, capture_output=True, text=True, timeout=TIMEOUT).stdout

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], env=self.x_env, check=True, timeout=TIMEOUT,
                       capture_output=True)

    def screen(self):
        path = self.folder.file("screen.rgb")
        subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:" + path], env=self.x_env, check=True,
                       timeout=TIMEOUT, capture_output=True)
        with open(path, "rb") as f:
            data = f.read()
        width, height = self.size
        if len(data) != 3 * width * height:
            raise AssertionError("a screenshot of %d bytes" % len(data))
        return Screen(width, height, data)

    def save_png(self, name):
        """A picture of the screen in the game's folder, and in $VELMORA_E2E_SHOTS when set."""
        path = self.folder.file(name)
        subprocess.run(["import", "-window", "root", "png24:" + path], env=self.x_env, timeout=TIMEOUT,
                       capture_output=True)
        keep = os.environ.get("VELMORA_E2E_SHOTS")
        if keep and os.path.exists(path):
            os.makedirs(keep, exist_ok=True)
            shutil.copy(path, os.path.join(keep, "%s-%s" % (self.kind, name)))

    def move(self, x, y):
        if self.kind not in ("xwayland", "wayland"):
            self.xdotool("mousemove", str(x), str(y))
            return
        # Weston's X11 window takes the pointer's motion as relative steps, so a jump lands
        # elsewhere: home both pointers in the corner once, then walk.
        if self.pointer is None:
            for _ in range(2 + max(self.size) // 100):
                self.xdotool("mousemove_relative", "--", "-100", "-100")
            self.pointer = (0, 0)
        px, py = self.pointer
        while (px, py) != (x, y):
            dx, dy = max(-40, min(40, x - px)), max(-40, min(40, y - py))
            self.xdotool("mousemove_relative", "--", str(dx), str(dy))
            px, py = px + dx, py + dy
        self.pointer = (x, y)

    def click(self, x, y):
        self.move(x, y)
        time.sleep(0.1)
        self.xdotool("click", "1")

    def hold_click(self, x, y, held=0.3):
        """A press held as a hand holds it; the game samples the button once a frame."""
        self.move(x, y)
        time.sleep(0.1)
        self.xdotool("mousedown", "1")
        time.sleep(held)
        self.xdotool("mouseup", "1")

    def key(self, name, held=0.2):
        self.xdotool("keydown", name)
        time.sleep(held)
        self.xdotool("keyup", name)

    def alt_enter(self):
        """Alt held round Enter, as a hand does it: the game's snapshot sees both down."""
        self.xdotool("keydown", "Alt_L")
        time.sleep(0.1)
        self.key("Return", held=0.1)
        time.sleep(0.1)
        self.xdotool("keyup", "Alt_L")

    def game_window(self):
        """The X window of the game on an X desktop, and its client area: (id, x, y, w, h)."""
        found = self.x("xdotool", "search", "--onlyvisible", "--name", "^Velmora$").split()
        if len(found) != 1:
            return None
        out = self.x("xdotool", "getwindowgeometry", "--shell", found[0])
        values = dict(line.split("=", 1) for line in out.split())
        return found[0], int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def start_game(self, cwd, out, err, *arguments):
        return subprocess.Popen([os.path.join(e2e.BUILD_DIR, "velmora"), *arguments], cwd=cwd, env=self.game_env,
                                stdout=out, stderr=err, stdin=subprocess.DEVNULL)


def reference_frames():
    """The start and the play screen as the scripted runner draws them: (width, height, rows)."""
    reference = e2e.GameFolder()
    try:
        run = e2e.run_script(reference, "frames 30\nshot start.png\nkey Enter down\nframes 12\n"
                                        "key Enter up\nframes 48\nshot play.png\nclose\n")
        if run.returncode != 0:
            raise AssertionError(run.stderr)
        return e2e.read_png(reference.file("start.png")), e2e.read_png(reference.file("play.png"))
    finally:
        reference.remove()


def hover_frame(x, y):
    """The start screen with the pointer resting at (x, y) of the frame."""
    reference = e2e.GameFolder()
    try:
        run = e2e.run_script(reference, "frames 2\nmouse %d %d\nframes 40\nshot hover.png\nclose\n" % (x, y))
        if run.returncode != 0:
            raise AssertionError(run.stderr)
        return e2e.read_png(reference.file("hover.png"))
    finally:
        reference.remove()


def frame_bytes(frame, x, y, width, scale=1):
    _, _, rows = frame
    return bytes(c for p in rows[y][x:x + width] for c in p[:3] * scale)


def locate(screen, frame, scale=1, samples=((10, 460), (600, 470), (320, 240), (100, 100))):
    """Where on the screen the frame shows, magnified by a whole `scale`: the top-left of its
    first pixel, or None. The row segment looked for is the frame's bottom bar, which does not
    move; the samples check the rest loosely, since stars twinkle."""
    needle = frame_bytes(frame, 8, 470, 96, scale)
    _, _, rows = frame

    def verify(x, y):
        left, top = x - 8 * scale, y - 470 * scale
        if left < 0 or top < 0 or left + 640 * scale > screen.width or top + 480 * scale > screen.height:
            return False
        close = 0
        for sx, sy in samples:
            a, b = screen.pixel(left + sx * scale, top + sy * scale), rows[sy][sx][:3]
            close += all(abs(p - q) <= 24 for p, q in zip(a, b))
        return close >= len(samples) - 1
    found = screen.find(needle, verify)
    return None if found is None else (found[0] - 8 * scale, found[1] - 470 * scale)


def share_like(screen, left, top, frame, scale=1, step=4, area=(0, 0, 640, 480)):
    """The share of frame pixels (every `step`-th, within `area`: x, y, width, height) that the
    screen shows within a few steps, with the frame shown at (left, top) magnified by `scale`."""
    _, _, rows = frame
    same = total = 0
    ax, ay, aw, ah = area
    for y in range(ay, ay + ah, step):
        for x in range(ax, ax + aw, step):
            sx, sy = int(left + (x + 0.5) * scale), int(top + (y + 0.5) * scale)
            if not (0 <= sx < screen.width and 0 <= sy < screen.height):
                continue
            total += 1
            same += all(abs(p - q) <= 8 for p, q in zip(screen.pixel(sx, sy), rows[y][x][:3]))
    return same / total if total else 0.0
