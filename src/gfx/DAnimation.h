// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A sprite that steps through a row-by-row sheet of equally sized frames by elapsed time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/DSprite.h"

namespace gfx {

class DAnimation : public DSprite {
 public:
  DAnimation() = default;
  ~DAnimation() { Release(); }

  void Load(const props::PropertyNode* node, platform::Device* device);
  void Start();
  void Advance(float dt);
  void Draw();
  void Release();

  uint8_t framesInRow = 0;
  uint8_t numFrames = 0;
  float framePeriod = 0.0f;
  int32_t cyclic = 0;
  int32_t playing = 0;
  uint8_t currentFrame = 0;
  float frameTimer = 0.0f;
  std::vector<std::unique_ptr<platform::Texture>> frames;
};

}  // namespace gfx
