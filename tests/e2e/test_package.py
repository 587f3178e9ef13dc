# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Debian package that `make package` builds: its fields, lintian's verdict, the files it
installs (each under a path of its own), and its launcher run from the unpacked tree, whose
"More" opens the page the package installed."""
import os
import re
import shutil
import subprocess
import tempfile
import unittest

import e2e

DEB = os.path.join(e2e.BUILD_DIR, "velmora_1.1_amd64.deb")
TOOLS = ["dpkg-deb", "dpkg-shlibdeps", "dpkg-buildflags", "lintian", "cpack", "file"]

# Lintian's warnings that the package keeps, each with the reason; today there are none, and
# lintian's errors are never accepted. Of its infos one stays: package-contains-documentation-
# outside-usr-share-doc takes data/about.html for documentation, but it is the page that "More"
# opens from the game's data.
ACCEPTED_WARNINGS = {}

# Every file of the package lies under one of these; the folders above them are shared.
OWN_PATHS = [
    r"usr/games/velmora",
    r"usr/lib/games/velmora/.+",
    r"usr/share/games/velmora/.+",
    r"usr/share/doc/velmora/.+",
    r"usr/share/applications/org\.example\.velmora\.desktop",
    r"usr/share/metainfo/org\.example\.velmora\.metainfo\.xml",
    r"usr/share/icons/hicolor/(\d+x\d+|scalable)/apps/velmora\.(png|svg)",
    r"usr/share/man/man6/velmora\.6\.gz",
]


def sanitized_build():
    with open(os.path.join(e2e.BUILD_DIR, "CMakeCache.txt")) as f:
        return "VELMORA_SANITIZE:BOOL=ON" in f.read()


def missing_tools():
    return [tool for tool in TOOLS if not shutil.which(tool)]


@unittest.skipIf(missing_tools(), "needs %s (scripts/setup.sh installs them)" % ", ".join(missing_tools()))
@unittest.skipIf(sanitized_build(), "the package has a build tree of its own; the sanitizer build adds nothing to it")
class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        built = subprocess.run(["bash", os.path.join(e2e.SOURCE_DIR, "scripts", "package.sh"), e2e.BUILD_DIR],
                               capture_output=True, text=True, timeout=1200)
        assert built.returncode == 0, built.stdout + built.stderr
        cls.root = tempfile.mkdtemp(prefix="velmora-deb-")
        subprocess.run(["dpkg-deb", "-x", DEB, cls.root], check=True, timeout=60)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def field(self, name):
        return subprocess.run(["dpkg-deb", "-f", DEB, name], capture_output=True, text=True, check=True,
                              timeout=30).stdout.strip()

    def test_fields(self):
        for name, value in [("Package", "velmora"), ("Version", "1.1"), ("Architecture", "amd64"),
                            ("Section", "games")]:
            self.assertEqual(self.field(name), value, name)
        # Depends comes from the libraries the programs link, whatever suffix a release gives a
        # library's package (Debian 13's 64-bit time ABI renamed some: libopenmpt0t64).
        depends = self.field("Depends")
        for library in ["libc6", "libsdl2-2.0-0", "libsdl2-image-2.0-0", "libsdl2-ttf-2.0-0", "libopenmpt0",
                        "libvorbisfile3", "libfontconfig1"]:
            self.assertRegex(depends, r"(^|, )%s(t64)? \(>= " % re.escape(library))

    def test_lintian(self):
        run = subprocess.run(["lintian", "--no-tag-display-limit", DEB], capture_output=True, text=True,
                             timeout=600)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        tags = re.findall(r"(?m)^([EW]): velmora(?: \w+)?: (\S+)", run.stdout)
        self.assertEqual([tag for kind, tag in tags if kind == "E"], [], run.stdout)
        self.assertEqual(sorted({tag for kind, tag in tags if kind == "W"} - set(ACCEPTED_WARNINGS)), [],
                         run.stdout)

    def test_files_lie_under_their_own_paths(self):
        listing = subprocess.run(["dpkg-deb", "-c", DEB], capture_output=True, text=True, check=True,
                                 timeout=30).stdout.splitlines()
        files = [line.split()[-1][2:] for line in listing if not line.startswith("d")]
        self.assertTrue(files)
        stray = [path for path in files if not any(re.fullmatch(p, path) for p in OWN_PATHS)]
        self.assertEqual(stray, [])
        self.assertFalse([line for line in listing if " root/root " not in line], "every file is root's")
        for name in ["copyright", "changelog.gz"]:
            self.assertIn("usr/share/doc/velmora/" + name, files)
        data = os.path.join(self.root, "usr", "share", "games", "velmora")
        shipped = sorted(n for n in os.listdir(os.path.join(e2e.SOURCE_DIR, "data")) if not n.startswith("player.dat"))
        self.assertEqual(sorted(os.listdir(data)), shipped)

    def test_manual_page_names_the_installed_data(self):
        shown = subprocess.run(["man", "-l", os.path.join(self.root, "usr/share/man/man6/velmora.6.gz")],
                               capture_output=True, text=True, timeout=30,
                               env=dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8", MAN_KEEP_FORMATTING=""))
        self.assertIn("/usr/share/games/velmora", re.sub("\x1b\\[[0-9;]*m", "", re.sub(".\b", "", shown.stdout)))

    def test_unpacked_launcher_runs_the_game_headless(self):
        home = tempfile.mkdtemp(prefix="velmora-deb-home-")
        self.addCleanup(shutil.rmtree, home, ignore_errors=True)
        script = os.path.join(home, "first-frame.script")
        with open(script, "w") as f:
            f.write("frames 1\nshot %s\nclose\n" % os.path.join(home, "first.png"))
        launcher = os.path.join(self.root, "usr", "games", "velmora")
        environment = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "xdg"))
        # The packaged game answers through the launcher.
        version = subprocess.run([launcher, "--version"], env=environment, capture_output=True, text=True,
                                 timeout=60)
        self.assertEqual((version.returncode, version.stdout), (0, "velmora 1.1\n"), version.stderr)
        # The packaged scripted runner plays the packaged data to the first frame and closes.
        runner = os.path.join(self.root, "usr", "lib", "games", "velmora", "velmora-script")
        run = subprocess.run([launcher, "--no-audio", script], env=dict(environment, VELMORA_PROGRAM=runner),
                             capture_output=True, text=True, timeout=120)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout.splitlines()[-1], "exit: 0")
        self.assertEqual(e2e.read_png(os.path.join(home, "first.png"))[:2], (640, 480))
        data = os.path.join(home, "xdg", "velmora", "data")
        self.assertEqual(os.path.realpath(os.path.join(data, "properties.xml")),
                         os.path.join(self.root, "usr", "share", "games", "velmora", "properties.xml"))
        self.assertEqual(os.path.getsize(os.path.join(data, "player.dat")), 11)

        # "More" opens the page the package installed.
        source = e2e.GameFolder()
        self.addCleanup(source.remove)
        x, y = e2e.button_centre(source, "StartScreen", "More")
        with open(script, "w") as f:
            f.write("mouse %d %d\nframes 3\npress\nframes 3\nrelease\nframes 3\n" % (x, y))
        run = subprocess.run([launcher, "--no-audio", script], env=dict(environment, VELMORA_PROGRAM=runner),
                             capture_output=True, text=True, timeout=120)
        page = os.path.join(self.root, "usr", "share", "games", "velmora", "about.html")
        self.assertIn("open-url: file://" + page, run.stdout.splitlines(), run.stdout + run.stderr)
        self.assertEqual((run.returncode, run.stdout.splitlines()[-1]), (0, "exit: 0"))


if __name__ == "__main__":
    e2e.main()
