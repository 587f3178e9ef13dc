// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <benchmark/benchmark.h>

// Whether a reported run ended in an error or a skip instead of a time. Google Benchmark 1.8
// replaced the run's error_occurred flag with skipped; Debian 12 has 1.7, Debian 13 has 1.9.
template <typename Run>
bool RunGaveNoTime(const Run& run) {
  if constexpr (requires { run.skipped; })
    return run.skipped != decltype(run.skipped){};
  else
    return run.error_occurred;
}
