#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""`reuse lint` on the project: every file says its copyright and licence, and every licence
named has its text in LICENSES/.

The licences of files without SPDX lines are in REUSE.toml, which reuse reads from version 3 on.
Debian 12's reuse (1.1) reads only the older .reuse/dep5, so there the same annotations are
written in that form into a copy of the project's tracked files, and the copy is linted.

    reuse_lint.py SOURCE_DIR"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import tomllib


def reuse_major():
    version = subprocess.run(["reuse", "--version"], capture_output=True, text=True, check=True).stdout
    return int(re.search(r"(\d+)\.\d+", version).group(1))


def tracked_files(root):
    listed = subprocess.run(["git", "-C", root, "ls-files", "-z"], capture_output=True, text=True)
    if listed.returncode != 0:
        sys.exit("reuse_lint.py: %s is not a git checkout: %s" % (root, listed.stderr.strip()))
    return [name for name in listed.stdout.split("\0") if name and os.path.lexists(os.path.join(root, name))]


def dep5(annotations):
    """The annotations as a .reuse/dep5 file. Its globs let `*` cross folders, as `**` does."""
    paragraphs = ["Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
                  "Upstream-Name: Velmora\n"]
    for annotation in annotations:
        paths = annotation["path"]
        paths = [paths] if isinstance(paths, str) else paths
        globs = [re.sub(r"\*\*/?", "*", path) for path in paths]
        paragraphs.append("Files: %s\nCopyright: %s\nLicense: %s\n" % (
            " ".join(globs), annotation["SPDX-FileCopyrightText"], annotation["SPDX-License-Identifier"]))
    return "\n".join(paragraphs)


def main():
    root = os.path.abspath(sys.argv[1])
    if reuse_major() >= 3:
        return subprocess.run(["reuse", "--root", root, "lint"]).returncode
    with open(os.path.join(root, "REUSE.toml"), "rb") as f:
        annotations = tomllib.load(f)["annotations"]
    with tempfile.TemporaryDirectory(prefix="velmora-reuse-") as copy:
        for name in tracked_files(root):
            os.makedirs(os.path.dirname(os.path.join(copy, name)), exist_ok=True)
            shutil.copy2(os.path.join(root, name), os.path.join(copy, name), follow_symlinks=False)
        os.mkdir(os.path.join(copy, ".reuse"))
        with open(os.path.join(copy, ".reuse", "dep5"), "w") as f:
            f.write(dep5(annotations))
        return subprocess.run(["reuse", "--root", copy, "lint"]).returncode


if __name__ == "__main__":
    sys.exit(main())
