# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The game meeting faults: a damaged property file, pictures, sounds and music; a read-only or
full disk; a kill while saving; no sound output. It goes on without what is missing, says so
once on stderr with the path, and never loses the player's record."""
import concurrent.futures
import os
import random
import re
import resource
import shutil
import signal
import struct
import subprocess
import time
import unittest
import zlib

import e2e

PROPS = os.path.join("data", "properties.xml")
# maxLevel 3, maxGifts 10 (a 0x0A byte, so 12 bytes stored), bestScore 1, music 1, sound 4, windowed.
RECORD = e2e.encode_record(bytes([3, 10, 0, 1, 0, 1, 4, 1, 0, 0, 0]))
# 24 s of play in 600 frames of 0.04 s, long enough for several catches and three requests of gift3.
FRAMES = 600
PLAY = "dt 0.04\n" + e2e.start_and_play(FRAMES)
SEED = ("--seed", "1")


def shipped(path):
    with open(os.path.join(e2e.SOURCE_DIR, path), "rb") as f:
        return f.read()


def write(folder, path, data):
    with open(folder.file(path), "wb") as f:
        f.write(data)


def without(pattern):
    """A preparation that takes the first match of `pattern` out of the property file."""
    def prepare(folder):
        text = shipped(PROPS).decode()
        edited = re.sub(pattern, "", text, count=1, flags=re.S)
        assert edited != text, pattern
        write(folder, PROPS, edited.encode())
    return prepare


def record_fields(state):
    r = state["record"]
    return (bytes([r["maxLevel"]]) + r["maxGifts"].to_bytes(2, "little") + r["bestScore"].to_bytes(2, "little") +
            bytes([r["musicVolume"], r["soundVolume"]]) + r["windowed"].to_bytes(4, "little"))


class FaultTestCase(e2e.GameTestCase):
    def setUp(self):
        super().setUp()
        self.folder.write_record(RECORD)

    def run_each(self, preparations, script=PLAY, options=SEED):
        """Runs `script` side by side in a fresh game folder (holding RECORD) per preparation;
        returns {name: run}."""
        def one(prepare):
            folder = e2e.GameFolder()
            self.addCleanup(folder.remove)
            folder.write_record(RECORD)
            prepare(folder)
            return e2e.run_script(folder, script, *options)
        with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 4) as pool:
            futures = {name: pool.submit(one, prepare) for name, prepare in preparations.items()}
            return {name: future.result() for name, future in futures.items()}

    def assertClean(self, run):
        self.assertNotIn("AddressSanitizer", run.stderr)
        self.assertNotIn("runtime error", run.stderr)

    def assertNamedOnce(self, run, text):
        """Exactly one of the game's stderr lines names `text`, and no line comes twice."""
        lines = e2e.messages(run.stderr)
        self.assertEqual(len([line for line in lines if text in line]), 1, run.stderr)
        self.assertEqual(len(lines), len(set(lines)), run.stderr)

    def assertPlayedAndSaved(self, run):
        """The game played every frame, closed cleanly and wrote a whole record that keeps the
        previous best results and options."""
        self.assertClean(run)
        self.assertEqual(run.lines[-1], "exit: 0", run.stdout + run.stderr)
        self.assertEqual(run.returncode, 0)
        state = run.state()
        self.assertEqual(state["frame"], FRAMES + 2)
        self.assertEqual(state["state"]["onStartScreen"], 0)
        data = e2e.decode_record(run.folder.record_bytes())
        self.assertIsNotNone(data, run.folder.record_bytes())
        old = e2e.decode_record(RECORD)
        for start, end in ((0, 1), (1, 3), (3, 5)):  # best level, gifts, score: never lowered
            self.assertGreaterEqual(int.from_bytes(data[start:end], "little"),
                                    int.from_bytes(old[start:end], "little"))
        self.assertEqual(data[5:], old[5:], "the options are kept")
        return state


