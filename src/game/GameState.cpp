// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/GameState.h"

namespace game {

GameState gameState;

void ResetGameState() {
  // The chain belongs to the world and survives a new world.
  const uint8_t chain = gameState.catchChain;
  gameState = GameState{};
  gameState.catchChain = chain;
}

}  // namespace game
