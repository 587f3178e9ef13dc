// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/DAnimation.h"

#include "gfx/PropertyKeys.h"

namespace gfx {

void DAnimation::Load(const props::PropertyNode* node, platform::Device* dev) {
  DSprite::Load(node, dev);
  if (!node) return;
  ReadIntKey(*node, "SourceFIR", framesInRow);
  ReadIntKey(*node, "NumFrames", numFrames);
  ReadFloatKey(*node, "IFPS", framePeriod);
  ReadIntKey(*node, "IsCyclic", cyclic);

  // Frames run left to right in rows of framesInRow, rows top to bottom. The walk is in 16-bit
  // coordinates, as the sheets are laid out; the rectangles are then taken in 32 bits.
  uint16_t x = sourceX;
  uint16_t y = sourceY;
  const uint16_t rowEnd = static_cast<uint16_t>(framesInRow * width + sourceX);
  frames.reserve(numFrames);
  for (uint32_t i = 0; i < numFrames; ++i) {
    const platform::Rect rect{x, y, int32_t{x} + width, int32_t{y} + height};
    frames.push_back(CreateTextureFromRect(*surface, rect));
    x = static_cast<uint16_t>(x + width);
    if (x >= rowEnd) {
      y = static_cast<uint16_t>(y + height);
      x = sourceX;
    }
  }
}

void DAnimation::Start() {
  currentFrame = 0;
  frameTimer = 0.0f;
  playing = 1;
}

void DAnimation::Advance(float dt) {
  // Without frames there is nothing to step through; the plain sprite stays on screen.
  if (playing == 0 || numFrames == 0) return;
  frameTimer += dt;
  if (!(frameTimer > framePeriod)) return;
  frameTimer -= framePeriod;
  currentFrame = static_cast<uint8_t>(currentFrame + 1);
  if (currentFrame == numFrames) {
    currentFrame = 0;
    if (cyclic == 0) playing = 0;
  }
}

void DAnimation::Draw() {
  if (playing == 0 || currentFrame >= frames.size()) {
    DSprite::Draw();
    return;
  }
  DrawWithTexture(frames[currentFrame].get());
}

void DAnimation::Release() {
  if (!Loaded()) return;
  framesInRow = 0;
  numFrames = 0;
  framePeriod = 0.0f;
  cyclic = 0;
  playing = 0;
  frames.clear();
  frames.shrink_to_fit();
  DSprite::Release();
}

}  // namespace gfx