class PropertyFileTest(FaultTestCase):
    def test_without_a_root_a_box_names_the_file_and_the_game_ends_with_status_1(self):
        def text(data):
            return lambda folder: write(folder, PROPS, data)
        runs = self.run_each({
            "missing": lambda folder: os.remove(folder.file(PROPS)),
            "empty": text(b""),
            "only a named Properties": text(b'<Properties Name="Velmora"><Game><Level/></Game></Properties>\n'),
            "no Properties at all": text(b'<?xml version="1.0"?>\n<Game><Level/></Game>\n'),
            "cut before the root": text(shipped(PROPS).split(b"<Properties>")[0]),
        })
        for name, run in runs.items():
            with self.subTest(name):
                self.assertClean(run)
                boxes = [line for line in run.lines if line.startswith("message-box: ")]
                self.assertTrue(boxes and "data/properties.xml" in boxes[0], run.stdout)
                self.assertEqual(run.lines[-1], "exit: 1")
                self.assertEqual(run.returncode, 1)
                self.assertEqual(run.folder.record_bytes(), RECORD)
                self.assertFalse(os.path.exists(run.folder.file("state.json")))

    def test_a_missing_element_is_named_once_and_the_game_plays_on(self):
        runs = self.run_each({
            "Game": without(r"<Game>.*</Game>"),
            "StartScreen": without(r"<StartScreen>.*</StartScreen>"),
            "Options": without(r'<GUIButton Name="Options".*?/>'),
            "Pause": without(r'<GUIButton Name="Pause".*?/>'),
            "gift3": without(r'<Gift Name="gift3".*?/>'),
            "smile1": without(r'<Smile Name="smile1".*?/>'),
            "Rabbit": without(r"<Rabbit>.*?</Rabbit>"),
            "Background": without(r'<GUIBPicture Name="Background">.*?</GUIBPicture>'),
        })
        for element, run in runs.items():
            with self.subTest(element):
                self.assertNamedOnce(run, element)
                state = self.assertPlayedAndSaved(run)
                if element == "smile1":
                    # Every catch looks the element up again; without smiles no gift is counted.
                    self.assertGreater(state["state"]["score"], 5, "more than one catch")
                    self.assertEqual(state["state"]["giftsCaught"], 0)

    def test_a_file_cut_off_in_the_middle_loads_what_it_holds(self):
        whole = shipped(PROPS)
        cuts = {
            "half way": len(whole) // 2,
            "inside a start tag": whole.index(b'<GUIButton Name="Pause"') + 14,
            "inside a value": whole.index(b'ImageFName="gift5.png"') + 15,
            "before the last end tag": whole.rindex(b"</Properties>"),
        }
        runs = self.run_each({name: (lambda cut: lambda folder: write(folder, PROPS, whole[:cut]))(cut)
                              for name, cut in cuts.items()})
        for name, run in runs.items():
            with self.subTest(name):
                self.assertPlayedAndSaved(run)
                lines = e2e.messages(run.stderr)
                self.assertEqual(len(lines), len(set(lines)), run.stderr)
                if name == "before the last end tag":
                    self.assertEqual(lines, [], "the file holds every element")
                else:
                    self.assertTrue(lines, "a cut file lacks elements and says so")
        self.assertTrue(any("Pause" in line for line in e2e.messages(runs["inside a start tag"].stderr)))


class PictureTest(FaultTestCase):
    def test_a_damaged_picture_is_named_once_and_the_game_plays_on(self):
        cases = [(picture, how) for picture in ("rabbit.png", "gift3.png")
                 for how in ("missing", "empty", "truncated", "garbage")]
        cases += [("smile.png", "truncated"), ("play_tile1.png", "garbage"), ("button_pause.png", "empty"),
                  ("start_tile2.png", "missing")]
        runs = self.run_each({case: (lambda p, h: lambda folder: e2e.damage(folder.file("data", "images", p), h))(*case)
                              for case in cases})
        for (picture, how), run in runs.items():
            with self.subTest(picture=picture, how=how):
                self.assertNamedOnce(run, "data/images/" + picture)
                state = self.assertPlayedAndSaved(run)
                self.assertGreater(state["state"]["score"], 0, "the game logic goes on")


