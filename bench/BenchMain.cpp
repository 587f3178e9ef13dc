// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The entry point of the benchmark programs that need nothing of their own around their
// benchmarks: the platform context lives as long as the program.
#include <benchmark/benchmark.h>

#include "platform/backend/codecs/SystemCodecs.h"
#include "platform/context/Context.h"

int main(int argc, char** argv) {
  platform::Context context;
  platform::SystemCodecs codecs;
  context.InstallCodecs(&codecs);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
