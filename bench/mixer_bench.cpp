// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Mixing one second of output the way the audio callback does (blocks of 512 frames): the music
// and nine playbacks of an effect at the rising catch pitches, then each part alone (arguments:
// music on or off, number of playbacks). "share_pct" is the time per second of audio as a share
// of one core, in percent; the goal for the full mix is well under 1 %.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sound/Decoders.h"
#include "platform/sound/Mixer.h"

namespace {

namespace sound = platform::sound;
const std::filesystem::path kSource = VELMORA_SOURCE_DIR;

// The game's own music when data/ has it, else a module with all four channels busy.
std::string MusicPath() {
  const auto game = kSource / "data/music/game.mod";
  return std::filesystem::exists(game) ? game.string() : (kSource / "tests/fixtures/audio/busy.mod").string();
}

void MixOneSecond(benchmark::State& state) {
  const bool withMusic = state.range(0) != 0;
  const auto playbacks = static_cast<int32_t>(state.range(1));
  sound::Mixer mixer;
  const std::string musicPath = MusicPath();
  auto module = sound::LoadModuleFile(musicPath);
  auto sine = sound::DecodeVorbisFile((kSource / "tests/fixtures/audio/sine441_mono_11025.ogg").string());
  if (!module || !sine) {
    state.SkipWithError((module ? sine.Why() : module.Why()).reason.c_str());
    return;
  }
  const sound::Handle music = mixer.AddMusic(std::move(*module), sound::kMusicLoop);
  if (withMusic) mixer.PlayMusic(music, 0, sound::kMusicLoop, true);
  const sound::Handle sample = mixer.AddSample(std::move(*sine), 9, sound::kSampleOverPosition);
  for (int32_t chain = 1; chain <= playbacks; ++chain) {
    mixer.Play(sample, sound::PlayRequest{0, (chain + 29) * 300, sound::kKeepVolume, sound::kKeepPan, 1});
  }
  constexpr uint32_t kBlock = 512;
  std::vector<float> out(2 * kBlock);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (uint32_t done = 0; done < sound::kOutputRate; done += kBlock) {
      mixer.Render(out.data(), std::min(kBlock, sound::kOutputRate - done));
      benchmark::DoNotOptimize(out.data());
    }
  }
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  state.counters["share_pct"] = 100.0 * spent.count() / static_cast<double>(state.iterations());
  if (withMusic) state.SetLabel(std::filesystem::path(musicPath).filename().string());
}
BENCHMARK(MixOneSecond)->ArgNames({"music", "playbacks"})->Args({1, 9})->Args({1, 0})->Args({0, 9})->Unit(benchmark::kMillisecond);

}  // namespace