class SoundTest(FaultTestCase):
    def test_a_damaged_sound_or_module_is_named_once_and_its_events_are_silent(self):
        cases = [(path, how) for path in ("data/sounds/get.ogg", "data/music/game.mod")
                 for how in ("missing", "empty", "truncated", "garbage")]
        runs = self.run_each({case: (lambda p, h: lambda folder: e2e.damage(folder.file(p), h))(*case)
                              for case in cases})
        for (path, how), run in runs.items():
            with self.subTest(path=path, how=how):
                state = self.assertPlayedAndSaved(run)
                loads = [c for c in state["audio"] if c.get("path") == path]
                self.assertEqual(len(loads), 1)
                if how == "truncated" and loads[0]["handle"] != 0:
                    # The decoder kept what it could read; nothing was missing to report.
                    self.assertEqual([line for line in e2e.messages(run.stderr) if path in line], [])
                    continue
                self.assertEqual(loads[0]["handle"], 0)
                self.assertNamedOnce(run, path)
                handle_key = "sample" if path.endswith(".ogg") else "music"
                later = [c for c in state["audio"] if c.get(handle_key) == 0]
                self.assertTrue(later, "the game still makes its calls, on handle 0")

    def test_damaged_sound_files_are_mixed_for_a_game_minute_without_harm(self):
        # velmora-script never renders sound; the soak program pulls the output every frame.
        def soak(how):
            folder = e2e.GameFolder()
            self.addCleanup(folder.remove)
            e2e.damage(folder.file("data/sounds/get.ogg"), how)
            e2e.damage(folder.file("data/music/game.mod"), how)
            return subprocess.run([os.path.join(e2e.BUILD_DIR, "velmora-soak"), "--frames", "3600",
                                   "--data", folder.file("data")], capture_output=True, text=True, timeout=600)
        with concurrent.futures.ThreadPoolExecutor(2) as pool:
            runs = dict(zip(("truncated", "garbage"), pool.map(soak, ("truncated", "garbage"))))
        for how, run in runs.items():
            with self.subTest(how=how):
                self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
                self.assertNotIn("AddressSanitizer", run.stderr)
                self.assertNotIn("runtime error", run.stderr)

    def test_without_a_sound_device_the_game_plays_in_silence(self):
        run = self.run_script(PLAY, "--no-audio", *SEED)
        state = self.assertPlayedAndSaved(run)
        self.assertEqual(len(e2e.calls(state, "OpenOutput")), 1)
        self.assertGreater(state["state"]["score"], 0)
        self.assertTrue(e2e.calls(state, "PlaySampleAt"), "catches still play their (silent) chime")


