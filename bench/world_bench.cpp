// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One step of the world's simulation with 20 gifts falling and 10 smiles in flight: the rabbit,
// the spawn timer, every gift's fall and reach test, the fades, removal checks and the smiles.
// The scene is put back every 24 frames (0.4 s) so it never thins out; nothing reaches the
// rabbit, arrives or spawns within a cycle, so each Update does the same work.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "game/GameState.h"
#include "game/GameWorld.h"
#include "platform/device/Device.h"
#include "platform/sound/AudioLibrary.h"
#include "props/PropertyNode.h"
#include "support/Png.h"

namespace {

namespace fs = std::filesystem;

constexpr int kGifts = 20, kSmiles = 10, kFramesPerCycle = 24;
constexpr float kFrame = 1.0f / 60.0f;

void WritePng(const fs::path& path, uint32_t width, uint32_t height, uint32_t argb) {
  test::WriteSolidPng(path, width, height, argb);
  // Dated back, like a file shipped with the game, so the decode cache trusts it.
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

// A working folder holding data/images for the level, removed at the end.
class LevelFolder {
 public:
  LevelFolder() {
    std::string pattern = (fs::temp_directory_path() / "velmora-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    fs::create_directories(root_ / "data/images");
    WritePng(root_ / "data/images/back.png", 64, 48, 0xFF102030);
    WritePng(root_ / "data/images/rabbit.png", 128, 64, 0xFF808080);
    WritePng(root_ / "data/images/gift.png", 128, 64, 0xFFC08040);
    WritePng(root_ / "data/images/smile.png", 32, 32, 0xFFFFFF00);
    previous_ = fs::current_path();
    fs::current_path(root_);
  }
  ~LevelFolder() {
    fs::current_path(previous_);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

 private:
  fs::path root_, previous_;
};

props::PropertyNode* Add(props::PropertyNode& parent, const std::string& tag, const std::string& name,
                         std::map<std::string, std::string> attributes) {
  auto node = std::make_unique<props::PropertyNode>();
  node->name = tag;
  node->nameAttribute = name;
  node->attributes = std::move(attributes);
  return parent.AddChild(std::move(node));
}

void BuildLevel(props::PropertyNode& level) {
  level.name = "Level";
  props::PropertyNode* background = Add(level, "GUIBPicture", "Background", {});
  for (int i = 1; i <= 6; ++i) Add(*background, "GUIPicture", "part" + std::to_string(i), {{"ImageFName", "back.png"}});
  Add(*Add(level, "Rabbit", "", {}), "DSprite", "Rabbit",
      {{"ImageFName", "rabbit.png"}, {"Width", "64"}, {"NumFrames", "2"}, {"SourceFIR", "2"}, {"IFPS", "0.1"}});
  for (int k = 1; k <= 8; ++k) {
    Add(level, "Gift", "gift" + std::to_string(k),
        {{"ImageFName", "gift.png"}, {"Width", "64"}, {"NumFrames", "2"}, {"SourceFIR", "2"}, {"IFPS", "0.1"},
         {"IsCyclic", "1"}});
  }
  Add(level, "Smile", "smile1", {{"ImageFName", "smile.png"}});
}

// Gifts in the lanes the rabbit (lane 4) cannot reach, rows 0 to 3; smiles early in their flight.
void PutBack(game::GameWorld& world) {
  world.spawnTimer = 0.0f;
  int i = 0;
  for (auto& gift : world.gifts) {
    static constexpr uint8_t kLanes[] = {0, 1, 2, 6, 7, 8, 9};
    gift->lane = kLanes[i % 7];
    gift->row = i % 4;
    gift->rowTimer = 0.0f;
    gift->alpha = 255;
    ++i;
  }
  i = 0;
  for (auto& smile : world.smiles) smile->flightTimer = 0.03f * static_cast<float>(i++);
}

void BM_WorldUpdate(benchmark::State& state) {
  LevelFolder folder;
  props::PropertyNode level;
  BuildLevel(level);
  platform::Device device;
  game::gameState.catchChain = 0;
  game::GameWorld world(2024);
  world.Load(&level, &device);
  for (int i = 0; i < kGifts; ++i) {
    auto gift = std::make_unique<game::Gift>();
    gift->Load(0, 1.0f, level.FindChild("Gift", "gift" + std::to_string(i % 8 + 1)), &device);
    gift->Start();
    world.gifts.push_front(std::move(gift));
  }
  for (int i = 0; i < kSmiles; ++i) {
    auto smile = std::make_unique<game::Smile>();
    smile->Load(level.FindChild("Smile", "smile1"), &device);
    smile->SetStart(static_cast<uint16_t>(64 * i + 24), 360);
    world.smiles.push_front(std::move(smile));
  }

  for (auto _ : state) {
    PutBack(world);
    for (int frame = 0; frame < kFramesPerCycle; ++frame) world.Update(kFrame);
    benchmark::DoNotOptimize(world.gifts.front()->destY);
  }
  if (world.gifts.size() != kGifts || world.smiles.size() != kSmiles || game::gameState.score != 0) {
    state.SkipWithError("the scene changed during a cycle");
  }
  state.counters["per_update"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFramesPerCycle,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  world.Release();
}
BENCHMARK(BM_WorldUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
