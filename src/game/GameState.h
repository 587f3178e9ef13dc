// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game-wide values shared by the flow, the world, the display and the dialogs.
#pragma once

#include <cstdint>
#include <string>

namespace game {

struct GameState {
  uint32_t onStartScreen = 1;
  uint8_t level = 0;
  uint16_t giftsCaught = 0;
  uint16_t score = 0;
  uint16_t giftTarget = 0;
  uint32_t levelIntro = 0;
  float introTimer = 0.0f;
  float introDuration = 4.0f;
  std::string bonusText;
  float bonusTimer = 0.0f;
  float bonusDuration = 1.5f;
  uint32_t paused = 0;
  std::string codeword;
  uint8_t catchChain = 0;

  bool operator==(const GameState&) const = default;
};

// The one record of the program. Every field but catchChain is given its initial value again
// when the world is constructed.
extern GameState gameState;
void ResetGameState();

}  // namespace game
