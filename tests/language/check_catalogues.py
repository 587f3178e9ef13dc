#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Holds the catalogues to the sources: po/velmora.pot has exactly the texts xgettext finds now
(BUILT_POT), every language of po/LINGUAS has a catalogue that msgfmt --check takes with every
text translated, none fuzzy, none left over from texts that are gone.

    check_catalogues.py SOURCE_DIR BUILT_POT

After changing a text: cmake --build build --target velmora-po, then translate what is new.
"""
import os
import re
import subprocess
import sys


def entries(path):
    """The (context, text, plural) of each entry of a catalogue, the header and obsolete ones left out."""
    found, current, field = set(), {}, None
    def finish():
        if current.get("msgid"):
            found.add((current.get("msgctxt"), current["msgid"], current.get("msgid_plural")))
    for line in open(path, encoding="utf-8"):
        line = line.strip()
        match = re.match(r'(msgctxt|msgid_plural|msgid|msgstr(?:\[\d+\])?) "(.*)"$', line)
        if match:
            if match.group(1) in ("msgctxt", "msgid") and field and field.startswith("msgstr"):
                finish()
                current = {}
            field = match.group(1)
            current[field] = match.group(2)
        elif line.startswith('"') and field:
            current[field] += line[1:-1]
        elif not line or line.startswith("#~"):
            continue
    finish()
    return found


def main():
    source, built_pot = sys.argv[1], sys.argv[2]
    po = os.path.join(source, "po")
    problems = []
    committed = entries(os.path.join(po, "velmora.pot"))
    extracted = entries(built_pot)
    for text in sorted(extracted - committed, key=str):
        problems.append(f"po/velmora.pot lacks {text[1]!r}: cmake --build build --target velmora-po")
    for text in sorted(committed - extracted, key=str):
        problems.append(f"po/velmora.pot still has {text[1]!r}, which no source has any more")
    linguas = [w for line in open(os.path.join(po, "LINGUAS"), encoding="utf-8")
               if not line.startswith("#") for w in line.split()]
    for lang in linguas:
        path = os.path.join(po, lang + ".po")
        if not os.path.exists(path):
            problems.append(f"po/LINGUAS names {lang}, but po/{lang}.po is missing")
            continue
        run = subprocess.run(["msgfmt", "--check", "--statistics", "-o", os.devnull, path],
                             capture_output=True, text=True)
        report = (run.stdout + run.stderr).strip()
        if run.returncode != 0 or "fuzzy" in report or "untranslated" in report:
            problems.append(f"po/{lang}.po: {report}")
        have = entries(path)
        for text in sorted(committed - have, key=str):
            problems.append(f"po/{lang}.po has no entry for {text[1]!r}")
        for text in sorted(have - committed, key=str):
            problems.append(f"po/{lang}.po has {text[1]!r}, which velmora.pot does not")
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print(f"{len(linguas)} catalogues complete for {len(committed)} texts")
    return 0


if __name__ == "__main__":
    sys.exit(main())
