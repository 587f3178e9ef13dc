# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The installed game: what `cmake --install` puts under a prefix, the launcher that runs the game
from the player's own folder, and an uninstall that leaves nothing behind."""
import gzip
import os
import re
import shutil
import subprocess
import tempfile
import types
import unittest

import e2e

# Whatever data/ holds but a player's record goes out with the game.
SHIPPED = sorted(n for n in os.listdir(os.path.join(e2e.SOURCE_DIR, "data")) if not n.startswith("player.dat"))
APP_ID = "org.example.velmora"
# What appstreamcli may say about the metadata, with the reason: AppStream 0.16 (Debian 12) does
# not know the developer tag yet that 1.0 (Debian 13) asks for in place of developer_name.
ACCEPTED_APPSTREAM_INFOS = {"unknown-tag developer": "AppStream 0.16 predates the developer tag"}
ICON_SIZES = [16, 24, 32, 48, 64, 128, 256, 512]


def install(prefix):
    """Installs the build into prefix; returns the installed files as install_manifest.txt lists them."""
    subprocess.run(["cmake", "--install", e2e.BUILD_DIR, "--prefix", prefix],
                   check=True, capture_output=True, text=True, timeout=120)
    with open(os.path.join(e2e.BUILD_DIR, "install_manifest.txt")) as f:
        return [line.rstrip("\n") for line in f if line.strip()]


def files_under(root):
    found = []
    for folder, _, names in os.walk(root):
        found += [os.path.relpath(os.path.join(folder, n), root) for n in names]
    return sorted(found)


class InstallTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="velmora-install-")
        self.addCleanup(shutil.rmtree, self.tmp, ignore_errors=True)
        self.prefix = os.path.join(self.tmp, "prefix")
        self.manifest = install(self.prefix)
        self.user = os.path.join(self.tmp, "xdg")

    def installed(self, *parts, prefix=None):
        return os.path.join(prefix or self.prefix, *parts)

    def launch(self, *args, program=None, env=None, prefix=None, timeout=120):
        environment = dict(os.environ, HOME=self.tmp, XDG_DATA_HOME=self.user)
        environment.pop("VELMORA_PROGRAM", None)
        if program:
            environment["VELMORA_PROGRAM"] = program
        environment.update(env or {})
        environment = {k: v for k, v in environment.items() if v is not None}
        return subprocess.run([self.installed("bin", "velmora", prefix=prefix), *args], env=environment,
                              cwd=self.tmp, capture_output=True, text=True, timeout=timeout)

    def play_headless(self, prefix=None, script_text="frames 5\nclose\n"):
        """Runs the installed scripted runner through the launcher: by default a few frames, then closing."""
        script = os.path.join(self.tmp, "close.script")
        with open(script, "w") as f:
            f.write(script_text)
        runner = self.installed("libexec", "velmora", "velmora-script", prefix=prefix)
        return self.launch(script, program=runner, prefix=prefix)

    def test_layout_under_the_prefix(self):
        for path in [("bin", "velmora"), ("libexec", "velmora", "velmora"),
                     ("libexec", "velmora", "velmora-script")]:
            self.assertTrue(os.access(self.installed(*path), os.X_OK), path)
        data = self.installed("share", "velmora", "data")
        self.assertEqual(sorted(os.listdir(data)), sorted(SHIPPED))
        source = os.path.join(e2e.SOURCE_DIR, "data")
        for folder in [n for n in SHIPPED if os.path.isdir(os.path.join(source, n))]:
            shipped = [p for p in files_under(os.path.join(source, folder)) if "player.dat" not in p]
            self.assertTrue(shipped, folder)
            self.assertEqual(files_under(os.path.join(data, folder)), shipped, folder)
        self.assertFalse([p for p in self.manifest if "player.dat" in p], "the record is the player's own")
        self.assertEqual(sorted(self.manifest), sorted(os.path.join(self.prefix, p)
                                                       for p in files_under(self.prefix)))

    def test_desktop_entry_and_icons(self):
        entry = self.installed("share", "applications", APP_ID + ".desktop")
        self.assertTrue(shutil.which("desktop-file-validate"), "scripts/setup.sh installs desktop-file-utils")
        check = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True, timeout=30)
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
        self.assertEqual(check.stdout.strip(), "", "no warnings or hints either")
        with open(entry) as f:
            lines = f.read().splitlines()
        for line in ["[Desktop Entry]", "Type=Application", "Name=Velmora", "Exec=velmora", "Icon=velmora"]:
            self.assertIn(line, lines)
        # Exec names the launcher, which must lie where a session finds programs.
        self.assertTrue(os.path.isfile(self.installed("bin", "velmora")))
        for size in ICON_SIZES:
            icon = self.installed("share", "icons", "hicolor", "%dx%d" % (size, size), "apps", "velmora.png")
            self.assertEqual(e2e.read_png(icon)[:2], (size, size), icon)
        with open(self.installed("share", "icons", "hicolor", "scalable", "apps", "velmora.svg"), "rb") as a, \
                open(os.path.join(e2e.SOURCE_DIR, "data", "images", "velmora.svg"), "rb") as b:
            self.assertEqual(a.read(), b.read())

    def test_appstream_metadata(self):
        self.assertTrue(shutil.which("appstreamcli"), "scripts/setup.sh installs appstream")
        metainfo_path = self.installed("share", "metainfo", APP_ID + ".metainfo.xml")
        # validate-tree also checks the metadata against the desktop entry and the icons.
        for command in (["validate", metainfo_path], ["validate-tree", self.prefix]):
            check = subprocess.run(["appstreamcli", command[0], "--no-net", "--pedantic", command[1]],
                                   capture_output=True, text=True, timeout=60)
            self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
            self.assertNotRegex(check.stdout, r"(?m)^[EW]: ", "no errors or warnings")
            infos = set(re.findall(r"(?m)^I: [^:]+:[^:]*: (.+)$", check.stdout))
            self.assertLessEqual(infos, set(ACCEPTED_APPSTREAM_INFOS), check.stdout)
        with open(metainfo_path) as f:
            metainfo = f.read()
        for text in ["<id>%s</id>" % APP_ID, "<metadata_license>CC0-1.0</metadata_license>",
                     "<project_license>GPL-3.0-or-later AND CC-BY-SA-4.0</project_license>",
                     '<developer id="org.example">', "<binary>velmora</binary>", '<launchable type="desktop-id">%s.desktop</launchable>' % APP_ID,
                     '<release version="1.1" date="', "<category>ArcadeGame</category>", '<content_rating type="oars']:
            self.assertIn(text, metainfo)
        # The pictures it names are made by the scripted runner and go with the documentation.
        for name in ["start.png", "play.png"]:
            self.assertIn("/screenshots/" + name + "</image>", metainfo)
            shot = self.installed("share", "doc", "velmora", "screenshots", name)
            self.assertEqual(e2e.read_png(shot)[:2], (640, 480), name)

    def test_manual_page(self):
        page = self.installed("share", "man", "man6", "velmora.6.gz")
        with gzip.open(page, "rt") as f:
            source = f.read()
        self.assertTrue(source.startswith('.TH VELMORA 6 "'), source[:40])
        strict = subprocess.run(["groff", "-ww", "-man", "-z"], input=source, capture_output=True, text=True,
                                timeout=30)
        self.assertEqual((strict.returncode, strict.stderr), (0, ""))
        shown = subprocess.run(["man", "--warnings", "-l", "-Tutf8", page], capture_output=True, text=True,
                               timeout=30, env=dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8"))
        self.assertEqual((shown.returncode, shown.stderr), (0, ""))
        # Bold and underline as overstriking (man-db 2.11) or as SGR escapes (2.13) left out.
        text = re.sub("\x1b\\[[0-9;]*m", "", re.sub(".\b", "", shown.stdout))
        for heading in ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "CONTROLS", "FILES", "EXIT STATUS"]:
            self.assertRegex(text, r"(?m)^%s$" % heading)
        for word in ["--fullscreen", "--windowed", "data/player.dat", "XDG_DATA_HOME", "velmora 1.1",
                     "PREFIX/share/velmora/data"]:
            self.assertIn(word, text)

    def test_launcher_runs_the_game_from_the_player_folder(self):
        run = self.play_headless()
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("exit: 0", run.stdout.splitlines())
        data = os.path.join(self.user, "velmora", "data")
        with open(os.path.join(data, "player.dat"), "rb") as f:
            self.assertEqual(len(f.read()), 11)
        for name in SHIPPED:
            link = os.path.join(data, name)
            self.assertTrue(os.path.islink(link), name)
            self.assertEqual(os.path.realpath(link),
                             os.path.realpath(self.installed("share", "velmora", "data", name)))
        self.assertEqual(sorted(os.listdir(data)), sorted(SHIPPED + ["player.dat"]), "no temporary left")
        self.assertNotIn("player.dat", os.listdir(self.installed("share", "velmora", "data")))

    def test_more_opens_the_installed_page(self):
        if e2e.more_url_setting():
            self.skipTest("this build opens the web address " + e2e.more_url_setting())
        source = types.SimpleNamespace(file=lambda *parts: os.path.join(e2e.SOURCE_DIR, *parts))
        x, y = e2e.button_centre(source, "StartScreen", "More")
        run = self.play_headless(script_text="mouse %d %d\nframes 3\npress\nframes 3\n" % (x, y))
        self.assertEqual(run.returncode, 0, run.stderr)
        page = self.installed("share", "velmora", "data", "about.html")
        self.assertIn("open-url: " + e2e.file_url(page), run.stdout.splitlines())

    def test_moved_install_gets_new_links_and_keeps_the_record(self):
        self.assertEqual(self.play_headless().returncode, 0)
        record = os.path.join(self.user, "velmora", "data", "player.dat")
        with open(record, "wb") as f:
            f.write(bytes(range(1, 12)))
        moved = os.path.join(self.tmp, "moved")
        os.rename(self.prefix, moved)
        # A program that only shows where it runs: the launcher itself must leave the record alone.
        run = self.launch("a b", "", "c'd", program=self.write_probe(), prefix=moved)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout.splitlines(),
                         [os.path.realpath(os.path.join(self.user, "velmora")), "[a b]", "[]", "[c'd]"])
        with open(record, "rb") as f:
            self.assertEqual(f.read(), bytes(range(1, 12)))
        for name in SHIPPED:
            self.assertEqual(os.path.realpath(os.path.join(self.user, "velmora", "data", name)),
                             os.path.realpath(os.path.join(moved, "share", "velmora", "data", name)))
        self.assertEqual(self.play_headless(prefix=moved).returncode, 0)

    def write_probe(self):
        probe = os.path.join(self.tmp, "probe")
        with open(probe, "w") as f:
            f.write('#!/bin/sh\npwd -P\nfor a in "$@"; do printf "[%s]\\n" "$a"; done\n')
        os.chmod(probe, 0o755)
        return probe

    def test_launcher_passes_the_command_line_on(self):
        # --help and --version are answered before the player's folder is made.
        for option, first in [("--version", "velmora 1.1"), ("--help", "Usage: velmora ")]:
            run = self.launch(option, env={"XDG_DATA_HOME": None, "HOME": None})
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertTrue(run.stdout.startswith(first), run.stdout)
        self.assertFalse(os.path.exists(self.user))
        run = self.launch("--bogus")
        self.assertEqual(run.returncode, 2)
        self.assertEqual(run.stderr.splitlines()[0], "velmora: unknown option --bogus")

    def test_launcher_reached_through_a_link(self):
        link = os.path.join(self.tmp, "velmora")
        os.symlink(self.installed("bin", "velmora"), link)
        run = subprocess.run([link], env=dict(os.environ, XDG_DATA_HOME=self.user, VELMORA_PROGRAM="true"),
                             capture_output=True, text=True, timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(os.path.realpath(os.path.join(self.user, "velmora", "data", "music")),
                         os.path.realpath(self.installed("share", "velmora", "data", "music")))

    def test_player_folder_follows_the_base_directory_rules(self):
        home_default = os.path.join(self.tmp, ".local", "share", "velmora")
        cases = [  # XDG_DATA_HOME, where the game runs
            (self.user, os.path.join(self.user, "velmora")),
            (None, home_default),
            ("", home_default),
            ("relative/path", home_default),  # only an absolute path counts
        ]
        for xdg, expected in cases:
            with self.subTest(XDG_DATA_HOME=xdg):
                run = self.launch(program=self.write_probe(), env={"XDG_DATA_HOME": xdg})
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(run.stdout.splitlines(), [os.path.realpath(expected)])
                self.assertTrue(os.path.islink(os.path.join(expected, "data", "properties.xml")))

    def test_own_files_of_the_player_stay(self):
        own = os.path.join(self.user, "velmora", "data", "images")
        os.makedirs(own)
        with open(os.path.join(own, "mine.png"), "wb") as f:
            f.write(b"not the game's")
        # A link an older version left to a file it shipped goes; a link of the player's stays.
        retired = os.path.join(self.user, "velmora", "data", "retired.xml")
        os.symlink(os.path.join(self.prefix, "share", "velmora", "data", "retired.xml"), retired)
        kept = os.path.join(self.user, "velmora", "data", "notes.txt")
        os.symlink(self.write_probe(), kept)
        run = self.launch(program=self.write_probe())
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("keeping your own", run.stderr)
        self.assertEqual(os.listdir(own), ["mine.png"])
        self.assertFalse(os.path.lexists(retired))
        self.assertTrue(os.path.islink(kept))
        self.assertTrue(os.path.islink(os.path.join(self.user, "velmora", "data", "sounds")))

    def test_launchers_started_together_both_start_with_every_file(self):
        # The probe looks for every shipped name the moment it starts; the other launcher of its
        # pair is making its links at the same time.
        probe = os.path.join(self.tmp, "look")
        with open(probe, "w") as f:
            f.write("#!/bin/sh\nfor n in %s; do [ -e data/$n ] || echo \"missing $n\"; done\n" % " ".join(SHIPPED))
        os.chmod(probe, 0o755)
        environment = dict(os.environ, HOME=self.tmp, XDG_DATA_HOME=self.user, VELMORA_PROGRAM=probe)
        data = os.path.join(self.user, "velmora", "data")
        moved = os.path.join(self.tmp, "moved")
        failures = []
        for pair in range(100):
            # A first start, a start over links from a moved install, and a start over current links.
            if pair % 3 == 0:
                shutil.rmtree(os.path.join(self.user, "velmora"), ignore_errors=True)
            elif pair % 3 == 1:
                os.rename(self.prefix, moved)
                os.rename(moved, self.prefix + "-again")
                self.prefix += "-again"
            launcher = self.installed("bin", "velmora")
            both = [subprocess.Popen([launcher], env=environment, cwd=self.tmp, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True) for _ in range(2)]
            for launched in both:
                out, err = launched.communicate(timeout=60)
                if launched.returncode != 0 or out or err:
                    failures.append("pair %d: status %d %s%s" % (pair, launched.returncode, out, err))
        self.assertEqual(failures, [])
        self.assertEqual(sorted(os.listdir(data)), SHIPPED, "no half-made link left")
        for name in SHIPPED:
            self.assertEqual(os.path.realpath(os.path.join(data, name)),
                             os.path.realpath(self.installed("share", "velmora", "data", name)))

    def test_missing_data_or_home_is_an_error(self):
        run = self.launch(program=self.write_probe(), env={"XDG_DATA_HOME": None, "HOME": None})
        self.assertEqual(run.returncode, 1)
        self.assertIn("HOME", run.stderr)
        os.remove(self.installed("share", "velmora", "data", "properties.xml"))
        run = self.launch(program=self.write_probe())
        self.assertEqual(run.returncode, 1)
        self.assertIn("properties.xml", run.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.user, "velmora")), "nothing made for a broken install")

    def test_uninstall_leaves_no_file_behind(self):
        self.assertEqual(self.play_headless().returncode, 0)
        for path in self.manifest:
            self.assertTrue(path.startswith(self.prefix + os.sep), path)
            os.remove(path)
        self.assertEqual(files_under(self.prefix), [])
        # What the game wrote lives with the player, outside the prefix.
        self.assertTrue(os.path.exists(os.path.join(self.user, "velmora", "data", "player.dat")))


if __name__ == "__main__":
    e2e.main()
