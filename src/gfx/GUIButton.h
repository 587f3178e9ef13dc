// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A two-state button: the normal state above the highlighted state in one image; the highlight
// fades in while the pointer is over it.
#pragma once

#include <cstdint>
#include <memory>

#include "gfx/DImage.h"

namespace gfx {

class GUIButton : public DImage, public Placement {
 public:
  GUIButton() = default;
  ~GUIButton() { Release(); }

  void Load(const props::PropertyNode* node, platform::Device* device);
  // Whether the pointer has just come in, the moment for the button's sound.
  bool UpdateHover(uint16_t x, uint16_t y);
  void Click();
  void UpdateFade(float dt);
  void Draw();
  void Release();

  // The highlighted quad's alpha: fade / fadeTime × 255 truncated, 0 without a fade time.
  uint8_t LitAlpha() const;

  std::unique_ptr<platform::Texture> normalTexture;
  std::unique_ptr<platform::Texture> litTexture;
  int32_t hovered = 0;
  int32_t clicked = 0;
  float fade = 0.0f;
  float fadeTime = 0.0f;
};

}  // namespace gfx
