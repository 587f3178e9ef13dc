// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/TexturedVertex.h"

#include <cstddef>

namespace gfx {

// The device reads our vertices as its own records, so the layouts must agree field by field.
static_assert(offsetof(TexturedVertex, color) == offsetof(platform::ScreenVertex, color));
static_assert(offsetof(TexturedVertex, u) == offsetof(platform::ScreenVertex, u));
static_assert(offsetof(TexturedVertex, v) == offsetof(platform::ScreenVertex, v));

void DrawQuad(platform::Device* device, const platform::Texture* texture, const TexturedVertex (&corners)[4]) {
  if (!device || !texture) return;
  device->SetTexture(0, texture);
  // The fan's two triangles are corners 0, 1, 2 and 0, 2, 3, so the corners must run around the
  // edge.
  device->DrawPrimitiveUp(platform::PrimitiveType::TriangleFan, 2, corners, sizeof(TexturedVertex));
}

void DrawQuad(platform::Device* device, const platform::Texture* texture, float x0, float y0, float x1, float y1,
              uint32_t color) {
  const TexturedVertex corners[4] = {
      {x0, y0, 0.0f, 1.0f, color, 0.0f, 0.0f},
      {x1, y0, 0.0f, 1.0f, color, 1.0f, 0.0f},
      {x1, y1, 0.0f, 1.0f, color, 1.0f, 1.0f},
      {x0, y1, 0.0f, 1.0f, color, 0.0f, 1.0f},
  };
  DrawQuad(device, texture, corners);
}

}  // namespace gfx
