#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""scripts/setup.sh against stand-ins for dpkg, apt, sudo, id and clang: which packages it picks
for each purpose and release, and how it gets root or says what to run as root."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SETUP = os.path.join(ROOT, "scripts", "setup.sh")

# Every stand-in writes its command line to the log; dpkg-query knows the packages in $INSTALLED.
STANDINS = {
    "dpkg-query": 'grep -qx "${@: -1}" "$INSTALLED" && printf "install ok installed"; exit 0\n',
    "apt-get": 'echo "apt-get $*" >>"$LOG"\n',
    "apt-cache": '[ -n "$CANDIDATE" ] && echo "  Candidate: $CANDIDATE"; exit 0\n',
    "id": 'echo "$FAKE_UID"\n',
    "sudo": 'echo "sudo $1" >>"$LOG"; shift; exec "$@"\n',
    "clang": 'echo "$CLANG_VERSION"\n',
}
REAL_TOOLS = ["bash", "sed", "grep", "cut", "dirname", "cat", "env"]


def listed(name):
    """The package names of scripts/packages/NAME, as written, less any ?COMMAND."""
    with open(os.path.join(ROOT, "scripts", "packages", name)) as f:
        return [line.split("#")[0].strip().split("?")[0] for line in f if line.split("#")[0].strip()]


def once(names):
    """The names in their first places, each once."""
    return list(dict.fromkeys(names))


class SetupTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="velmora-setup-")
        self.addCleanup(shutil.rmtree, self.tmp, ignore_errors=True)
        self.bin = os.path.join(self.tmp, "bin")
        os.mkdir(self.bin)
        for tool in REAL_TOOLS:
            os.symlink(shutil.which(tool), os.path.join(self.bin, tool))
        self.log = os.path.join(self.tmp, "log")
        self.installed = os.path.join(self.tmp, "installed")
        self.set_installed([])

    def standin(self, name):
        path = os.path.join(self.bin, name)
        with open(path, "w") as f:
            f.write("#!/bin/bash\n" + STANDINS[name])
        os.chmod(path, 0o755)

    def set_installed(self, names):
        with open(self.installed, "w") as f:
            f.write("".join(n + "\n" for n in names))

    def run_setup(self, *args, uid=1000, sudo=False, clang=None, candidate="1:14.0-55.7~deb12u1"):
        for name in ["dpkg-query", "apt-get", "apt-cache", "id"] + (["sudo"] if sudo else []) + \
                (["clang"] if clang else []):
            self.standin(name)
        env = {"PATH": self.bin, "LOG": self.log, "INSTALLED": self.installed, "FAKE_UID": str(uid),
               "CANDIDATE": candidate, "CLANG_VERSION": clang or ""}
        run = subprocess.run(["bash", SETUP, *args], env=env, capture_output=True, text=True, timeout=60)
        commands = []
        if os.path.exists(self.log):
            with open(self.log) as f:
                commands = f.read().splitlines()
        return run, commands

    def installs(self, commands):
        """The package names of the one apt-get install in commands."""
        lines = [c for c in commands if c.startswith("apt-get install")]
        self.assertEqual(len(lines), 1, commands)
        return lines[0].split()[4:]

    def test_each_purpose_installs_its_own_set_and_no_more(self):
        run_set = listed("run")
        test_set = [n.replace("${clang}", "14") for n in listed("test")]
        web_set = listed("web")
        everything = once(run_set + test_set + web_set)
        for purpose, wanted in [("run", run_set), ("test", everything), (None, everything),
                                ("web", once(run_set + web_set)), ("ci", once(everything + listed("ci")))]:
            with self.subTest(purpose=purpose):
                if os.path.exists(self.log):
                    os.remove(self.log)
                run, commands = self.run_setup(*([purpose] if purpose else []), uid=0)
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(commands[0], "apt-get update")
                self.assertEqual(commands[1].split()[:4], ["apt-get", "install", "-y", "--no-install-recommends"])
                self.assertEqual(self.installs(commands), wanted)
        self.assertNotIn("libgtest-dev", run_set)
        self.assertNotIn("clang", run_set)
        self.assertIn("emscripten", web_set)
        self.assertNotIn("chromium", web_set)

    def test_a_package_is_left_out_where_the_command_it_stands_for_is_there(self):
        # Node.js from elsewhere brings npm with it, and conflicts with Debian's npm package.
        self.assertIn("npm", listed("test"))
        npm = os.path.join(self.bin, "npm")
        for present, wanted in [(False, True), (True, False)]:
            with self.subTest(npm_on_path=present):
                if present:
                    with open(npm, "w") as f:
                        f.write("#!/bin/bash\n")
                    os.chmod(npm, 0o755)
                if os.path.exists(self.log):
                    os.remove(self.log)
                run, commands = self.run_setup("test", uid=0)
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual("npm" in self.installs(commands), wanted)

    def test_only_what_is_missing_is_installed(self):
        self.set_installed([n for n in listed("run") if n != "libopenmpt-dev"])
        run, commands = self.run_setup("run", uid=0)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(self.installs(commands), ["libopenmpt-dev"])

        self.set_installed(listed("run"))
        os.remove(self.log)
        run, commands = self.run_setup("run", uid=1000)
        self.assertEqual((run.returncode, run.stdout, run.stderr, commands), (0, "", "", []))

    def test_the_sanitizer_runtime_matches_the_clang_of_the_release(self):
        cases = [
            ("clang installed", "19.1.7", "", "libclang-rt-19-dev"),
            ("Debian 12's clang package", None, "1:14.0-55.7~deb12u1", "libclang-rt-14-dev"),
            ("Debian 13's clang package", None, "1:19.0-63", "libclang-rt-19-dev"),
        ]
        for label, clang, candidate, runtime in cases:
            with self.subTest(label):
                if os.path.exists(self.log):
                    os.remove(self.log)
                if os.path.exists(os.path.join(self.bin, "clang")):
                    os.remove(os.path.join(self.bin, "clang"))
                run, commands = self.run_setup("test", uid=0, clang=clang, candidate=candidate)
                self.assertEqual(run.returncode, 0, run.stderr)
                names = self.installs(commands)
                self.assertIn(runtime, names)
                self.assertEqual([n for n in names if n.startswith("libclang-rt")], [runtime])

    def test_a_user_with_sudo_is_told_before_sudo_asks(self):
        run, commands = self.run_setup("run", uid=1000, sudo=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("with sudo", run.stderr)
        self.assertIn("libsdl2-dev", run.stderr)
        self.assertEqual(commands[0], "sudo DEBIAN_FRONTEND=noninteractive")
        self.assertEqual(commands[1], "apt-get update")
        self.assertEqual(commands[2], "sudo DEBIAN_FRONTEND=noninteractive")
        self.assertEqual(self.installs(commands), listed("run"))

    def test_a_user_without_sudo_gets_the_command_to_run_as_root(self):
        self.set_installed([n for n in listed("run") if n not in ("cmake", "libsdl2-dev")])
        run, commands = self.run_setup("run", uid=1000)
        self.assertEqual(run.returncode, 1)
        self.assertEqual(commands, [], "nothing was run")
        self.assertEqual(len(run.stderr.splitlines()), 1, run.stderr)
        self.assertTrue(run.stderr.rstrip().endswith(
            "as root, run: apt-get update && apt-get install -y --no-install-recommends cmake libsdl2-dev"),
            run.stderr)

    def test_an_unknown_purpose_is_refused(self):
        run, commands = self.run_setup("play", uid=0)
        self.assertEqual(run.returncode, 2)
        self.assertIn("usage", run.stderr)
        self.assertEqual(commands, [])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
