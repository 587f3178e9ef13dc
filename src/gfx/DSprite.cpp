// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/DSprite.h"

#include "gfx/PropertyKeys.h"
#include "platform/device/Matrix.h"

namespace gfx {

// Cuts a sprite's texture once at load and computes its quad anew at each draw. Position, angle,
// scale and tint can therefore change between draws without a reload, while the source rectangle
// and size take effect only in Load. Draw goes through DrawWithTexture, which DAnimation also uses
// to show a frame in the sprite's place.
void DSprite::Load(const props::PropertyNode* node, platform::Device* dev) {
  DImage::Load(node, dev);
  if (!node) return;
  ReadPlacement(*node, *this);
  ReadFloatKey(*node, "Angle", angle);
  ReadFloatKey(*node, "ScaleX", scaleX);
  ReadFloatKey(*node, "ScaleY", scaleY);
  ReadIntKey(*node, "ColorR", colorR);
  ReadIntKey(*node, "ColorG", colorG);
  ReadIntKey(*node, "ColorB", colorB);
  ReadIntKey(*node, "Alpha", alpha);

  // Cut after ReadPlacement, since SourceRect depends on the offsets and size read there.
  texture = CreateTextureFromRect(*surface, SourceRect(*this));
}

void DSprite::Draw() { DrawWithTexture(texture.get()); }

void DSprite::SetPosition(int32_t x, int32_t y) {
  destX = x;
  destY = y;
}

void DSprite::SetAlpha(uint8_t a) { alpha = a; }

void DSprite::AddAlpha(int32_t delta) {
  // The sum is taken in 64 bits so that no delta can overflow, then clamped: 200 plus 100 gives
  // 255, and 50 minus 80 gives 0.
  const int64_t v = int64_t{alpha} + delta;
  alpha = v < 0 ? 0 : v > 255 ? 255 : static_cast<uint8_t>(v);
}

// The defaults are restored because Load leaves a field alone when its key is absent; a reused
// sprite would otherwise inherit the last element's values.
void DSprite::Release() {
  if (!Loaded()) return;
  scaleX = 1.0f;
  scaleY = 1.0f;
  colorR = colorG = colorB = alpha = 255;
  sourceX = sourceY = 0;
  destX = destY = 0;
  angle = 0.0f;
  texture.reset();
  DImage::Release();
}

uint32_t DSprite::VertexColor() const {
  // Each byte is widened before its shift; alpha 128 with red 255 and no green or blue gives
  // 0x80FF0000.
  return uint32_t{alpha} << 24 | uint32_t{colorR} << 16 | uint32_t{colorG} << 8 | uint32_t{colorB};
}

bool DSprite::BuildQuad(TexturedVertex (&corners)[4]) const {
  if (!texture) return false;
  const platform::Surface::Description real = texture->GetLevelDesc(0);
  const float x0 = static_cast<float>(destX) + 0.5f;
  const float y0 = static_cast<float>(destY) + 0.5f;
  const float x1 = x0 + static_cast<float>(real.width);
  const float y1 = y0 + static_cast<float>(real.height);
  const uint32_t color = VertexColor();
  corners[0] = {x0, y0, 0.0f, 1.0f, color, 0.0f, 0.0f};
  corners[1] = {x1, y0, 0.0f, 1.0f, color, 1.0f, 0.0f};
  corners[2] = {x1, y1, 0.0f, 1.0f, color, 1.0f, 1.0f};
  corners[3] = {x0, y1, 0.0f, 1.0f, color, 0.0f, 1.0f};

  // Whole-pixel centre: the turn and the scale pivot on destX + W/2, not on the quad's midpoint.
  const float cx = static_cast<float>(int64_t{destX} + real.width / 2);
  const float cy = static_cast<float>(int64_t{destY} + real.height / 2);
  platform::Matrix toCentre, scale, turn, back, scaled, turned, m;
  platform::MatrixTranslation(&toCentre, -cx, -cy, 0.0f);
  platform::MatrixScaling(&scale, scaleX, scaleY, 1.0f);
  platform::MatrixRotationZ(&turn, angle);
  platform::MatrixTranslation(&back, cx, cy, 0.0f);
  // Points are row vectors, so the left factor applies first: move the centre to the origin,
  // scale, turn, move back. Scaling after the turn would skew the sprite when scaleX and scaleY
  // differ.
  platform::MatrixMultiply(&scaled, &toCentre, &scale);
  platform::MatrixMultiply(&turned, &scaled, &turn);
  platform::MatrixMultiply(&m, &turned, &back);
  for (TexturedVertex& c : corners) {
    // Copies are needed because c.x is overwritten before c.y is computed. With destX 100, a
    // 64-wide texture, scaleX 2 and no turn, the centre is 132 and the left edge goes from 100.5
    // to 69.
    const float x = c.x, y = c.y;
    c.x = x * m.m[0][0] + y * m.m[1][0] + m.m[3][0];
    c.y = x * m.m[0][1] + y * m.m[1][1] + m.m[3][1];
    c.z = x * m.m[0][2] + y * m.m[1][2] + m.m[3][2];
  }
  return true;
}

void DSprite::DrawWithTexture(const platform::Texture* with) {
  TexturedVertex corners[4];
  // The sprite's own texture sets the quad's size, so without it nothing is drawn even when `with`
  // is valid.
  if (!with || !BuildQuad(corners)) return;
  DrawQuad(device, with, corners);
}

}  // namespace gfx
