#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds every libFuzzer target in fuzz/ (<name>_fuzz.cpp) with clang into build-fuzz and runs
# each for FUZZ_SECONDS (default 60) on its seeds in fuzz/corpus/<name>/. Inputs the fuzzer finds
# go to fuzz/corpus-work/<name>/ (not committed), crash files to build-fuzz/artifacts/<name>/.
# Exits non-zero when any target crashes, leaks or trips a sanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
build=build-fuzz

# Seeds that live elsewhere in the tree and may not exist yet.
declare -A extra_seeds=(
  [props]="data/properties.xml"
  [ogg]="data/sounds/jump.ogg data/sounds/get.ogg data/sounds/button.ogg tests/fixtures/audio/sine441_mono_11025.ogg tests/fixtures/audio/tones_3ch_22050.ogg"
  [module]="data/music/game.mod tests/fixtures/audio/tiny.mod tests/fixtures/audio/busy.mod"
)
# The memory a target may take: the loaders bound what a file can ask for, and an input that
# makes them take more is a finding. The allocator keeps its default behaviour (no null
# returns), so an unbounded allocation shows as one.
declare -A rss_limit_mb=(
  [image]=1024
)
# The longest input each target is given, chosen from what its format needs to reach every path:
# pictures of some size (the seeds are real PNG, BMP and JPEG files up to 64 KiB, made by
# fuzz/make_image_seeds.py), a property file with deep trees, sounds of several pages, the game's
# own 146 KB module whole, and a record a few times its 11 to 22 bytes.
declare -A max_len=(
  [image]=65536
  [props]=65536
  [ogg]=65536
  [module]=262144
  [record]=64
)

if ! command -v clang++ >/dev/null || ! command -v clang >/dev/null; then
  echo "fuzz/run.sh: clang is not installed; fuzz targets skipped" >&2
  exit 0
fi

names=()
for source in fuzz/*_fuzz.cpp; do
  [ -e "$source" ] || continue
  base=$(basename "$source" .cpp)
  names+=("${base%_fuzz}")
done
if [ ${#names[@]} -eq 0 ]; then
  echo "fuzz/run.sh: no fuzz targets in fuzz/" >&2
  exit 0
fi

mkdir -p "$build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DVELMORA_FUZZ=ON -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log" >&2; exit 1; }
targets=()
for name in "${names[@]}"; do targets+=("${name}_fuzz"); done
cmake --build "$build" --target "${targets[@]}" -j "$(nproc)"

failed=()
for name in "${names[@]}"; do
  seeds=fuzz/corpus/$name
  work=fuzz/corpus-work/$name
  artifacts=$build/artifacts/$name
  mkdir -p "$seeds" "$work" "$artifacts"
  for extra in ${extra_seeds[$name]:-}; do
    if [ -f "$extra" ]; then cp "$extra" "$work/"; fi
  done
  log=$build/${name}_fuzz.log
  echo "== ${name}_fuzz: ${seconds} s"
  if "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
      -rss_limit_mb="${rss_limit_mb[$name]:-2048}" -max_len="${max_len[$name]:-4096}" \
      -artifact_prefix="$artifacts/" "$work" "$seeds" >"$log" 2>&1; then
    grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
  else
    echo "${name}_fuzz FAILED (log: $log)" >&2
    tail -n 60 "$log" >&2
    failed+=("$name")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz/run.sh: failures in: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz/run.sh: all ${#names[@]} target(s) ran clean"
