// The scene and simulation of one game: background, rabbit, falling gifts and flying smiles.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "gfx/DAnimation.h"
#include "gfx/DSprite.h"
#include "gfx/GUIPicture.h"
#include "props/PropertyNode.h"

namespace game {

class Rabbit : public gfx::DAnimation {
 public:
  Rabbit() = default;
  ~Rabbit() = default;
  // Loads the child "DSprite" named "Rabbit" of `node` and stands in its lane.
  void Load(const props::PropertyNode* node, platform::Device* device);
  void JumpLeft();
  void JumpRight();
  void Update(float dt);

  uint32_t standing = 1;
  uint32_t direction = 1;
  uint8_t lane = 4;
  int32_t hopOffset = 0;
  float hopTimer = 0.0f;
  float hopDuration = 0.4f;
};

class Gift : public gfx::DAnimation {
 public:
  Gift() = default;
  ~Gift() { Release(); }
  void Load(uint8_t lane, float rowDuration, const props::PropertyNode* node, platform::Device* device);
  void Fall(float dt);
  void Catch();
  void Release();
  // A dead gift (alpha 0) keeps only what its removal needs, where it died; its pictures go at once.
  bool Dead() const { return alpha == 0; }
  void Die();
  // row × 64 + rowOffset as 16 bits, or 0 while above the field.
  uint16_t Y() const;

  uint8_t lane = 0;
  int32_t row = 0;
  uint16_t rowOffset = 0;
  uint32_t caught = 0;
  float rowTimer = 0.0f;
  float rowDuration = 1.5f;
};

class Smile : public gfx::DSprite {
 public:
  Smile() = default;
  ~Smile() { Release(); }
  void Load(const props::PropertyNode* node, platform::Device* device);
  void SetStart(uint16_t x, uint16_t y);
  void Update(float dt);
  void Release();

  uint16_t startX = 0, startY = 0;
  uint16_t endX = 424, endY = 456;
  float flightTimer = 0.0f;
  float flightDuration = 0.8f;
};

class GameWorld {
 public:
  // Seeds the random numbers from the tick count (or `seed` when given) and sets the defaults
  // of the game state and the player record.
  GameWorld();
  explicit GameWorld(uint32_t seed);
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
  // The child of levelNode, or null after naming the missing element once on stderr.
  props::PropertyNode* Child(const std::string& tag, const std::string& name);

  std::mt19937 random_;
  std::set<std::string> reportedMissing_;
};

// The seed the next GameWorld built without one takes instead of the tick count (the scripted
// runner's --seed); it is used once.
void OverrideWorldSeed(uint32_t seed);

}  // namespace game
