# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Debian package that `make package` builds: its fields, lintian's verdict, the files it
installs (each under a path of its own), and its launcher run from the unpacked tree, whose
"More" opens the page the package installed."""
import hashlib
import io
import os
import re
import shutil
import subprocess
import tarfile
import tempfile
import time
import unittest

import e2e

OUT = os.path.join(e2e.BUILD_DIR, "deb")
DEB = os.path.join(OUT, "velmora_1.1_amd64.deb")
DBGSYM = os.path.join(OUT, "velmora-dbgsym_1.1_amd64.deb")
CHANGES = os.path.join(OUT, "velmora_1.1_amd64.changes")
TOOLS = ["dpkg-buildpackage", "dh", "dpkg-deb", "dpkg-parsechangelog", "lintian", "file"]

# Lintian's tags (lintian --pedantic --display-info on the .changes: the source and both binary
# packages) that the package keeps, each with the reason; all are infos. Errors and warnings are
# never accepted. Overriding the infos instead would make one release's lintian warn of
# overrides that match nothing on the other.
ACCEPTED_TAGS = {
    "package-contains-documentation-outside-usr-share-doc":
        "usr/share/games/velmora/about.html is the page the game's More button opens from its data",
    "spelling-error-in-binary":
        "Debian 12: 'whe' is no word of ours: GCC 12 builds the messages 'cannot set the window icon' "
        "and 'cannot switch the display' from overlapping 16-byte pieces, and lintian reads across them",
    "ored-build-depends-on-obsolete-package":
        "Debian 13: pkg-config is the alternative after pkgconf, for Debian 12, where pkgconf is not installed",
    "out-of-date-standards-version":
        "Debian 13: 4.6.2 is the newest that Debian 12's lintian knows; a newer one is a warning there",
}

# Every file of the package lies under one of these; the folders above them are shared.
OWN_PATHS = [
    r"usr/games/velmora",
    r"usr/lib/games/velmora/velmora",
    r"usr/share/games/velmora/.+",
    r"usr/share/doc/velmora/.+",
    r"usr/share/applications/org\.example\.velmora\.desktop",
    r"usr/share/metainfo/org\.example\.velmora\.metainfo\.xml",
    r"usr/share/icons/hicolor/(\d+x\d+|scalable)/apps/velmora\.(png|svg)",
    r"usr/share/man/man6/velmora\.6\.gz",
    r"usr/share/locale/[A-Za-z_@]+/LC_MESSAGES/velmora\.mo",
]


def sanitized_build():
    with open(os.path.join(e2e.BUILD_DIR, "CMakeCache.txt")) as f:
        return "VELMORA_SANITIZE:BOOL=ON" in f.read()


def missing_tools():
    return [tool for tool in TOOLS if not shutil.which(tool)]


def build_package(build_dir):
    built = subprocess.run(["bash", os.path.join(e2e.SOURCE_DIR, "scripts", "package.sh"), build_dir],
                           capture_output=True, text=True, timeout=1200)
    assert built.returncode == 0, built.stdout + built.stderr


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def contents(deb):
    return subprocess.run(["dpkg-deb", "-c", deb], capture_output=True, text=True, check=True,
                          timeout=30).stdout.splitlines()


@unittest.skipIf(missing_tools(), "needs %s (scripts/setup.sh installs them)" % ", ".join(missing_tools()))
@unittest.skipIf(sanitized_build(), "the package is built apart from this build; the sanitizer build adds nothing to it")
class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        build_package(e2e.BUILD_DIR)
        cls.root = tempfile.mkdtemp(prefix="velmora-deb-")
        subprocess.run(["dpkg-deb", "-x", DEB, cls.root], check=True, timeout=60)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def field(self, name, deb=DEB):
        return subprocess.run(["dpkg-deb", "-f", deb, name], capture_output=True, text=True, check=True,
                              timeout=30).stdout.strip()

    def test_fields(self):
        for name, value in [("Package", "velmora"), ("Version", "1.1"), ("Architecture", "amd64"),
                            ("Section", "games"), ("Recommends", "fonts-dejavu-core, xdg-utils")]:
            self.assertEqual(self.field(name), value, name)
        # Depends comes from the libraries the programs link, whatever suffix a release gives a
        # library's package (Debian 13's 64-bit time ABI renamed some: libopenmpt0t64), and no more.
        depends = [d.split()[0] for d in self.field("Depends").split(", ")]
        libraries = ["libc6", "libsdl2-2.0-0", "libsdl2-image-2.0-0", "libsdl2-ttf-2.0-0", "libopenmpt0",
                     "libvorbisfile3", "libfontconfig1"]
        for library in libraries:
            self.assertTrue([d for d in depends if re.fullmatch(re.escape(library) + "(t64)?", d)], depends)
        self.assertLessEqual(set(depends) - {"libgcc-s1", "libstdc++6"},
                             {d for d in depends if re.sub("t64$", "", d) in libraries}, depends)
        # The debug symbols come in a package of their own, and the program has none left.
        self.assertEqual(self.field("Package", DBGSYM), "velmora-dbgsym")
        self.assertEqual(self.field("Depends", DBGSYM), "velmora (= 1.1)")
        self.assertTrue([line for line in contents(DBGSYM) if re.search(r"usr/lib/debug/\.build-id/../.+\.debug$", line)])
        described = subprocess.run(["file", "-L", os.path.join(self.root, "usr/lib/games/velmora/velmora")],
                                   capture_output=True, text=True, timeout=30).stdout
        self.assertIn(", stripped", described)

    def test_lintian(self):
        run = subprocess.run(["lintian", "--pedantic", "--display-info", "--no-tag-display-limit", CHANGES],
                             capture_output=True, text=True, timeout=600)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        tags = re.findall(r"(?m)^([EWIP]): velmora\S*(?: \w+)?: (\S+)", run.stdout)
        self.assertEqual([tag for kind, tag in tags if kind in "EW"], [], run.stdout)
        self.assertEqual(sorted({tag for kind, tag in tags} - set(ACCEPTED_TAGS)), [], run.stdout)

    def test_a_second_build_elsewhere_later_is_byte_identical(self):
        other = tempfile.mkdtemp(prefix="velmora-deb-again-")
        self.addCleanup(shutil.rmtree, other, ignore_errors=True)
        build_package(other)
        for name in [DEB, DBGSYM]:
            self.assertEqual(sha256(os.path.join(other, "deb", os.path.basename(name))), sha256(name), name)
        # Every file's time in the package is the release's, from debian/changelog.
        released = subprocess.run(["dpkg-parsechangelog", "-l", os.path.join(e2e.SOURCE_DIR, "debian", "changelog"),
                                   "-S", "Timestamp"], capture_output=True, text=True, check=True).stdout.strip()
        stamp = time.strftime("%Y-%m-%d %H:%M", time.gmtime(int(released)))
        listing = subprocess.run(["dpkg-deb", "--fsys-tarfile", DEB], capture_output=True, check=True).stdout
        with tarfile.open(fileobj=io.BytesIO(listing)) as tar:
            self.assertEqual({time.strftime("%Y-%m-%d %H:%M", time.gmtime(m.mtime)) for m in tar}, {stamp})

    def test_the_release_is_the_same_in_the_changelog_and_the_metadata(self):
        changelog = os.path.join(e2e.SOURCE_DIR, "debian", "changelog")
        version, date = (subprocess.run(["dpkg-parsechangelog", "-l", changelog, "-S", field], capture_output=True,
                                        text=True, check=True).stdout.strip() for field in ("Version", "Timestamp"))
        with open(os.path.join(self.root, "usr/share/metainfo/org.example.velmora.metainfo.xml")) as f:
            metainfo = f.read()
        day = time.strftime("%Y-%m-%d", time.gmtime(int(date)))
        self.assertIn('<release version="%s" date="%s">' % (version, day), metainfo)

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
        self.assertEqual([path for path in files if "velmora-script" in path], [], "the test tool stays out")
        data = os.path.join(self.root, "usr", "share", "games", "velmora")
        shipped = sorted(n for n in os.listdir(os.path.join(e2e.SOURCE_DIR, "data")) if not n.startswith("player.dat"))
        self.assertEqual(sorted(os.listdir(data)), shipped)

    def test_each_language_is_carried_and_found_by_the_installed_game(self):
        with open(os.path.join(e2e.SOURCE_DIR, "po", "LINGUAS")) as f:
            languages = [w for line in f if not line.startswith("#") for w in line.split()]
        locale = os.path.join(self.root, "usr", "share", "locale")
        self.assertEqual(sorted(os.listdir(locale)), sorted(languages))
        launcher = os.path.join(self.root, "usr", "games", "velmora")
        shown = subprocess.run([launcher, "--help"], capture_output=True, text=True, timeout=60,
                               env=e2e.language_env("de"))
        self.assertTrue(shown.stdout.startswith("Aufruf: velmora"), shown.stdout + shown.stderr)
        with open(os.path.join(self.root, "usr", "share", "applications", "org.example.velmora.desktop")) as f:
            entry = f.read()
        for language in languages:
            self.assertIn("Comment[%s]=" % language, entry)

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
        self.assertEqual((version.returncode, version.stdout.splitlines()[0]), (0, "velmora 1.1"), version.stderr)
        # The scripted runner, a test tool the package leaves out, plays the packaged data through
        # the packaged launcher to the first frame and closes.
        runner = os.path.join(e2e.BUILD_DIR, "velmora-script")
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
