// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Smile.h"

namespace game {

void Smile::Load(const props::PropertyNode* node, platform::Device* dev) { gfx::DSprite::Load(node, dev); }

void Smile::SetStart(uint16_t x, uint16_t y) {
  startX = x;
  startY = y;
}

void Smile::Update(float dt) {
  flightTimer += dt;
  // Holding the timer at the end makes progress exactly 1, so the final alpha is sure to be 0.
  if (flightTimer > flightDuration) flightTimer = flightDuration;
  const float p = flightTimer / flightDuration;
  const float p2 = p * p;
  // Squared progress: the smile speeds up on its way to the counter.
  const int32_t x = startX + static_cast<int32_t>(static_cast<float>(endX - startX) * p2);
  const int32_t y = startY + static_cast<int32_t>(static_cast<float>(endY - startY) * p2);
  SetPosition(x, y);
  // Starts at 310, capped to 255 below; half the time gives 55 + 191 = 246. The floor of 55 keeps
  // the smile visible until it drops to 0 on arrival.
  uint16_t a = static_cast<uint16_t>(55 + static_cast<int32_t>(255.0f * (1.0f - p2)));
  if (a == 55) a = 0;
  SetAlpha(a > 255 ? 255 : static_cast<uint8_t>(a));
}

void Smile::Release() { gfx::DSprite::Release(); }

}  // namespace game
