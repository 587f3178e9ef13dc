// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The render and texture-stage states the device knows, and the one vertex format it draws.
#pragma once

#include <cstdint>

namespace platform {

enum class RenderState : uint32_t {
  CullMode,
  AlphaBlendEnable,
  SrcBlend,
  DestBlend,
  Count
};
enum class TextureStageState : uint32_t {
  ColorOp,
  ColorArg1,
  ColorArg2,
  AlphaOp,
  AlphaArg1,
  AlphaArg2,
  MinFilter,
  MagFilter,
  Count
};

namespace cull { inline constexpr uint32_t None = 1, Clockwise = 2, CounterClockwise = 3; }
namespace blend { inline constexpr uint32_t Zero = 1, One = 2, SrcAlpha = 5, InvSrcAlpha = 6; }
namespace texfilter { inline constexpr uint32_t None = 0, Point = 1, Linear = 2; }
namespace texop { inline constexpr uint32_t Disable = 1, SelectArg1 = 2, SelectArg2 = 3, Modulate = 4; }
namespace texarg { inline constexpr uint32_t Diffuse = 0, Current = 1, Texture = 2; }

// Vertex format bits of the one format the device draws: screen position with rhw, a diffuse
// colour, one texture coordinate pair.
inline constexpr uint32_t kFvfXyzRhw = 0x004, kFvfDiffuse = 0x040, kFvfTex1 = 0x100;
inline constexpr uint32_t kScreenVertexFormat = kFvfXyzRhw | kFvfDiffuse | kFvfTex1;

// The 28-byte record the device reads for kScreenVertexFormat.
struct ScreenVertex {
  float x, y, z, rhw;
  uint32_t color;  // ARGB
  float u, v;
};
static_assert(sizeof(ScreenVertex) == 28);

enum class PrimitiveType : uint32_t { TriangleList = 4, TriangleFan = 6 };

}  // namespace platform
