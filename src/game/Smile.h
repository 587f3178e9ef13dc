// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The smile a catch sends flying to the gift counter.
#pragma once

#include <cstdint>

#include "gfx/DSprite.h"
#include "props/PropertyNode.h"

namespace game {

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

}  // namespace game
