#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The include check on a small tree of its own: a clean tree passes, and each kind of fault it
exists for is caught."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_includes.py")

MAP = """# Map

## Who includes whom

| module | includes | outside libraries |
|---|---|---|
| `platform/device` | — | `SDL2` |
| `game` | `platform/device` | — |
"""
CMAKE = """velmora_module(vm_device platform/device PkgConfig::SDL2)
velmora_module(vm_game game vm_device)
"""
FILES = {
    "src/platform/device/Device.h": "#include <SDL.h>\n#include <vector>\n",
    "src/game/World.cpp": '#include "game/World.h"\n#include "platform/device/Device.h"\n',
    "src/game/World.h": "#pragma once\n",
}


def run(tree):
    with tempfile.TemporaryDirectory() as root:
        for path, text in tree.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)) or root, exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
        return subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)


def tree(**changes):
    files = {"ARCHITECTURE.md": MAP, "CMakeLists.txt": CMAKE, **FILES}
    files.update({path.replace("__", "/"): text for path, text in changes.items()})
    return files


class CheckIncludesTest(unittest.TestCase):
    def test_a_tree_that_follows_its_map_passes(self):
        result = run(tree())
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_each_fault_is_named(self):
        cases = {
            "an include against the map": (
                {"src__platform__device__Device.cpp": '#include "game/World.h"\n'}, "may not include game/World.h"),
            "an outside library the module may not use": (
                {"src__game__Sound.cpp": "#include <vorbis/vorbisfile.h>\n"}, "VORBISFILE"),
            "an edge of the map that nothing uses": (
                {"src__game__World.cpp": '#include "game/World.h"\n'}, "nothing there does"),
            "a folder the map does not know": ({"src__extra__X.h": "#pragma once\n"}, "no module of the map"),
            "a link line that differs from the includes": (
                {"CMakeLists.txt": CMAKE.replace("vm_game game vm_device", "vm_game game")}, "CMakeLists.txt links"),
            "platform reaching into the game": (
                {"ARCHITECTURE.md": MAP.replace("| `platform/device` | — |", "| `platform/device` | `game` |")},
                "knows nothing of the game"),
        }
        for what, (changes, said) in cases.items():
            with self.subTest(what):
                result = run(tree(**changes))
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(said, result.stdout)


if __name__ == "__main__":
    unittest.main()
