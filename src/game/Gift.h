// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A gift falling down its lane, row by row, until it is caught or missed.
#pragma once

#include <cstdint>

#include "gfx/DAnimation.h"
#include "props/PropertyNode.h"

namespace game {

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

}  // namespace game
