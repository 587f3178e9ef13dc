#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, playing and testing Velmora need.
# Safe to run again: it only installs what is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang libclang-rt-14-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libfontconfig-dev fonts-dejavu-core
  libvorbis-dev libopenmpt-dev
  xdg-utils
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 librsvg2-bin vorbis-tools sox
  xvfb xdotool x11-apps x11-utils imagemagick desktop-file-utils
  dpkg-dev file lintian appstream man-db groff-base
  libdecor-0-plugin-1-cairo
  openbox weston xwayland
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
