#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian source and binary packages with dpkg-buildpackage into BUILD/deb (BUILD is
# build by default): velmora_VERSION.dsc and .tar.xz, velmora_VERSION_ARCH.deb, its
# velmora-dbgsym package and the .changes.
#   bash scripts/package.sh [BUILD]        (what `make package` runs)
# The packages are built from a copy of the project's files as they are now (those git tracks or
# would track), so the work tree gets no build files and no earlier build goes into the source.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/build}/deb" && cd "${1:-$root/build}/deb" && pwd)
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
source=$out/velmora-$version

rm -rf "$source" "$out"/velmora_* "$out"/velmora-dbgsym_*
mkdir -p "$source"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$root" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' name; do [ -e "$name" ] || [ -L "$name" ] && printf '%s\0' "$name"; done |
    xargs -0 cp --parents -P -t "$source")
else
  (cd "$root" && tar --exclude='./build*' --exclude=./.git -cf - .) | (cd "$source" && tar -xf -)
fi

log=$out/build.log
if ! (cd "$source" && DEB_BUILD_OPTIONS="parallel=${JOBS:-$(nproc)} ${DEB_BUILD_OPTIONS:-}" \
      dpkg-buildpackage -us -uc) >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "scripts/package.sh: dpkg-buildpackage failed; the whole log is $log" >&2
  exit 1
fi
rm -rf "$source"
ls "$out"/*.deb