class SavingTest(FaultTestCase):
    def setUp(self):
        super().setUp()
        self.mount_point = None

    def tearDown(self):
        # Before the folder goes: a file system mounted inside it would stop the removal.
        if self.mount_point:
            subprocess.run(["umount", "-l", self.mount_point], check=False)
        super().tearDown()

    def assertSaveFailedAndRecordKept(self, run):
        self.assertClean(run)
        self.assertEqual(run.lines[-1], "exit: 0", run.stdout + run.stderr)
        self.assertEqual(run.returncode, 0)
        self.assertNamedOnce(run, "data/player.dat")
        self.assertEqual(self.folder.record_bytes(), RECORD)
        self.assertEqual(temporaries(self.folder), [], "nothing left behind")
        self.assertGreater(run.state()["state"]["score"], 1, "the run had a better score to save")

    def test_a_read_only_data_folder_fails_the_save_and_keeps_the_record(self):
        prefix = []
        if os.geteuid() == 0:
            # Root writes into a read-only folder all the same: play as nobody.
            prefix = e2e.other_user_prefix()
            if prefix is None:
                self.skipTest("running as root, with neither setpriv nor runuser to become nobody")
            probe = subprocess.run([*prefix, os.path.join(e2e.BUILD_DIR, "velmora-script")],
                                   capture_output=True, text=True)
            if probe.returncode != 2:
                self.skipTest("nobody cannot run the built program: " + probe.stderr.strip())
            subprocess.run(["chown", "-R", "nobody:", self.folder.path], check=True)
        data = self.folder.file("data")
        os.chmod(data, 0o555)
        try:
            run = e2e.run_script_as(prefix, self.folder, PLAY, *SEED)
        finally:
            os.chmod(data, 0o755)
        self.assertSaveFailedAndRecordKept(run)
        self.assertIn("Permission denied", run.stderr)

    @unittest.skipUnless(shutil.which("mount"), "needs mount (Debian's mount package, which scripts/setup.sh installs)")
    def test_a_full_disk_fails_the_save_and_keeps_the_record(self):
        data = self.folder.file("data")
        shutil.move(data, data + ".copy")
        os.mkdir(data)
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", data],
                                 capture_output=True, text=True)
        if mounted.returncode != 0:
            self.skipTest("cannot mount a small tmpfs: " + mounted.stderr.strip())
        self.mount_point = data
        # The other languages' pictures are not played here and would not fit the small disk.
        for name in sorted(set(os.listdir(data + ".copy")) - {"lang"}):
            source = os.path.join(data + ".copy", name)
            (shutil.copytree if os.path.isdir(source) else shutil.copy)(source, os.path.join(data, name))
        self.folder.write_record(RECORD)
        with open(os.path.join(data, "filler"), "wb", buffering=0) as f:
            try:
                while True:
                    f.write(b"\0" * 4096)
            except OSError:
                pass
        run = self.run_script(PLAY, *SEED)
        self.assertSaveFailedAndRecordKept(run)
        self.assertIn("No space left on device", run.stderr)

    def test_the_runners_stand_in_disks_fail_the_save_as_real_ones_do(self):
        for disk, said in (("full", "No space left on device"), ("read-only", "Permission denied")):
            with self.subTest(disk):
                self.folder.write_record(RECORD)
                run = self.run_script("disk %s\n" % disk + PLAY, *SEED)
                self.assertSaveFailedAndRecordKept(run)
                self.assertIn(said, run.stderr)


class FileSizeLimitTest(FaultTestCase):
    def test_under_ulimit_f_0_the_save_fails_with_a_message_and_the_game_exits_cleanly(self):
        # No state file: under the limit the runner could not write one either.
        script = "dt 0.04\n" + e2e.start_and_play(100).replace("state state.json\n", "")
        path = self.folder.file("test.script")
        with open(path, "w") as f:
            f.write(script)
        run = subprocess.run([os.path.join(e2e.BUILD_DIR, "velmora-script"), *SEED, path], cwd=self.folder.path,
                             capture_output=True, text=True, timeout=600,
                             preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (0, resource.RLIM_INFINITY)))
        self.assertEqual(run.returncode, 0, "not killed by SIGXFSZ: " + run.stderr)
        self.assertEqual(run.stdout.splitlines()[-1], "exit: 0")
        self.assertEqual(e2e.messages(run.stderr),
                         [line for line in e2e.messages(run.stderr) if "data/player.dat" in line and
                          "File too large" in line], run.stderr)
        self.assertEqual(len(e2e.messages(run.stderr)), 1, run.stderr)
        self.assertEqual(self.folder.record_bytes(), RECORD)
        self.assertEqual(temporaries(self.folder), [])


