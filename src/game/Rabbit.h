// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The rabbit: stands in a lane and hops to the next one, left or right.
#pragma once

#include <cstdint>

#include "gfx/DAnimation.h"
#include "props/PropertyNode.h"

namespace game {

class Rabbit : public gfx::DAnimation {
 public:
  Rabbit() = default;
  ~Rabbit() = default;
  // Loads the child "DSprite" named "Rabbit" of `node` and stands in its lane.
  void Load(const props::PropertyNode* node, platform::Device* device);
  void JumpLeft();
  void JumpRight();
  void Update(float dt);

  uint32_t standing = 1;
  uint32_t direction = 1;
  uint8_t lane = 4;
  int32_t hopOffset = 0;
  float hopTimer = 0.0f;
  float hopDuration = 0.4f;
};

}  // namespace game
