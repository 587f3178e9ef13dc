#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser build's figures in headless Chromium (bench/web_play.mjs), beside the native
# paced play frame on the same machine. Needs `make test` (or `make build web web-test-tools`)
# first.  bench/web_play.sh [BUILD] [WEB_BUILD]   (PLAY_SECONDS, STARTS, SHOT=file.png)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
web=$(realpath "${2:-build-web}")
export VELMORA_WEB_SITE=$web/site VELMORA_NODE_MODULES=$build/web-tests/node_modules
export VELMORA_SCRIPT=$build/velmora-script VELMORA_PROPS=$build/velmora-props VELMORA_SOURCE_DIR=$PWD
node bench/web_play.mjs
echo
echo "native, the same machine (paced_play_bench, window 640 x 480):"
"$build/bench/paced_play_bench" --benchmark_filter='640' 2>/dev/null | grep -E 'PacedPlay|Benchmark' || true
