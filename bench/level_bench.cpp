// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A whole simulated level: the real game on the headless backend with the shipped data/, from
// the start screen through level 1 until its gift target is met, at 60 frames a second, steered
// toward the lowest uncaught gift. Only AdvanceFrame runs (no drawing), so this is the cost of
// the game's logic, input and audio calls over a level. Each iteration builds a fresh game with
// the same world seed outside the timing; the timing covers the frames of play.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>

#include "ShippedGame.h"
#include "platform/sound/AudioLibrary.h"

namespace {

constexpr uint32_t kSeed = 20240;
// Far beyond what the autoplay needs (about a minute of play): a level that never ends is a fault.
constexpr uint64_t kFrameLimit = 60ull * 60 * 30;

struct LevelResult {
  uint64_t frames = 0;
  uint16_t score = 0;
  bool reached = false;
};

std::unique_ptr<app::GameApp> StartGame(platform::HeadlessBackend& backend) {
  game::gameState.catchChain = 0;  // the one field a new world leaves as it was
  auto game = std::make_unique<app::GameApp>(kSeed);
  if (game->CreateWindowAndDevice() < 0 || !bench::EnterPlay(backend, *game)) return nullptr;
  return game;
}

LevelResult PlayLevelOne(app::GameApp& game) {
  const game::GameState& state = game::gameState;
  LevelResult result;
  while (result.frames < kFrameLimit) {
    bench::AdvanceAutoplayed(game);
    ++result.frames;
    if (state.level == 1 && state.giftsCaught == state.giftTarget) {
      result.reached = true;
      break;
    }
    if (state.level > 1) break;  // passed the target without this loop seeing it
  }
  result.score = state.score;
  return result;
}

void BM_WholeLevel(benchmark::State& state) {
  bench::ShippedDataFolder folder;
  platform::HeadlessBackend backend;
  platform::InstallBackend(&backend);

  LevelResult last;
  for (auto _ : state) {
    state.PauseTiming();
    auto game = StartGame(backend);
    if (!game) {
      state.SkipWithError("the game did not start into play");
      break;
    }
    state.ResumeTiming();
    last = PlayLevelOne(*game);
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
    if (!last.reached) {
      state.SkipWithError("level 1's target was not reached");
      break;
    }
  }
  const auto frames = static_cast<double>(last.frames);
  state.counters["frames"] = frames;
  state.counters["game_s"] = frames / 60.0;
  state.counters["score"] = last.score;
  state.counters["per_frame"] = benchmark::Counter(frames, benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
}
BENCHMARK(BM_WholeLevel)->Unit(benchmark::kMillisecond);

}  // namespace
