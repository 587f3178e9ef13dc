#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Idle cost of the real game: starts it under a virtual X display with dummy audio, lets it
# sit on its first screen for 10 seconds, and prints its CPU share of one core and its resident
# memory. Goals: at most 3 % and 40 MB. Builds nothing.
#   bench/idle.sh [BUILD_FOLDER]     (default: build; run from anywhere)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
idle_seconds=10

# Inside the virtual display (the script runs itself there): start the game, measure, close it.
if [ "${1:-}" = "--inside" ]; then
  program="$2"
  cd "$root"
  # A home and settings of its own: the player's saved window size must not change the figure.
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/home" "$work/config"
  HOME="$work/home" XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=dummy "$program" >/dev/null 2>&1 &
  pid=$!
  sleep 2  # start-up: loading the data is not idling
  if ! kill -0 "$pid" 2>/dev/null; then echo "idle.sh: the game ended during start-up" >&2; exit 1; fi
  ticks=$(getconf CLK_TCK)
  before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep "$idle_seconds"
  after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
  size="$(xdotool search --onlyvisible --name Velmora getwindowgeometry 2>/dev/null | awk '/Geometry/ {print $2; exit}')"
  echo "window: ${size:-unknown}"
  awk -v b="$before" -v a="$after" -v t="$ticks" -v s="$idle_seconds" -v r="$rss" 'BEGIN {
    printf "cpu: %.1f %% of one core over %d s (goal <= 3 %%)\n", (a - b) * 100 / t / s, s
    printf "rss: %.1f MB (goal <= 40 MB)\n", r / 1024 }'
  xdotool key Escape 2>/dev/null || true
  for _ in 1 2 3 4 5 6 7 8 9 10; do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  exit 0
fi

build="${1:-build}"
case "$build" in /*) program="$build/velmora" ;; *) program="$root/$build/velmora" ;; esac
[ -x "$program" ] || { echo "idle.sh: no program at $program (build it first)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "idle.sh: xvfb-run is missing (scripts/setup.sh installs it)" >&2; exit 2; }

xvfb-run -a -s "-screen 0 1024x768x24" bash "$root/bench/idle.sh" --inside "$program"
