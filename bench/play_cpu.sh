#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# CPU of the real game during play: each build given is started under a virtual X display with
# the openbox window manager and dummy audio, Start is pressed, the pointer sweeps across the
# field (so the rabbit hops and catches), and the game's CPU and the X server's are read from
# /proc over PLAY_SECONDS (default 20) of play, in five modes: a window on a 1920x1080 screen,
# full screen on 1366x768, 1920x1080, 1920x1200 and 3840x2160 (all fractional factors). With two builds (before and after a
# change) the modes alternate between them, so both meet the same machine load; with PLAY_TOGETHER=1
# they play at the same moment instead, each under its own display, which takes out the swings
# of the machine's state from one run to the next (PLAY_ROUNDS, default 1, repeats it all). With PLAY_SHOTS
# set to a folder, a screenshot of each run's screen at its end goes there. Builds nothing.
#   bench/play_cpu.sh [BUILD_FOLDER ...]     (default: build; run from anywhere)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
play_seconds="${PLAY_SECONDS:-20}"

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Starts Xvfb with a screen of $1 on a display it picks; sets xvfb_pid and DISPLAY.
start_display() {
  local fifo
  fifo="$(mktemp -u)"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  local number
  read -r -t 20 number <"$fifo" || { echo "play_cpu.sh: Xvfb did not start" >&2; rm -f "$fifo"; exit 1; }
  rm -f "$fifo"
  export DISPLAY=":$number"
}

# Measures one build in one mode; prints "game_pct x_pct window_size".
measure() {
  local program="$1" screen="$2" fullscreen="$3"
  local work
  work="$(mktemp -d)"
  # A home and settings of its own, so a window size the player saved cannot change what is
  # measured, and a fresh record in a copy of data/, so the player's own record is left alone.
  mkdir -p "$work/home" "$work/config"
  export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
  cp -r "$root/data" "$work/data"
  rm -f "$work/data/player.dat"
  start_display "$screen"
  local wm_pid=""
  if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    wm_pid=$!
    sleep 1
  fi
  (cd "$work" && SDL_AUDIODRIVER=dummy exec "$program" >/dev/null 2>&1) &
  local game_pid=$!
  sleep 3
  local window
  window="$(xdotool search --sync --onlyvisible --name Velmora | head -n 1)"
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  # Held for a few frames: the game reads a snapshot of the keyboard each frame.
  xdotool keydown Return; sleep 0.2; xdotool keyup Return
  if [ "$fullscreen" = 1 ]; then
    xdotool keydown alt; xdotool keydown Return; sleep 0.2; xdotool keyup Return; xdotool keyup alt
  fi
  sleep 2
  local size
  size="$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')"
  # The pointer sweeps the middle 60 % of the window, which lies inside the frame in every mode.
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$window")"
  python3 "$root/bench/pointer_sweep.py" "$X" "$Y" "$WIDTH" "$HEIGHT" &
  local sweep_pid=$!
  local ticks game_before x_before game_after x_after
  ticks=$(getconf CLK_TCK)
  game_before=$(cpu_ticks "$game_pid"); x_before=$(cpu_ticks "$xvfb_pid")
  sleep "$play_seconds"
  game_after=$(cpu_ticks "$game_pid"); x_after=$(cpu_ticks "$xvfb_pid")
  if [ -n "${PLAY_SHOTS:-}" ] && command -v import >/dev/null; then
    mkdir -p "$PLAY_SHOTS"
    local label="${program%/velmora}"
    import -window root "png24:$PLAY_SHOTS/${label//\//_}-$screen-$fullscreen.png" 2>/dev/null || true
  fi
  kill "$sweep_pid" 2>/dev/null || true
  wait "$sweep_pid" 2>/dev/null || true
  kill -TERM "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && { kill "$wm_pid" 2>/dev/null || true; wait "$wm_pid" 2>/dev/null || true; }
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
  awk -v gb="$game_before" -v ga="$game_after" -v xb="$x_before" -v xa="$x_after" -v t="$ticks" -v s="$play_seconds" \
    -v size="$size" 'BEGIN { printf "%.1f %.1f %s\n", (ga - gb) * 100 / t / s, (xa - xb) * 100 / t / s, size }'
}

builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=(build)
programs=()
for build in "${builds[@]}"; do
  case "$build" in /*) program="$build/velmora" ;; *) program="$PWD/$build/velmora" ;; esac
  [ -x "$program" ] || { echo "play_cpu.sh: no program at $program (build it first)" >&2; exit 2; }
  programs+=("$program")
done
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "play_cpu.sh: $tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
done
command -v openbox >/dev/null || echo "play_cpu.sh: openbox is missing; measuring without a window manager" >&2

load_before="$(cut -d' ' -f1 /proc/loadavg)"
modes=("window 640x480 on 1920x1080|1920x1080|0" "full screen 1366x768|1366x768|1" "full screen 1920x1080|1920x1080|1"
       "full screen 1920x1200|1920x1200|1" "full screen 3840x2160|3840x2160|1")
results=()
for ((round = 0; round < ${PLAY_ROUNDS:-1}; ++round)); do
  for mode in "${modes[@]}"; do
    IFS='|' read -r name screen fullscreen <<<"$mode"
    if [ "${PLAY_TOGETHER:-0}" = 1 ]; then
      outputs=(); pids=()
      for i in "${!programs[@]}"; do
        outputs+=("$(mktemp)")
        measure "${programs[$i]}" "$screen" "$fullscreen" >"${outputs[$i]}" &
        pids+=($!)
      done
      wait "${pids[@]}"
      for i in "${!programs[@]}"; do
        read -r game x size <"${outputs[$i]}"
        rm -f "${outputs[$i]}"
        results+=("$name|${builds[$i]}|$game|$x|$size")
      done
      continue
    fi
    for i in "${!programs[@]}"; do
      read -r game x size <<<"$(measure "${programs[$i]}" "$screen" "$fullscreen")"
      results+=("$name|${builds[$i]}|$game|$x|$size")
    done
  done
done

echo "Game and X server CPU in % of one core over $play_seconds s of play; $(nproc) cores, load average" \
  "$load_before at the start, $(cut -d' ' -f1 /proc/loadavg) at the end"
printf "  %-30s %-28s %8s %8s  %s\n" mode build game X "window measured"
for row in "${results[@]}"; do
  IFS='|' read -r name build game x size <<<"$row"
  printf "  %-30s %-28s %7s%% %7s%%  %s\n" "$name" "$build" "$game" "$x" "$size"
done
