// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/PlayRules.h"

#include "game/LevelTable.h"

namespace game {

namespace {

void BeginNextLevelWhenDue(GameState& state, GameWorld& world) {
  // A fresh state has 0 gifts against target 0, so the first call starts level 1 and sets the
  // target to 25. A running intro holds back the next level.
  if (!LevelTable::TargetReached(state) || state.levelIntro != 0) return;
  state.level = static_cast<uint8_t>(state.level + 1);
  state.levelIntro = 1;
  world.SetFallInterval(LevelTable::FallInterval(state.level));
  state.giftTarget = LevelTable::Target(state.level, state.giftTarget);
  state.introTimer = 0.0f;
  // The last level's intro is the congratulation with the codeword, shown twice as long.
  if (state.level == 10) state.introDuration *= 2.0f;
}

void AdvanceIntro(GameState& state, float dt) {
  if (state.levelIntro != 1) return;
  state.introTimer += dt;
  if (state.introTimer > state.introDuration) {
    state.introTimer = 0.0f;
    state.levelIntro = 0;
  }
}

void Steer(GameWorld& world, Steering steering) {
  // Left and right held together cancel out.
  if (steering.left && !steering.right) world.JumpLeft();
  if (steering.right && !steering.left) world.JumpRight();
}

}  // namespace

void AdvancePlay(GameState& state, GameWorld& world, Steering steering, float dt) {
  // The level check comes first, so the new intro already receives this frame's dt, and the world,
  // updated last, sees levelIntro set and spawns no gift in that frame.
  BeginNextLevelWhenDue(state, world);
  AdvanceIntro(state, dt);
  Steer(world, steering);
  world.Update(dt);
}

void AdvanceBonusText(GameState& state, float dt) {
  if (state.bonusText.empty()) return;
  state.bonusTimer += dt;
  // CatchGift also zeroes bonusTimer, so a new catch replaces the text and gives it the full
  // duration.
  if (state.bonusTimer > state.bonusDuration) {
    state.bonusTimer = 0.0f;
    state.bonusText.clear();
  }
}

bool AdvancePauseKey(GameState& state, bool pausePressed, float dt, float& keyDelay) {
  if (!pausePressed) {
    keyDelay = 0.0f;
    return false;
  }
  // Releasing the key leaves the delay at 0, so the next press toggles in its first frame. While
  // held, the delay counts down from 0.5 again after each toggle.
  keyDelay -= dt;
  if (keyDelay <= 0.0f) {
    keyDelay = 0.5f;
    state.paused = state.paused == 0 ? 1 : 0;
    return true;
  }
  return false;
}

}  // namespace game
