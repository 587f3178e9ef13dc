// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The scene and simulation of one game: background, rabbit, falling gifts and flying smiles.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "game/Gift.h"
#include "game/Rabbit.h"
#include "game/Smile.h"
#include "gfx/GUIPicture.h"
#include "props/PropertyNode.h"

namespace game {

class GameWorld {
 public:
  // Seeds the random numbers from `seed`, or from the tick count without one (the scripted
  // runner gives one), and sets the defaults of the game state and the player record.
  explicit GameWorld(std::optional<uint32_t> seed = std::nullopt);
  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;
  ~GameWorld();

  void Load(props::PropertyNode* levelNode, platform::Device* device);
  void Release();
  void SetFallInterval(float seconds);
  void JumpLeft() { rabbit.JumpLeft(); }
  void JumpRight() { rabbit.JumpRight(); }
  void Update(float dt);
  void Draw();

  std::string loadedName;
  gfx::GUIBPicture background;
  Rabbit rabbit;
  uint16_t fadeStart = 352;
  uint16_t missLine = 384;
  uint16_t fadeLength = 32;
  uint8_t nextLane = 0;
  float spawnTimer = 0.0f;
  float fallInterval = 1.0f;
  props::PropertyNode* levelNode = nullptr;
  std::deque<std::unique_ptr<Gift>> gifts;
  std::deque<std::unique_ptr<Smile>> smiles;
  platform::Device* device = nullptr;

 private:
  uint32_t Random();
  void SpawnGift();
  void UpdateGift(Gift& gift, uint16_t rabbitCentre, float dt);
  void CatchGift(Gift& gift, uint16_t y);
  void RemoveDeadGifts();
  void RemoveArrivedSmiles();
  // The child of levelNode, or null after reporting the missing element.
  props::PropertyNode* Child(const std::string& tag, const std::string& name);

  std::mt19937 random_;
};

}  // namespace game
