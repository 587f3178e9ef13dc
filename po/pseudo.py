#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A pseudo-language for trying the layout: every text of velmora.pot with its letters accented
and a third longer, printf directives and line breaks kept, as en@pseudo.

    pseudo.py velmora.pot en@pseudo.po
"""
import re
import sys

ACCENTS = str.maketrans("AaCcDdEeGgIiLlNnOoRrSsTtUuYyZz", "ÅåÇçĎďÉéĜĝÎîŁłÑñÖöŔŕŠšŢţÛûÝýŽž")
DIRECTIVE = re.compile(r"%(?:\d+\$)?[-+ 0#]*\d*(?:\.\d+)?[a-zA-Z]|\\n|\\\"|\\\\")


def pseudo(text):
    """Letters accented outside directives and escapes, then a third more, as tildes."""
    if not text:
        return text
    pieces, last = [], 0
    for match in DIRECTIVE.finditer(text):
        pieces.append(text[last:match.start()].translate(ACCENTS))
        pieces.append(match.group(0))
        last = match.end()
    pieces.append(text[last:].translate(ACCENTS))
    body = "".join(pieces)
    visible = len(DIRECTIVE.sub("x", text))
    padding = "~" * ((visible + 2) // 3)
    # A text that ends in a line break keeps it at the end.
    if body.endswith("\\n"):
        return body[:-2] + padding + "\\n"
    return body + padding


def main():
    source, target = sys.argv[1], sys.argv[2]
    out = []
    for block in open(source, encoding="utf-8").read().split("\n\n"):
        lines = block.split("\n")
        fields, order, current = {}, [], None
        for line in lines:
            match = re.match(r'(msgctxt|msgid_plural|msgid|msgstr(?:\[\d\])?) "(.*)"$', line)
            if match:
                current = match.group(1)
                fields[current] = match.group(2)
                order.append(current)
            elif line.startswith('"') and current:
                fields[current] += line[1:-1]
        if "msgid" not in fields:
            continue
        if fields["msgid"] == "":
            out.append('msgid ""\nmsgstr ""\n"Project-Id-Version: velmora\\n"\n"PO-Revision-Date: 2026-12-18 00:00+0000\\n"\n'
                       '"Last-Translator: none\\n"\n"Language-Team: none\\n"\n"Language: en@pseudo\\n"\n"MIME-Version: 1.0\\n"\n'
                       '"Content-Type: text/plain; charset=UTF-8\\n"\n"Content-Transfer-Encoding: 8bit\\n"\n'
                       '"Plural-Forms: nplurals=2; plural=(n != 1);\\n"\n')
            continue
        entry = ""
        if "msgctxt" in fields:
            entry += 'msgctxt "%s"\n' % fields["msgctxt"]
        entry += 'msgid "%s"\n' % fields["msgid"]
        if "msgid_plural" in fields:
            entry += 'msgid_plural "%s"\n' % fields["msgid_plural"]
            entry += 'msgstr[0] "%s"\nmsgstr[1] "%s"\n' % (pseudo(fields["msgid"]), pseudo(fields["msgid_plural"]))
        else:
            entry += 'msgstr "%s"\n' % pseudo(fields["msgid"])
        out.append(entry)
    with open(target, "w", encoding="utf-8") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
