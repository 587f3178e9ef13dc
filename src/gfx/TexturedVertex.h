// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "platform/device/Device.h"

namespace gfx {

// The pre-transformed vertex of every quad: screen position, z 0, rhw 1, ARGB colour, u, v.
struct TexturedVertex {
  float x, y, z, rhw;
  uint32_t color;
  float u, v;
};
static_assert(sizeof(TexturedVertex) == 28, "the device reads 28-byte vertices");

inline constexpr uint32_t kTexturedVertexFormat = platform::kScreenVertexFormat;  // 0x144
static_assert(kTexturedVertexFormat == 0x144);

// Draws a quad given as top-left, top-right, bottom-right, bottom-left with `texture`.
void DrawQuad(platform::Device* device, const platform::Texture* texture, const TexturedVertex (&corners)[4]);
// An axis-aligned quad at (x0, y0)–(x1, y1) with texture coordinates 0 to 1.
void DrawQuad(platform::Device* device, const platform::Texture* texture, float x0, float y0, float x1, float y1,
              uint32_t color);

}  // namespace gfx
