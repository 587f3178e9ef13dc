// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of one play frame, in the order the frame runs them: the level, the rabbit and the
// world while not paused; the bonus text and the pause key always.
#pragma once

#include "game/GameState.h"
#include "game/GameWorld.h"

namespace game {

// What the player asks of the rabbit this frame.
struct Steering {
  bool left = false;
  bool right = false;
};

// The frozen part of play: the level change, the intro's time, steering and the world's update.
void AdvancePlay(GameState& state, GameWorld& world, Steering steering, float dt);
// The bonus text of the last catch fades after bonusDuration, paused or not.
void AdvanceBonusText(GameState& state, float dt);
// Held, the pause key toggles pause at once and then every half second; `keyDelay` is the time
// left until the next toggle. True when it toggled.
bool AdvancePauseKey(GameState& state, bool pausePressed, float dt, float& keyDelay);

}  // namespace game
