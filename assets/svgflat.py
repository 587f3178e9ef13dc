# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes one self-contained SVG out of a picture that borrows parts of other pictures.

A picture may say <use xlink:href="rabbit.svg#frame0"/> to draw a part of another file in
the same folder. rsvg-convert draws such a part without the gradients, clips and filters it
refers to, and draws an <image> of an SVG as a blurry bitmap when scaled, so instead we copy
the other file's elements into this one (ids prefixed with the file's name) and point the
reference at the copy. Everything stays vector and crisp at any scale.
"""

import os
import re
import xml.etree.ElementTree as ET

SVG = "http://www.w3.org/2000/svg"
XLINK = "http://www.w3.org/1999/xlink"
ET.register_namespace("", SVG)
ET.register_namespace("xlink", XLINK)

_HREFS = ("{%s}href" % XLINK, "href")
_URL = re.compile(r"url\(#([^)]+)\)")


def _prefix_ids(root, prefix):
    for el in root.iter():
        if "id" in el.attrib:
            el.attrib["id"] = prefix + el.attrib["id"]
        for key, value in list(el.attrib.items()):
            if key in _HREFS and value.startswith("#"):
                el.attrib[key] = "#" + prefix + value[1:]
            elif "url(#" in value:
                el.attrib[key] = _URL.sub(lambda m: "url(#%s%s)" % (prefix, m.group(1)), value)


def flatten(path):
    """The SVG text of `path` with every cross-file <use> reference inlined."""
    folder = os.path.dirname(path)
    tree = ET.parse(path)
    root = tree.getroot()
    borrowed = {}
    for el in root.iter():
        for key in _HREFS:
            value = el.attrib.get(key, "")
            if "#" not in value or value.startswith("#"):
                continue
            name, fragment = value.split("#", 1)
            prefix = os.path.splitext(os.path.basename(name))[0] + "--"
            if name not in borrowed:
                other = ET.parse(os.path.join(folder, name)).getroot()
                _prefix_ids(other, prefix)
                borrowed[name] = other
            el.attrib[key] = "#" + prefix + fragment
    if borrowed:
        store = ET.Element("{%s}defs" % SVG)
        for name in sorted(borrowed):
            # The borrowed file's whole content sits in <defs>, so nothing of it is drawn
            # except through the references above.
            for child in list(borrowed[name]):
                store.append(child)
        root.insert(0, store)
    return ET.tostring(root, encoding="unicode")
