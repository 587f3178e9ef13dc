// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/GUIButton.h"

#include "gfx/PropertyKeys.h"
#include "gfx/TexturedVertex.h"

namespace gfx {

namespace {
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
}

void GUIButton::Load(const props::PropertyNode* node, platform::Device* dev) {
  DImage::Load(node, dev);
  if (!node) return;
  // The image holds the normal state above the highlighted one.
  height = static_cast<uint16_t>(height / 2);
  ReadPlacement(*node, *this);
  ReadFloatKey(*node, "FadeTime", fadeTime);

  const platform::Rect normal = SourceRect(*this);
  normalTexture = CreateTextureFromRect(*surface, normal);
  litTexture = CreateTextureFromRect(*surface, {normal.left, normal.bottom, normal.right, normal.bottom + height});
}

bool GUIButton::UpdateHover(uint16_t x, uint16_t y) {
  // Wide enough that a far-off position from the property file cannot overflow the edges.
  const int64_t px = x, py = y, left = destX, top = destY;
  const bool inside = px > left && px < left + width && py > top && py < top + height;
  if (!inside) {
    hovered = 0;
    clicked = 0;
    return false;
  }
  const bool entered = hovered == 0;
  hovered = 1;
  return entered;
}

void GUIButton::Click() {
  if (hovered == 1) clicked = 1;
}

void GUIButton::UpdateFade(float dt) {
  if (hovered == 1) {
    fade += dt;
    if (fade > fadeTime) fade = fadeTime;
  } else {
    fade -= dt;
    if (fade < 0.0f) fade = 0.0f;
  }
}

uint8_t GUIButton::LitAlpha() const {
  if (fadeTime == 0.0f) return 0;
  const float a = fade / fadeTime * 255.0f;
  // fade stays within 0 … fadeTime, but the fields are open to anyone: keep the cast defined.
  if (!(a > 0.0f)) return 0;
  if (a >= 255.0f) return 255;
  return static_cast<uint8_t>(a);
}

void GUIButton::Draw() {
  // Both states at the button's own size: a texture rounded up is squeezed into it whole.
  const float x0 = static_cast<float>(destX) + 0.5f;
  const float y0 = static_cast<float>(destY) + 0.5f;
  const float x1 = x0 + static_cast<float>(width);
  const float y1 = y0 + static_cast<float>(height);
  DrawQuad(device, normalTexture.get(), x0, y0, x1, y1, kOpaqueWhite);
  DrawQuad(device, litTexture.get(), x0, y0, x1, y1, uint32_t{LitAlpha()} << 24 | 0x00FFFFFFu);
}

void GUIButton::Release() {
  if (!Loaded()) return;
  destX = destY = 0;
  normalTexture.reset();
  litTexture.reset();
  hovered = clicked = 0;
  fade = fadeTime = 0.0f;
  DImage::Release();
}

}  // namespace gfx
