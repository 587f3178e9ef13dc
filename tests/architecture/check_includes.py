#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Holds the code to the map in ARCHITECTURE.md: every #include in src/ must follow an edge of the
table there, every edge there must be used, nothing under platform/ may reach the game's folders,
and each library's link line in CMakeLists.txt must name exactly the modules and outside libraries
its folder includes. A new edge is a decision about the architecture: draw it in the table in the
same change.

    check_includes.py SOURCE_DIR
"""
import os
import re
import sys

MAP_HEADING = "## Who includes whom"


def read_map(architecture):
    """{module: (modules it may include, outside libraries it may include)} from the table under
    MAP_HEADING in ARCHITECTURE.md: | `module` | `a`, `b` | `LIB` | rows, a dash for none."""
    modules = {}
    lines = open(architecture, encoding="utf-8").read().split("\n")
    if MAP_HEADING not in lines:
        raise SystemExit(f"{architecture} has no section {MAP_HEADING!r}")
    for line in lines[lines.index(MAP_HEADING) + 1:]:
        if line.startswith("## "):
            break
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) != 3 or not cells[0].startswith("`"):
            continue
        names = [re.findall(r"`([^`]+)`", cell) for cell in cells]
        modules[names[0][0]] = (tuple(names[1]), tuple(names[2]))
    return modules


# Outside headers by the library that brings them, as CMake names its target.
LIBRARIES = [
    (re.compile(r"SDL_image\.h$"), "SDL2_IMAGE"),
    (re.compile(r"SDL_ttf\.h$"), "SDL2_TTF"),
    (re.compile(r"SDL[_a-z]*\.h$"), "SDL2"),
    (re.compile(r"fontconfig/"), "FONTCONFIG"),
    (re.compile(r"vorbis/"), "VORBISFILE"),
    (re.compile(r"libopenmpt/"), "OPENMPT"),
    (re.compile(r"^stb/"), "STB"),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def module_of(path, modules):
    """The module a path under src/ (or an include path) belongs to: its longest module folder."""
    best = None
    for module in modules:
        if path.startswith(module + "/") and (best is None or len(module) > len(best)):
            best = module
    return best


def library_of(header):
    for pattern, library in LIBRARIES:
        if pattern.search(header):
            return library
    return None


def read_includes(src, modules):
    """{module: (modules included, libraries included)} and the problems found on the way."""
    found = {module: (set(), set()) for module in modules}
    problems = []
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp", ".h.in")):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src)
            module = module_of(rel, modules)
            if module is None:
                if os.path.dirname(rel):
                    problems.append(f"src/{rel}: its folder is no module of the map in ARCHITECTURE.md")
                continue  # the entry point may include anything
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    quote, header = match.groups()
                    where = f"src/{rel}:{number}"
                    if quote == '"':
                        target = module_of(header, modules)
                        if target is None:
                            problems.append(f'{where}: "{header}" is in no module')
                        elif target != module:
                            found[module][0].add(target)
                            if target not in modules[module][0]:
                                problems.append(f"{where}: {module} may not include {header} ({target})")
                    else:
                        library = library_of(header)
                        if library:
                            found[module][1].add(library)
                            if library not in modules[module][1]:
                                problems.append(f"{where}: {module} may not include <{header}> ({library})")
    return found, problems


def read_link_lines(cmake):
    """{module: (modules linked, libraries linked)} from the velmora_module lines."""
    targets, lines = {}, {}
    text = open(cmake, encoding="utf-8").read()
    for match in re.finditer(r"^\s*velmora_module\(([^)]*)\)", text, re.M):
        target, folder, *deps = match.group(1).split()
        targets[target] = folder
        lines[folder] = deps
    if "vm_config" in text:
        targets["vm_config"] = "config"
    linked = {}
    for folder, deps in lines.items():
        modules = {targets[d] for d in deps if d in targets}
        libraries = {d.split("::")[1] for d in deps if d.startswith("PkgConfig::")}
        linked[folder] = (modules, libraries)
    return linked


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    modules = read_map(os.path.join(root, "ARCHITECTURE.md"))
    problems = []
    for module, (allowed, _) in modules.items():
        if module.startswith("platform/"):
            problems += [f"the map lets {module} include {t}: platform/ knows nothing of the game"
                         for t in allowed if not t.startswith("platform/")]
    found, found_problems = read_includes(os.path.join(root, "src"), modules)
    problems += found_problems
    for module, (allowed, libraries) in modules.items():
        modules_used, libraries_used = found[module]
        problems += [f"the map lets {module} include {t}, but nothing there does: take the edge out"
                     for t in sorted(set(allowed) - modules_used)]
        problems += [f"the map lets {module} include {lib}, but nothing there does: take it out"
                     for lib in sorted(set(libraries) - libraries_used)]
    linked = read_link_lines(os.path.join(root, "CMakeLists.txt"))
    for module in modules:
        if module not in linked:
            if module != "config":
                problems.append(f"CMakeLists.txt has no velmora_module for src/{module}")
            continue
        modules_linked, libraries_linked = linked[module]
        modules_used, libraries_used = found[module]
        for what, used, link in (("modules", modules_used, modules_linked),
                                 ("libraries", libraries_used, libraries_linked)):
            if used != link:
                problems.append(f"CMakeLists.txt links src/{module} with {what} {sorted(link)}, "
                                f"but it includes {sorted(used)}")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} problem(s) against the map in ARCHITECTURE.md", file=sys.stderr)
        return 1
    print(f"includes follow the map: {len(modules)} modules")
    return 0


if __name__ == "__main__":
    sys.exit(main())