class KillTest(FaultTestCase):
    def start(self, script, *options, env=None):
        path = self.folder.file("test.script")
        with open(path, "w") as f:
            f.write(script)
        return subprocess.Popen([os.path.join(e2e.BUILD_DIR, "velmora-script"), *options, path],
                                cwd=self.folder.path, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)

    def record_read_at_start(self):
        """The record a new start of the game reads (the run ends unsaved, as if killed)."""
        run = self.run_script("state first.json\nframes 1\n")
        return e2e.encode_record(record_fields(run.state("first.json")))

    def test_a_kill_inside_the_save_keeps_the_previous_record(self):
        # The fsync of the new record is held until the kill.
        game = self.start(PLAY, *SEED, env=e2e.staged_fsync_env("hold"))
        self.addCleanup(game.kill)
        self.assertTrue(wait_until_blocked(game), "the game never got stuck")
        self.assertTrue(os.path.exists(self.folder.file("state.json")), "stuck before its close")
        game.send_signal(signal.SIGKILL)
        game.wait(timeout=60)
        self.assertEqual(self.folder.record_bytes(), RECORD)
        self.assertEqual(len(temporaries(self.folder)), 1, "the killed save's temporary")
        self.assertEqual(self.record_read_at_start(), RECORD)

    def test_the_runners_stand_in_kill_while_saving_keeps_the_previous_record(self):
        run = self.run_script("disk kill-on-save\n" + PLAY, *SEED)
        self.assertEqual(run.returncode, -signal.SIGKILL, run.stdout + run.stderr)
        self.assertEqual(self.folder.record_bytes(), RECORD)
        self.assertEqual(len(temporaries(self.folder)), 1, "the killed save's temporary")
        self.assertEqual(self.record_read_at_start(), RECORD)

    def test_kills_closing_in_on_the_save_leave_the_old_or_the_new_record_whole(self):
        # Best level 0 before: any run that starts play saves a record of its own.
        old = e2e.encode_record(bytes([0, 10, 0, 1, 0, 1, 4, 1, 0, 0, 0]))
        script = "dt 0.04\n" + e2e.start_and_play(100)
        self.folder.write_record(old)
        started = time.monotonic()
        self.run_script(script, *SEED)
        new = self.folder.record_bytes()
        self.assertNotEqual(new, old, "the run must leave a record of its own")
        # Each kill halves the span that holds the moment of the save (the old record before
        # it, the new one after), so the later kills land around that moment.
        early, late = 0.0, 1.5 * (time.monotonic() - started)
        rng = random.Random(10)
        outcomes = {old: 0, new: 0}
        for _ in range(12):
            self.folder.write_record(old)
            delay = (early + late) / 2 * rng.uniform(0.97, 1.03)
            game = self.start(script, *SEED)
            time.sleep(delay)
            game.send_signal(signal.SIGKILL)
            game.wait(timeout=60)
            after = self.folder.record_bytes()
            self.assertIn(after, outcomes)
            outcomes[after] += 1
            if after == old:
                early = delay
            else:
                late = delay
            # Whatever the kill left behind, the next start reads the record, not a stray file.
            self.assertEqual(self.record_read_at_start(), after)
        print("12 kills: %d left the old record, %d the new one; the last ones about %.3f s after the start"
              % (outcomes[old], outcomes[new], (early + late) / 2))

    def test_a_stray_temporary_file_is_ignored_and_left_alone(self):
        # What a kill inside an earlier save leaves, and files that only look like it.
        strays = {"part of a record": RECORD[:5], "garbage": b"\xff" * 40, "empty": b""}
        names = ("player.dat.tmp", "player.dat.tmp.Xy12Ab")
        runs = self.run_each({name: (lambda data: lambda folder: [write(folder, "data/" + n, data) for n in names])(data)
                              for name, data in strays.items()})
        for name, run in runs.items():
            with self.subTest(name):
                state = self.assertPlayedAndSaved(run)
                self.assertEqual(e2e.encode_record(record_fields(state)), RECORD, "read from player.dat")
                self.assertNotEqual(run.folder.record_bytes(), RECORD, "the new record replaced it")
                self.assertEqual(temporaries(run.folder), sorted(names))
                for n in names:
                    with open(run.folder.file("data", n), "rb") as f:
                        self.assertEqual(f.read(), strays[name])


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


# Small files whose headers promise pictures of 60000 by 60000 pixels (14 GB decoded).
PNG_BOMB = (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", 60000, 60000, 8, 6, 0, 0, 0)) +
            png_chunk(b"IDAT", zlib.compress(b"\0" * 4096)) + png_chunk(b"IEND", b""))
BMP_BOMB = (b"BM" + struct.pack("<IHHI", 70, 0, 0, 70) +
            struct.pack("<IiiHHIIiiII", 40, 60000, 60000, 1, 32, 0, 0, 2835, 2835, 0, 0) + b"\0" * 16)
