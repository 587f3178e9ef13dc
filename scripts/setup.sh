#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that a purpose needs and the system lacks:
#   bash scripts/setup.sh run     building and playing (`make run`)
#   bash scripts/setup.sh test    that, and what the tests and the package add (the default)
#   bash scripts/setup.sh ci      that, and what CI's own stages add (.ci/run)
#   bash scripts/setup.sh web     building and playing, and the browser build (`make web`)
# The sets are the files in scripts/packages/: `test` and `web` build on `run`, `test` takes in
# `web`, and `ci` builds on `test`; a package in two sets is asked for once. A name followed by
# ?COMMAND is needed only where COMMAND is not on the PATH. A name may hold ${clang}, the major
# version of the clang installed (or the release's default clang), so the
# runtime that matches the compiler is chosen on every Debian release.
# Installing needs root once: as root it runs apt-get, with sudo it says so and uses it,
# otherwise it prints the command to run as root and exits with status 1.
# Safe to run again: it only installs what is missing.
set -euo pipefail

lists=$(cd "$(dirname "$0")/packages" && pwd)
purpose=${1:-test}
case $purpose in
  run) sets=(run) ;;
  test) sets=(run test web) ;;
  ci) sets=(run test web ci) ;;
  web) sets=(run web) ;;
  *) echo "usage: scripts/setup.sh [run|test|ci|web]" >&2; exit 2 ;;
esac

# The clang that is installed, or else the one the release's `clang` package would bring
# (its version reads 1:14.0-55.7~deb12u1 on Debian 12, 1:19.0-63 on Debian 13); before the
# package lists were ever read, the release's own default.
clang_major() {
  local major=""
  if command -v clang >/dev/null 2>&1; then
    major=$(clang -dumpversion | cut -d. -f1)
  else
    major=$(apt-cache policy clang 2>/dev/null | sed -n 's/^ *Candidate: \([0-9]*:\)\{0,1\}\([0-9][0-9]*\).*/\2/p')
  fi
  if [ -z "$major" ] && [ -r /etc/os-release ]; then
    case $(. /etc/os-release && echo "${VERSION_ID:-}") in
      12) major=14 ;;
      13) major=19 ;;
    esac
  fi
  echo "$major"
}

names() {
  local set line
  for set in "${sets[@]}"; do
    while read -r line; do
      line=${line%%#*}
      line=${line//[[:space:]]/}
      [ -n "$line" ] || continue
      if [[ $line == *'?'* ]]; then
        command -v "${line#*\?}" >/dev/null 2>&1 && continue
        line=${line%%\?*}
      fi
      if [[ $line == *'${clang}'* ]]; then
        [ -n "$clang" ] || continue  # a release this script does not know, before apt-get update
        line=${line//'${clang}'/$clang}
      fi
      echo "$line"
    done <"$lists/$set"
  done
}

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

missing_packages() {
  clang=$(clang_major)
  missing=()
  local name
  local -A seen=()
  for name in $(names); do
    [ -z "${seen[$name]:-}" ] || continue
    seen[$name]=1
    installed "$name" || missing+=("$name")
  done
}

missing_packages
[ ${#missing[@]} -eq 0 ] && exit 0

export DEBIAN_FRONTEND=noninteractive
install_command="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  echo "scripts/setup.sh: installing ${#missing[@]} Debian packages with sudo (it may ask for your password): ${missing[*]}" >&2
  as_root=(sudo DEBIAN_FRONTEND=noninteractive)
else
  echo "scripts/setup.sh: ${#missing[@]} Debian packages are missing and installing them needs root; as root, run: apt-get update && $install_command" >&2
  exit 1
fi

"${as_root[@]}" apt-get update
# The lists just read may name a clang that was unknown before.
missing_packages
"${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
