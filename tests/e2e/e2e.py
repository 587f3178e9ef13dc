# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Shared pieces of the end-to-end tests: a scratch game folder, running velmora-script, and
reading its state and frames."""
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse
import zlib

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD_DIR = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(SOURCE_DIR, "build")


def language_env(language):
    """The environment of a player who chose `language` through LANGUAGE, in the tests' own
    locale (tests/CMakeLists.txt): glibc translates nothing in C or C.UTF-8."""
    return dict(os.environ, LC_ALL="", LC_MESSAGES="", LANG="en_US.UTF-8",
                LOCPATH=os.path.join(BUILD_DIR, "test-locale"), LANGUAGE=language)


class GameFolder:
    """A temporary working folder whose data/ mirrors the shipped data/ (without player.dat)."""

    def __init__(self):
        self.path = tempfile.mkdtemp(prefix="velmora-e2e-")
        data = os.path.join(self.path, "data")
        shutil.copytree(os.path.join(SOURCE_DIR, "data"), data,
                        ignore=shutil.ignore_patterns("player.dat*"))

    def file(self, *parts):
        return os.path.join(self.path, *parts)

    def record_bytes(self):
        path = self.file("data", "player.dat")
        if not os.path.exists(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def write_record(self, data):
        with open(self.file("data", "player.dat"), "wb") as f:
            f.write(data)

    def remove(self):
        for root, dirs, _ in os.walk(self.path):
            for d in dirs:
                os.chmod(os.path.join(root, d), 0o755)
        shutil.rmtree(self.path, ignore_errors=True)


class Run:
    def __init__(self, folder, completed):
        self.folder = folder
        self.returncode = completed.returncode
        self.stdout = completed.stdout
        self.stderr = completed.stderr
        self.lines = [line for line in completed.stdout.splitlines() if line]

    def state(self, name="state.json"):
        with open(self.folder.file(name)) as f:
            return json.load(f)


def run_script(folder, script, *options, timeout=600, env=None):
    path = folder.file("test.script")
    with open(path, "w") as f:
        f.write(script)
    command = [os.path.join(BUILD_DIR, "velmora-script"), *options, path]
    completed = subprocess.run(command, cwd=folder.path, capture_output=True, text=True, timeout=timeout,
                               env=env)
    return Run(folder, completed)


def read_png(path):
    """Returns (width, height, rows of (r, g, b, a) tuples) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height, colour = 8, b"", 0, 0, 6
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "unsupported PNG"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append([tuple(line[x * channels:x * channels + channels]) + ((255,) if channels == 3 else ())
                     for x in range(width)])
        previous = line
    return width, height, rows


class GameTestCase(unittest.TestCase):
    def setUp(self):
        self.folder = GameFolder()

    def tearDown(self):
        self.folder.remove()

    def run_script(self, script, *options):
        run = run_script(self.folder, script, *options)
        self.assertNotIn("AddressSanitizer", run.stderr)
        self.assertNotIn("runtime error", run.stderr)
        return run


