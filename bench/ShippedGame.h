// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the whole-game benchmarks share: a working folder that shows the shipped data/ (each file
// linked, so the decode cache sees the shipped files' own dates) with no player record of its
// own, and the steps that take the real game from its start screen into play.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/GameApp.h"
#include "game/GameState.h"
#include "game/GameWorld.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/sound/AudioLibrary.h"
#include "platform/keyboard/Keyboard.h"

namespace bench {

namespace fs = std::filesystem;

inline constexpr float kFrameSeconds = 1.0f / 60.0f;

// A temporary working folder whose data/ mirrors the project's data/ by links, without
// data/player.dat, so a run starts as a fresh install and writes its record there, not into the
// project. Removed at the end.
class ShippedDataFolder {
 public:
  ShippedDataFolder() {
    const fs::path shipped = fs::path(VELMORA_SOURCE_DIR) / "data";
    if (!fs::is_regular_file(shipped / "properties.xml"))
      throw std::runtime_error("no shipped data at " + shipped.string());
    std::string pattern = (fs::temp_directory_path() / "velmora-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    for (const auto& entry : fs::recursive_directory_iterator(shipped)) {
      const fs::path relative = fs::relative(entry.path(), shipped);
      const fs::path target = root_ / "data" / relative;
      if (entry.is_directory()) {
        fs::create_directories(target);
      } else if (relative != "player.dat") {
        fs::create_directories(target.parent_path());
        fs::create_symlink(entry.path(), target);
      }
    }
    previous_ = fs::current_path();
    fs::current_path(root_);
  }
  ~ShippedDataFolder() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(root_, ignored);
  }
  ShippedDataFolder(const ShippedDataFolder&) = delete;
  ShippedDataFolder& operator=(const ShippedDataFolder&) = delete;

 private:
  fs::path root_, previous_;
};

// The working folder and the backend every game of a benchmark program runs on, made once.
struct Environment {
  Environment() {
    platform::InstallBackend(&backend);
  }
  ShippedDataFolder folder;
  platform::HeadlessBackend backend;
};

inline Environment& Env() {
  static Environment environment;
  return environment;
}

// Leaves the start screen the way a player does, with Enter, once the start screen is shown;
// true when play has begun. The key goes through the window messages, as Enter counts only by
// its own key event.
inline bool EnterPlay(platform::HeadlessBackend& backend, app::GameApp& game) {
  game.elapsedTime = kFrameSeconds;
  if (!game.RunOneFrame()) return false;
  backend.KeyDown(platform::scancode::Enter);
  if (!game.RunOneFrame()) return false;
  backend.KeyUp(platform::scancode::Enter);
  return game::gameState.onStartScreen == 0;
}

// The pointer x that takes the rabbit toward the lowest live gift not yet caught (the centre
// when there is none), as the end-to-end autoplay steers. A dead gift lies where it was missed
// and can no longer be caught: chasing it would only miss the live ones.
inline int32_t AutoplayTarget(const game::GameWorld& world) {
  const game::Gift* lowest = nullptr;
  for (const auto& gift : world.gifts) {
    if (gift->caught != 0 || gift->row < 0 || gift->Dead()) continue;
    if (!lowest || gift->Y() > lowest->Y()) lowest = gift.get();
  }
  return lowest ? lowest->lane * 64 + 32 : 320;
}

// One simulated frame of play at 60 frames a second, steered by the autoplay.
inline void AdvanceAutoplayed(app::GameApp& game) {
  game.mouseX = AutoplayTarget(game.world);
  game.mouseY = 300;
  game.elapsedTime = kFrameSeconds;
  game.AdvanceFrame();
}

inline size_t GiftsInFlight(const game::GameWorld& world) {
  return static_cast<size_t>(std::count_if(world.gifts.begin(), world.gifts.end(),
                                           [](const auto& gift) { return gift->caught == 0 && gift->row >= 0 && !gift->Dead(); }));
}

// The shipped game played by the autoplay, always the same way, to the middle of level 1: half
// the target caught, several gifts falling, a smile in flight. Null when it did not start.
inline std::unique_ptr<app::GameApp> StartMidLevel(platform::HeadlessBackend& backend) {
  constexpr uint32_t kSeed = 20241;
  constexpr size_t kGiftsInFlight = 4;
  game::gameState.catchChain = 0;
  auto game = std::make_unique<app::GameApp>(kSeed);
  if (game->CreateWindowAndDevice() < 0 || !EnterPlay(backend, *game)) return nullptr;
  const game::GameState& state = game::gameState;
  for (int frame = 0; frame < 60 * 120; ++frame) {
    AdvanceAutoplayed(*game);
    if (state.level == 1 && state.giftsCaught >= state.giftTarget / 2 &&
        GiftsInFlight(game->world) >= kGiftsInFlight && !game->world.smiles.empty())
      break;
  }
  return game;
}

}  // namespace bench
