#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the installed game. The game reads and writes data/ relative to its working folder, so
# it runs from a folder of the player's own, $XDG_DATA_HOME/velmora, whose data/ links to the
# installed files and keeps the player's record (player.dat) beside them.
#
# Installed as bin/velmora; the install step fills in where the program and its data lie
# relative to this script, so the installed tree can be moved as a whole.
#
# VELMORA_PROGRAM names another program to run in that folder (the scripted runner, a debugger
# wrapper); by default it is the installed game. The arguments go to it unchanged; --help and
# --version are answered by it without the player's folder being made.
set -eu

die() {
  printf 'velmora: %s\n' "$*" >&2
  exit 1
}

# The folder this script really lies in, through any symbolic link to it.
self=$(readlink -f -- "$0" 2>/dev/null) || self=$0
here=$(CDPATH='' cd -P -- "$(dirname -- "$self")" && pwd -P) || die "cannot find the folder of $0"

libexec='@VELMORA_LAUNCHER_LIBEXEC@'
shared='@VELMORA_LAUNCHER_DATA@'
case $libexec in /*) ;; *) libexec=$here/$libexec ;; esac
case $shared in /*) ;; *) shared=$here/$shared ;; esac
program=${VELMORA_PROGRAM:-$libexec/velmora}

for arg in "$@"; do
  case $arg in --help | --version) exec "$program" "$@" ;; esac
done

# The base directory specification ignores an empty or relative XDG_DATA_HOME.
case "${XDG_DATA_HOME:-}" in
  /*) base=$XDG_DATA_HOME ;;
  *)
    [ -n "${HOME:-}" ] || die "neither XDG_DATA_HOME nor HOME is set"
    base=$HOME/.local/share
    ;;
esac
home=$base/velmora

shared=$(CDPATH='' cd -P -- "$shared" 2>/dev/null && pwd -P) || die "the game's data is missing: $shared"
[ -f "$shared/properties.xml" ] || die "the game's data is missing: $shared/properties.xml"
mkdir -p -- "$home/data" || die "cannot create $home/data"

# Point each link at the installed file again: a new version may live elsewhere, and a link to
# a file that is no longer shipped goes. A real file or folder of the player's own under a
# shipped name is theirs and stays. Two launchers may run this at the same moment, so a link is
# never removed and made again: the new one is made under a name of this launcher's own and
# renamed over the old, and every shipped name stays present throughout.
for link in "$home/data"/*; do
  # A shipped name is only ever replaced, below: removing it could pull it from under another start.
  if [ -L "$link" ] && [ ! -e "$link" ] && [ ! -e "$shared/${link##*/}" ]; then rm -f -- "$link"; fi
done
# Links a killed launcher left half made.
for part in "$home/data"/.*.link-*; do
  [ -L "$part" ] || continue
  kill -0 "${part##*-}" 2>/dev/null || rm -f -- "$part"
done
for target in "$shared"/*; do
  name=${target##*/}
  case $name in player.dat*) continue ;; esac
  link=$home/data/$name
  # Asked in this order: the other launcher may make the link between the two questions, and a
  # link never turns into a file of the player's, while a missing name may turn into a link.
  if [ -e "$link" ] && [ ! -L "$link" ]; then
    printf 'velmora: keeping your own %s\n' "$link" >&2
    continue
  fi
  [ -e "$target" ] || continue
  part=$home/data/.$name.link-$$
  rm -f -- "$part"
  ln -s -- "$target" "$part" && mv -f -T -- "$part" "$link" || {
    rm -f -- "$part"
    die "cannot link $link to $target"
  }
done

cd -- "$home" || die "cannot enter $home"
exec "$program" "$@"
