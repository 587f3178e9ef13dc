// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Loading one gift the way the world does for every new one: a DAnimation of 8 frames of 64 by
// 64 cut from one sheet, started, later released. Warm: the sheet's decode is cached, so a load
// costs copies. Cold: the file's modification time moves before every load, so each one decodes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "gfx/DAnimation.h"
#include "platform/device/Device.h"
#include "platform/device/ImageFile.h"
#include "props/PropertyNode.h"
#include "support/Png.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFrameSize = 64, kFramesInRow = 4, kFrames = 8;

// A working folder with data/images/gift.png, removed at exit.
class GiftFolder {
 public:
  GiftFolder() {
    std::string pattern = (fs::temp_directory_path() / "velmora-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    fs::create_directories(root_ / "data/images");
    WriteSheet(SheetPath());
    // The decode cache does not trust a file written moments ago (it may still be changing), so
    // the sheet is dated an hour back, like a file shipped with the game.
    fs::last_write_time(SheetPath(), fs::file_time_type::clock::now() - std::chrono::hours(1));
    previous_ = fs::current_path();
    fs::current_path(root_);
  }
  ~GiftFolder() {
    fs::current_path(previous_);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  fs::path SheetPath() const { return root_ / "data/images/gift.png"; }

 private:
  static void WriteSheet(const fs::path& path) {
    const uint32_t w = kFrameSize * kFramesInRow, h = kFrameSize * (kFrames / kFramesInRow);
    test::WritePng(path, w, h, [](uint32_t x, uint32_t y) { return ((x * 7 + y * 13) & 0xFF) << 24 | 0x00C08040u; });
  }

  fs::path root_, previous_;
};

GiftFolder& Folder() {
  static GiftFolder folder;
  return folder;
}

std::unique_ptr<props::PropertyNode> GiftNode() {
  auto node = std::make_unique<props::PropertyNode>();
  node->name = "Gift";
  node->nameAttribute = "gift1";
  node->attributes = {{"ImageFName", "gift.png"}, {"Width", "64"},   {"Height", "64"},
                      {"SourceFIR", "4"},         {"NumFrames", "8"}, {"IFPS", "0.1"},
                      {"IsCyclic", "1"}};
  return node;
}

void LoadOneGift(const props::PropertyNode& node, platform::Device& device) {
  auto gift = std::make_unique<gfx::DAnimation>();
  gift->Load(&node, &device);
  gift->Start();
  benchmark::DoNotOptimize(gift->frames.data());
}

void BM_GiftLoadWarm(benchmark::State& state) {
  Folder();
  auto node = GiftNode();
  platform::Device device;
  LoadOneGift(*node, device);  // fills the cache
  const uint64_t decodesBefore = platform::ImageDecodeCount();
  for (auto _ : state) LoadOneGift(*node, device);
  state.counters["decodes_per_load"] =
      static_cast<double>(platform::ImageDecodeCount() - decodesBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GiftLoadWarm)->Unit(benchmark::kMicrosecond);

void BM_GiftLoadCold(benchmark::State& state) {
  const fs::path sheet = Folder().SheetPath();
  auto node = GiftNode();
  platform::Device device;
  // Whole seconds apart and into the past, so every load sees a changed, settled file.
  auto stamp = fs::last_write_time(sheet);
  const uint64_t decodesBefore = platform::ImageDecodeCount();
  for (auto _ : state) {
    state.PauseTiming();
    stamp -= std::chrono::seconds(1);
    fs::last_write_time(sheet, stamp);
    state.ResumeTiming();
    LoadOneGift(*node, device);
  }
  state.counters["decodes_per_load"] =
      static_cast<double>(platform::ImageDecodeCount() - decodesBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GiftLoadCold)->Unit(benchmark::kMicrosecond);

}  // namespace