JPEG_BOMB = (b"\xff\xd8" + b"\xff\xe0" + struct.pack(">H", 16) + b"JFIF\0\1\1\0\0\1\0\1\0\0" +
             b"\xff\xc0" + struct.pack(">HBHHB", 17, 8, 60000, 60000, 3) + b"\1\x11\0\2\x11\0\3\x11\0" + b"\xff\xd9")


def sparse(size):
    def prepare(path):
        with open(path, "wb") as f:
            f.truncate(size)
    return prepare


def long_ogg(path, seconds):
    """An Ogg Vorbis file of `seconds` of silence (small: silence costs the encoder nothing)."""
    sox = subprocess.Popen(["sox", "-q", "-n", "-r", "8000", "-c", "1", "-b", "16", "-e", "signed", "-t", "raw", "-",
                            "trim", "0", str(seconds)], stdout=subprocess.PIPE)
    with sox.stdout:
        subprocess.run(["oggenc", "-Q", "-q", "-1", "--raw", "--raw-rate=8000", "--raw-chan=1", "-o", path, "-"],
                       stdin=sox.stdout, check=True)
    sox.wait()


class HardeningTest(FaultTestCase):
    """Data files made to cost memory or time out of all proportion, odd files in place of the
    record, and a second copy of the game saving at the same moment."""

    def test_files_that_ask_for_unbounded_memory_are_named_once_and_the_game_plays_on(self):
        def picture(name, make):
            return lambda folder: make(folder.file("data", "images", name))

        def put(data):
            def make(path):
                with open(path, "wb") as f:
                    f.write(data)
            return make

        cases = {
            "data/images/gift3.png": picture("gift3.png", put(PNG_BOMB)),
            "data/images/smile.png": picture("smile.png", put(BMP_BOMB)),
            "data/images/rabbit.png": picture("rabbit.png", put(JPEG_BOMB)),
            "data/images/gift5.png": picture("gift5.png", sparse(4 << 30)),
            "texture from image \"data/images/gift3.png\"": lambda folder: write(folder, PROPS, re.sub(
                rb'(<Gift Name="gift3"[^>]*?)Width="64" Height="64"([^>]*?)NumFrames="4"',
                rb'\1Width="16384" Height="16384"\2NumFrames="255"', shipped(PROPS), count=1)),
            "data/sounds/get.ogg": lambda folder: long_ogg(folder.file("data", "sounds", "get.ogg"), 600),
        }
        started = time.monotonic()
        runs = self.run_each(cases)
        elapsed = time.monotonic() - started
        for named, run in runs.items():
            with self.subTest(named):
                self.assertNamedOnce(run, named)
                self.assertPlayedAndSaved(run)
        self.assertIn("longer than 60 s", runs["data/sounds/get.ogg"].stderr)
        peak_mb = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
        print("%d runs in %.1f s, the largest peak resident size %.0f MB" % (len(runs), elapsed, peak_mb))
        self.assertLess(peak_mb, 1024, "no run came near the sizes the files ask for")

    def test_odd_files_in_place_of_the_record_and_the_property_file(self):
        elsewhere = {}

        def fifo(folder):
            os.remove(folder.file("data", "player.dat"))
            os.mkfifo(folder.file("data", "player.dat"))

        def linked(folder):
            target = folder.file("elsewhere.dat")
            os.rename(folder.file("data", "player.dat"), target)
            os.symlink("../elsewhere.dat", folder.file("data", "player.dat"))
            elsewhere[folder.path] = target

        def planted(folder):
            write(folder, "victim", b"keep me")
            os.symlink("../victim", folder.file("data", "player.dat.tmp"))

        runs = self.run_each({"FIFO record": fifo, "linked record": linked, "planted temporary": planted})
        fifo_run = runs["FIFO record"]
        self.assertNamedOnce(fifo_run, "data/player.dat")
        self.assertIn("not a regular file", fifo_run.stderr)
        self.assertEqual(fifo_run.lines[-1], "exit: 0")
        self.assertIsNotNone(e2e.decode_record(fifo_run.folder.record_bytes()), "a regular record now")

        linked_run = runs["linked record"]
        self.assertPlayedAndSaved(linked_run)
        self.assertTrue(os.path.islink(linked_run.folder.file("data", "player.dat")), "the link stays")
        self.assertNotEqual(linked_run.folder.record_bytes(), RECORD, "the file it leads to has the new record")

        planted_run = runs["planted temporary"]
        self.assertPlayedAndSaved(planted_run)
        with open(planted_run.folder.file("victim"), "rb") as f:
            self.assertEqual(f.read(), b"keep me")
        self.assertTrue(os.path.islink(planted_run.folder.file("data", "player.dat.tmp")))

        zero = e2e.GameFolder()
        self.addCleanup(zero.remove)
        os.remove(zero.file(PROPS))
        os.symlink("/dev/zero", zero.file(PROPS))
        run = e2e.run_script(zero, PLAY, *SEED, timeout=60)
        self.assertEqual(run.lines[-1], "exit: 1")
        self.assertEqual(e2e.messages(run.stderr),
                         ['velmora: cannot read "data/properties.xml": not a regular file'])

    def test_two_copies_closing_at_once_leave_one_whole_record(self):
        script = "dt 0.04\n" + e2e.start_and_play(100)
        slow = e2e.staged_fsync_env(1.0)  # inside its save while the other copy saves
        with concurrent.futures.ThreadPoolExecutor(2) as pool:
            runs = list(pool.map(lambda env: e2e.run_script(self.folder, script, *SEED, env=env), (slow, None)))
        for run in runs:
            self.assertClean(run)
            self.assertEqual(run.lines[-1], "exit: 0", run.stderr)
            self.assertEqual(e2e.messages(run.stderr), [])
        self.assertIsNotNone(e2e.decode_record(self.folder.record_bytes()), self.folder.record_bytes())
        self.assertEqual(temporaries(self.folder), [])


