#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every benchmark program built in BUILD_FOLDER/bench (it builds nothing), from the project
# root, each repeated BENCH_REPETITIONS times (default 3), then prints one summary table of the
# medians with the machine and the build they were measured on.
#   bench/run.sh [BUILD_FOLDER]     (default: build)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
build="${1:-build}"
repetitions="${BENCH_REPETITIONS:-3}"
[ -d "$build/bench" ] || { echo "bench/run.sh: no benchmarks in $build/bench (build them first)" >&2; exit 2; }
command -v python3 >/dev/null || { echo "bench/run.sh: python3 is needed for the summary" >&2; exit 2; }

results="$(mktemp -d)"
trap 'rm -rf "$results"' EXIT

load_before="$(cut -d' ' -f1 /proc/loadavg)"
failed=()
for source in bench/*_bench.cpp; do
  name="$(basename "$source" .cpp)"
  program="$build/bench/$name"
  if [ ! -x "$program" ]; then
    echo "bench/run.sh: $name is not built in $build; left out" >&2
    continue
  fi
  echo "== $name"
  if ! "$program" --benchmark_repetitions="$repetitions" --benchmark_display_aggregates_only=true \
      --benchmark_out="$results/$name.json" --benchmark_out_format=json; then
    echo "bench/run.sh: $name failed" >&2
    failed+=("$name")
  fi
  echo
done

cache="$build/CMakeCache.txt"
build_type="$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$cache" 2>/dev/null || true)"
compiler="$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$cache" 2>/dev/null || true)"
compiler_version="$("${compiler:-c++}" --version 2>/dev/null | head -n 1 || true)"
cpu="$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
load="$load_before at the start, $(cut -d' ' -f1 /proc/loadavg) at the end"

python3 - "$results" "$(nproc)" "$cpu" "${build_type:-unknown}" "$compiler_version" "$load" "$repetitions" <<'PYTHON'
import json, os, sys

results, cores, cpu, build_type, compiler, loadavg, repetitions = sys.argv[1:8]
SCALE = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}

def load(program):
    path = os.path.join(results, program + ".json")
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        runs = json.load(f).get("benchmarks", [])
    # The median of the repetitions, or the one run when there was no repetition.
    picked = {}
    for run in runs:
        if run.get("error_occurred"):
            continue
        name = run.get("run_name", run["name"])
        if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
            continue
        if run.get("run_type") == "aggregate" or name not in picked:
            picked[name] = run
    return picked

def seconds(run):
    return run["real_time"] * SCALE[run.get("time_unit", "ns")]

def find(program, prefix):
    for name, run in load(program).items():
        if name.split("/")[0] == prefix or name.startswith(prefix):
            return run
    return None

def us(value):
    return "%.1f us" % (value * 1e6)

def ms(value):
    return "%.2f ms" % (value * 1e3)

rows = []
def row(what, figure, note=""):
    rows.append((what, figure, note))

play = find("play_frame_bench", "BM_PlayFrame")
replay = find("play_frame_bench", "BM_DeviceReplay")
sdl = find("play_frame_bench", "BM_SdlSoftwareReplay")
copy = find("play_frame_bench", "BM_FrameMemcpy")
if play:
    row("play frame, ours (advance + draw)", us(seconds(play)),
        "%.1f gifts in flight, %.0f quads" % (play.get("gifts_in_flight", 0), play.get("quads", 0)))
if replay:
    row("  the same quads, our device", us(seconds(replay)), "draw only")
if sdl:
    note = ""
    if play and replay:
        note = "SDL / ours = %.2fx (draw only %.2fx)" % (seconds(sdl) / seconds(play), seconds(sdl) / seconds(replay))
    row("  the same quads, SDL software renderer", us(seconds(sdl)), note)
if copy:
    note = "ours / memcpy = %.1fx (draw only %.1fx)" % (seconds(play) / seconds(copy), seconds(replay) / seconds(copy)) \
        if play and replay else ""
    row("  memcpy of the 640x480x4 frame", us(seconds(copy)), note)

for size in ("640/480", "1920/1080", "3840/2160"):
    ours = find("present_bench", "BM_Present/" + size)
    blit = find("present_bench", "BM_SdlBlitScaled/" + size)
    if ours:
        note = "SDL_BlitScaled %s, %.1fx ours" % (ms(seconds(blit)), seconds(blit) / seconds(ours)) if blit else ""
        row("present of a whole frame, window %s" % size.replace("/", "x"), ms(seconds(ours)), note)

for size in ("640/480", "3840/2160"):
    paced = find("paced_play_bench", "BM_PacedPlay/" + size)
    hot = find("paced_play_bench", "BM_HotPlay/" + size)
    if paced:
        note = "p95 %s, %.1f %% of one core" % (us(paced.get("p95_us", 0) * 1e-6), paced.get("core_pct", 0))
        if hot:
            note += "; back to back %s (%.1fx less)" % (us(seconds(hot)), seconds(paced) / seconds(hot))
        row("play frame every 16.7 ms, window %s (advance, draw, present)" % size.replace("/", "x"),
            us(seconds(paced)), note)

device = find("frame_bench", "BM_DeviceFrame")
sdl_scene = find("frame_bench", "BM_SdlSoftwareFrame")
if device and sdl_scene:
    row("synthetic scene (frame_bench), ours / SDL", "%s / %s" % (us(seconds(device)), us(seconds(sdl_scene))),
        "SDL / ours = %.2fx" % (seconds(sdl_scene) / seconds(device)))

warm = find("gift_load_bench", "BM_GiftLoadWarm")
cold = find("gift_load_bench", "BM_GiftLoadCold")
if warm:
    row("gift spawn, decode cache warm", us(seconds(warm)), "cold (decoding): %s" % us(seconds(cold)) if cold else "")

start_cold = find("startup_bench", "BM_StartupCold")
start_warm = find("startup_bench", "BM_StartupWarm")
if start_cold:
    row("start-up to the first presented frame", ms(seconds(start_cold)),
        "fresh process; again in one process: %s" % ms(seconds(start_warm)) if start_warm else "fresh process")

mix = find("mixer_bench", "MixOneSecond/music:1/playbacks:9")
if mix:
    row("mixer, one second of audio", ms(seconds(mix)), "music + 9 effects: %.2f %% of one core" % mix.get("share_pct", 0))

props = find("props_bench", "BM_LoadAndClear")
fread = find("props_bench", "BM_Fread")
if props:
    row("props load, 1 MB with 10,000 elements", ms(seconds(props)),
        "%.0fx one fread of the file" % (seconds(props) / seconds(fread)) if fread else "")

world = find("world_bench", "BM_WorldUpdate")
if world and "per_update" in world:
    row("world update, 20 gifts and 10 smiles", "%.0f ns" % (world["per_update"] * 1e9), "one Update call")

level = find("level_bench", "BM_WholeLevel")
if level:
    frames = level.get("frames", 0)
    note = "%d frames = %.1f s of play; %s per frame" % (frames, frames / 60.0, us(level.get("per_frame", 0)))
    row("whole level 1, no drawing", ms(seconds(level)), note)

print("Summary (medians of %s runs): %s, %s cores (load average %s); %s build; %s"
      % (repetitions, cpu, cores, loadavg, build_type, compiler))
if not rows:
    print("(no results)")
    sys.exit(0)
width = [max(len(r[i]) for r in rows) for i in range(3)]
for what, figure, note in rows:
    print("  %s  %s  %s" % (what.ljust(width[0]), figure.rjust(width[1]), note))
PYTHON

if [ ${#failed[@]} -gt 0 ]; then
  echo "bench/run.sh: failures in: ${failed[*]}" >&2
  exit 1
fi
