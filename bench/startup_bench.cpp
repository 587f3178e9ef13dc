// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up to the first presented frame of the real game on the headless backend with the
// shipped data/: construct GameApp, CreateWindowAndDevice (the property file, the loading notice,
// input, audio, every picture of both screens, the fonts), then the first RunOneFrame, which draws
// and presents the start screen.
// Cold: each start runs in a freshly forked process that has loaded nothing yet (no decoded
// image, no font, no fontconfig set-up), as a player's start does; only the program's own
// loading by the system and the disk are left out (the files sit in the page cache). Warm: the
// same start again in one process, with the decode cache and fontconfig already filled.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "ShippedGame.h"
#include "platform/sound/AudioLibrary.h"

namespace {

using Clock = std::chrono::steady_clock;

struct StartTimes {
  double construct = 0, create = 0, firstFrame = 0;  // seconds
  bool presented = false;
  double Total() const { return construct + create + firstFrame; }
};

double Since(Clock::time_point& mark) {
  const Clock::time_point now = Clock::now();
  const double seconds = std::chrono::duration<double>(now - mark).count();
  mark = now;
  return seconds;
}

// One start; the game is handed back so that its teardown stays out of the timing.
StartTimes StartOnce(platform::HeadlessBackend& backend, std::unique_ptr<app::GameApp>& game) {
  StartTimes times;
  Clock::time_point mark = Clock::now();
  game = std::make_unique<app::GameApp>();
  times.construct = Since(mark);
  if (game->CreateWindowAndDevice() < 0) return times;
  times.create = Since(mark);
  const platform::HeadlessBackend::WindowState* window = backend.Window(game->windowHandle);
  const uint32_t presentsBefore = window ? window->presents : 0;
  // A real clock moves on while the game starts; the headless one only when told.
  backend.AdvanceClock(bench::kFrameSeconds);
  game->RunOneFrame();
  times.firstFrame = Since(mark);
  window = backend.Window(game->windowHandle);
  times.presented = window && window->presents > presentsBefore && game::gameState.onStartScreen == 1;
  return times;
}

// Runs one start in a child process and reads its times back through a pipe.
bool StartInChild(StartTimes& times) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    close(fds[0]);
    platform::HeadlessBackend backend;
    platform::InstallBackend(&backend);
    std::unique_ptr<app::GameApp> game;
    const StartTimes measured = StartOnce(backend, game);
    const bool sent = write(fds[1], &measured, sizeof measured) == static_cast<ssize_t>(sizeof measured);
    _exit(sent ? 0 : 1);  // nothing of the parent's to flush or tear down
  }
  close(fds[1]);
  const bool read = ::read(fds[0], &times, sizeof times) == static_cast<ssize_t>(sizeof times);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Report(benchmark::State& state, const StartTimes& sum, double starts) {
  state.counters["construct_ms"] = 1e3 * sum.construct / starts;
  state.counters["create_ms"] = 1e3 * sum.create / starts;
  state.counters["first_frame_ms"] = 1e3 * sum.firstFrame / starts;
}

void Add(StartTimes& sum, const StartTimes& one) {
  sum.construct += one.construct;
  sum.create += one.create;
  sum.firstFrame += one.firstFrame;
}

void BM_StartupCold(benchmark::State& state) {
  bench::ShippedDataFolder folder;
  StartTimes sum;
  for (auto _ : state) {
    StartTimes times;
    if (!StartInChild(times) || !times.presented) {
      state.SkipWithError("a start did not reach its first presented frame");
      return;
    }
    state.SetIterationTime(times.Total());
    Add(sum, times);
  }
  Report(state, sum, static_cast<double>(state.iterations()));
}
// Registered first: the parent process must not have started the game before it forks.
BENCHMARK(BM_StartupCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_StartupWarm(benchmark::State& state) {
  bench::ShippedDataFolder folder;
  platform::HeadlessBackend backend;
  platform::InstallBackend(&backend);
  std::unique_ptr<app::GameApp> game;
  StartOnce(backend, game);  // fills the decode cache and fontconfig
  game.reset();
  StartTimes sum;
  for (auto _ : state) {
    const StartTimes times = StartOnce(backend, game);
    game.reset();
    if (!times.presented) {
      state.SkipWithError("a start did not reach its first presented frame");
      return;
    }
    state.SetIterationTime(times.Total());
    Add(sum, times);
  }
  Report(state, sum, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_StartupWarm)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
