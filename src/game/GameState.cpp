#include "game/GameState.h"

#include <array>

namespace game {

GameState gameState;

void ResetGameState() {
  // The chain belongs to the world and survives a new world.
  const uint8_t chain = gameState.catchChain;
  gameState = GameState{};
  gameState.catchChain = chain;
}

uint16_t LevelTarget(uint8_t level, uint16_t current) {
  // Level 10 shows 0 as its target; LevelTargetReached keeps it from ending.
  static constexpr std::array<uint16_t, 10> kTargets = {25, 50, 100, 150, 240, 360, 480, 600, 777, 0};
  if (level < 1 || level > kTargets.size()) return current;
  return kTargets[level - 1];
}

bool LevelTargetReached(const GameState& state) {
  return state.level < 10 && state.giftsCaught >= state.giftTarget;
}

float LevelFallInterval(uint8_t level) {
  // Single precision on purpose: level 10 lands just below 0.4 and so keeps level 9's interval.
  return 1.4f - 0.1f * static_cast<float>(level);
}

}  // namespace game