class TerminationTest(FaultTestCase):
    def test_sigterm_with_the_options_dialog_open_ends_the_game_and_saves_the_record(self):
        # Best level 0 before: the run's level 1 raises it, so the saved record differs.
        old = e2e.encode_record(bytes([0, 10, 0, 1, 0, 1, 4, 1, 0, 0, 0]))
        self.folder.write_record(old)
        x, y = e2e.button_centre(self.folder, "Game", "Options")
        game = e2e.LiveGame(self.folder, *SEED)
        self.addCleanup(game.process.kill)
        game.send("frames 1", "key Enter down", "frames 1", "key Enter up", "frames 10",
                  "mouse %d %d" % (x, y), "frames 3", "press", "frames 1")
        inside = game.state()  # answered from inside the dialog's loop
        self.assertEqual(inside["framework"]["ready"], 0, "the dialog is open and the game paused")
        game.process.send_signal(signal.SIGTERM)  # taken at once, while the runner waits for a line
        status, out, err = game.finish()
        self.assertNotIn("AddressSanitizer", err)
        self.assertNotIn("runtime error", err)
        self.assertEqual(status, 0)
        self.assertEqual(out.splitlines()[-1], "exit: 0", out + err)
        data = e2e.decode_record(self.folder.record_bytes())
        self.assertIsNotNone(data)
        self.assertEqual(data[0], 1, "the run's level saved")
        self.assertEqual(data[5:], e2e.decode_record(old)[5:], "the options as they were: the dialog was cancelled")


def temporaries(folder):
    return sorted(name for name in os.listdir(folder.file("data")) if name.startswith("player.dat.tmp"))


def wait_until_blocked(process, timeout=120):
    """True once the process sleeps with its CPU time standing still for half a second."""
    deadline = time.monotonic() + timeout
    last = None
    while time.monotonic() < deadline and process.poll() is None:
        try:
            with open("/proc/%d/stat" % process.pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except FileNotFoundError:
            return False
        now = (fields[0], fields[11], fields[12])  # state, user and system time
        if last == now and now[0] == "S":
            return True
        last = now
        time.sleep(0.5)
    return False


if __name__ == "__main__":
    e2e.main()
