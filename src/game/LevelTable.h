// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The ten levels: the gift count at which each ends and how fast its gifts fall.
#pragma once

#include <array>
#include <cstdint>

#include "game/GameState.h"

namespace game {

class LevelTable {
 public:
  // Cumulative over the run. Level 10 shows 0 as its target; TargetReached keeps it from ending.
  static constexpr std::array<uint16_t, 10> kTargets = {25, 50, 100, 150, 240, 360, 480, 600, 777, 0};

  // The gift target of a level; levels outside 1 to 10 return `current`.
  static uint16_t Target(uint8_t level, uint16_t current);
  // Whether the current level is over: levels 1 to 9 end once the count has reached or passed
  // their target (two smiles can arrive in one frame and step over it); level 10 never ends.
  static bool TargetReached(const GameState& state);
  // The fall interval a level asks for: 1.4 − 0.1 × level in single precision.
  static float FallInterval(uint8_t level);
};

}  // namespace game
