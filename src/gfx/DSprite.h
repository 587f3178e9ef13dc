// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A rectangle of an image drawn as one quad, with position, rotation, scale and ARGB tint.
#pragma once

#include <cstdint>
#include <memory>

#include "gfx/DImage.h"
#include "gfx/TexturedVertex.h"

namespace gfx {

class DSprite : public DImage, public Placement {
 public:
  DSprite() = default;
  ~DSprite() { Release(); }

  void Load(const props::PropertyNode* node, platform::Device* device);
  void Draw();
  void SetPosition(int32_t x, int32_t y);
  void SetAlpha(uint8_t a);
  void AddAlpha(int32_t delta);
  void Release();

  // The four corners Draw sends (top-left, top-right, bottom-right, bottom-left): the texture's
  // real size at destX + 0.5, destY + 0.5, scaled and turned about the centre. False without a
  // texture.
  bool BuildQuad(TexturedVertex (&corners)[4]) const;
  // alpha << 24 | colorR << 16 | colorG << 8 | colorB.
  uint32_t VertexColor() const;

  float angle = 0.0f;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  uint8_t colorR = 255;
  uint8_t colorG = 255;
  uint8_t colorB = 255;
  uint8_t alpha = 255;
  std::unique_ptr<platform::Texture> texture;

 protected:
  // The sprite's quad (size from `texture`'s level 0) drawn with `with`.
  void DrawWithTexture(const platform::Texture* with);
};

}  // namespace gfx
