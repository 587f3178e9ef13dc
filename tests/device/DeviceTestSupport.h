// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the device tests: the state the game draws with, textures from a function,
// quads in the game's corner order.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/device/Device.h"

namespace devtest {

using platform::Device;
using platform::ScreenVertex;
using platform::Texture;
using Quad = std::array<ScreenVertex, 4>;  // top-left, top-right, bottom-right, bottom-left

// The blended quads the game draws, sampled by nearest texel, no culling.
inline void ApplyGameState(Device& device) {
  using namespace platform;
  UseBlendedQuads(device);
  device.SetRenderState(RenderState::CullMode, cull::None);
  device.SetTextureStageState(0, TextureStageState::MinFilter, texfilter::Point);
  device.SetTextureStageState(0, TextureStageState::MagFilter, texfilter::Point);
}

inline std::unique_ptr<Texture> MakeTexture(Device& device, uint32_t w, uint32_t h,
                                            const std::function<uint32_t(uint32_t, uint32_t)>& texel) {
  auto texture = device.CreateTexture(w, h, platform::PixelFormat::A8R8G8B8);
  platform::Surface* level = texture->GetSurfaceLevel(0);
  for (uint32_t y = 0; y < level->Height(); ++y)
    for (uint32_t x = 0; x < level->Width(); ++x) level->Row(y)[x] = texel(x, y);
  return texture;
}

// A texel that tells where it came from: opaque, red = x, green = y, never black.
inline uint32_t Coded(uint32_t x, uint32_t y) { return 0xFF000080u | (x & 0xFF) << 16 | (y & 0xFF) << 8; }

inline Quad MakeQuad(float x0, float y0, float x1, float y1, uint32_t color = 0xFFFFFFFFu, float u0 = 0, float v0 = 0,
                     float u1 = 1, float v1 = 1) {
  return {{{x0, y0, 0, 1, color, u0, v0},
           {x1, y0, 0, 1, color, u1, v0},
           {x1, y1, 0, 1, color, u1, v1},
           {x0, y1, 0, 1, color, u0, v1}}};
}

// The way every drawable sends its quad: one fan of two triangles.
inline platform::Status DrawFan(Device& device, const Texture* texture, const Quad& q) {
  device.SetTexture(0, texture);
  return device.DrawPrimitiveUp(platform::PrimitiveType::TriangleFan, 2, q.data(), sizeof(ScreenVertex));
}

// The same two triangles in two draws, so that no rectangle can be recognised.
inline void DrawAsTriangles(Device& device, const Texture* texture, const Quad& q) {
  device.SetTexture(0, texture);
  const ScreenVertex first[3] = {q[0], q[1], q[2]}, second[3] = {q[0], q[2], q[3]};
  device.DrawPrimitiveUp(platform::PrimitiveType::TriangleList, 1, first, sizeof(ScreenVertex));
  device.DrawPrimitiveUp(platform::PrimitiveType::TriangleList, 1, second, sizeof(ScreenVertex));
}

}  // namespace devtest