def staged_fsync_env(delay):
    """An environment in which the game's fsync of its record waits `delay` seconds first, or for
    ever when `delay` is "hold" (tests/support/fsync_shim.c)."""
    env = dict(os.environ, LD_PRELOAD=os.path.join(BUILD_DIR, "velmora_fsync_shim.so"),
               VELMORA_FSYNC_DELAY=str(delay))
    # The shim is loaded before a sanitizer's runtime, which that runtime would refuse.
    env["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "verify_asan_link_order=0"]))
    return env


def main():
    unittest.main(argv=[sys.argv[0]], verbosity=2)


class LiveGame:
    """velmora-script fed line by line through a pipe, so a test can look at the state and
    decide what to do next (the autoplay below steers that way)."""

    def __init__(self, folder, *options):
        self.folder = folder
        self.script_pipe = folder.file("script.fifo")
        self.state_file = folder.file("live-state.json")
        os.mkfifo(self.script_pipe)
        command = [os.path.join(BUILD_DIR, "velmora-script"), *options, self.script_pipe]
        self.process = subprocess.Popen(command, cwd=folder.path, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True)
        self.script = open(self.script_pipe, "w")

    def send(self, *lines):
        for line in lines:
            self.script.write(line + "\n")
        self.script.flush()

    def state(self, timeout=120):
        # The runner renames the state into place whole, so the file is read once it is there.
        if os.path.exists(self.state_file):
            os.remove(self.state_file)
        self.send("state " + self.state_file)
        deadline = time.monotonic() + timeout
        while not os.path.exists(self.state_file):
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise AssertionError("no state from the runner (status %s)" % self.process.poll())
            time.sleep(0.005)
        with open(self.state_file) as f:
            return json.load(f)

    def finish(self, timeout=120):
        """Ends the script; returns (exit status, stdout, stderr)."""
        self.script.close()
        out, err = self.process.communicate(timeout=timeout)
        return self.process.returncode, out, err


def autoplay_target(state):
    """The pointer x that takes the rabbit toward the lowest gift not yet caught and still alive."""
    gifts = [g for g in state["world"]["gifts"] if not g["caught"] and g["alpha"] > 0 and g["row"] >= 0]
    if not gifts:
        return 320
    lowest = max(gifts, key=lambda g: g["y"])
    return lowest["lane"] * 64 + 32


def autoplay(game, frames, chunk=4):
    """Plays `frames` frames, steering every `chunk` frames; returns the last state."""
    state = game.state()
    played = 0
    while played < frames:
        game.send("mouse %d 300" % autoplay_target(state), "frames %d" % chunk)
        played += chunk
        state = game.state()
    return state


def button_centre(folder, screen, name):
    """The centre of a button as data/properties.xml places it (read with velmora-props)."""
    tool = os.path.join(BUILD_DIR, "velmora-props")
    props = folder.file("data", "properties.xml")

    def value(key):
        out = subprocess.run([tool, props, screen + ":", "GUIButton:" + name, "--int", key],
                             capture_output=True, text=True, check=True).stdout
        return int(out)

    width = value("Width") if has(tool, props, screen, name, "Width") else None
    height = value("Height") if has(tool, props, screen, name, "Height") else None
    if width is None or height is None:
        raise AssertionError("button %s needs Width and Height in the property file" % name)
    return value("DestX") + width // 2, value("DestY") + height // 2


def more_url_setting():
    """The build's VELMORA_MORE_URL; empty means "More" opens the shipped data/about.html."""
    with open(os.path.join(BUILD_DIR, "CMakeCache.txt")) as f:
        for line in f:
            if line.startswith("VELMORA_MORE_URL:"):
                return line.rstrip("\n").split("=", 1)[1]
    return ""


def sanitized():
    """Whether the build runs under AddressSanitizer, whose shadow memory no address-space limit admits."""
    with open(os.path.join(BUILD_DIR, "CMakeCache.txt")) as f:
        return any(line.strip() == "VELMORA_SANITIZE:BOOL=ON" for line in f)


def file_url(path):
    return "file://" + urllib.parse.quote(os.path.realpath(path), safe="/-._~")


def has(tool, props, screen, name, key):
    out = subprocess.run([tool, props, screen + ":", "GUIButton:" + name, "--has", key],
                         capture_output=True, text=True, check=True).stdout
    return out.strip() == "true"


def calls(state, name):
    return [c for c in state["audio"] if c["call"] == name]


# Damaged data, other users and kills (test_faults).

def start_and_play(frames, state="state.json"):
    """A script that starts play with Enter, plays `frames` frames, dumps its state and closes."""
    return "key Enter down\nframes 2\nkey Enter up\nframes %d\nstate %s\nclose\n" % (frames, state)


def damage(path, how):
    """Makes the file at `path` missing, empty, cut in the middle or something else entirely."""
    with open(path, "rb") as f:
        data = f.read()
    if how == "missing":
        os.remove(path)
        return
    damaged = {"empty": b"", "truncated": data[:len(data) // 2],
               "garbage": b"Velmora test: this is not what the name says\n" * 4}[how]
    with open(path, "wb") as f:
        f.write(damaged)


def messages(stderr):
    """The game's own lines on stderr, without the sanitizers' summaries or libraries' chatter."""
    return [line for line in stderr.splitlines() if line.lower().startswith("velmora:")]


def encode_record(data):
    return data.replace(b"\n", b"\r\n")


def decode_record(stored):
    """The 11 data bytes of a whole record file, or None when the file is not one."""
    data = stored.replace(b"\r\n", b"\n")
    return data if len(data) == 11 and encode_record(data) == stored else None


def other_user_prefix():
    """A command prefix that runs a program as the unprivileged user nobody, or None."""
    if shutil.which("setpriv"):
        return ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]
    if shutil.which("runuser"):
        return ["runuser", "-u", "nobody", "--"]
    return None


def run_script_as(prefix, folder, script, *options, timeout=600):
    """run_script with the program started through `prefix` (another user, say)."""
    path = folder.file("test.script")
    with open(path, "w") as f:
        f.write(script)
    command = [*prefix, os.path.join(BUILD_DIR, "velmora-script"), *options, path]
    completed = subprocess.run(command, cwd=folder.path, capture_output=True, text=True, timeout=timeout)
    return Run(folder, completed)
