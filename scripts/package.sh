#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package into BUILD (default build): velmora_VERSION_ARCH.deb.
#   bash scripts/package.sh [BUILD]        (what `make package` runs)
# The package has a build tree of its own, BUILD/deb, laid out for Debian (/usr/games,
# /usr/lib/games/velmora, /usr/share/games/velmora) and compiled with Debian's hardening flags.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "${1:-$root/build}" && cd "${1:-$root/build}" && pwd)
tree=$build/deb

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags() { dpkg-buildflags --get "$1"; }
cmake -S "$root" -B "$tree" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DVELMORA_LAYOUT=debian -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF \
  -DCMAKE_C_FLAGS="$(flags CPPFLAGS) $(flags CFLAGS)" -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" >/dev/null
cmake --build "$tree" -j "${JOBS:-$(nproc)}" >/dev/null
(cd "$tree" && cpack -G DEB -B "$build" >/dev/null)
rm -rf "$build/_CPack_Packages"
ls "$build"/velmora_*.deb
