// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/LevelTable.h"

namespace game {

uint16_t LevelTable::Target(uint8_t level, uint16_t current) {
  if (level < 1 || level > kTargets.size()) return current;
  return kTargets[level - 1];
}

bool LevelTable::TargetReached(const GameState& state) {
  return state.level < 10 && state.giftsCaught >= state.giftTarget;
}

float LevelTable::FallInterval(uint8_t level) {
  // Single precision on purpose: level 10 lands just below 0.4 and so keeps level 9's interval.
  return 1.4f - 0.1f * static_cast<float>(level);
}

}  // namespace game
