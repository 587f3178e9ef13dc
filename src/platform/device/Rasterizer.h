// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The device's pixel pipeline and triangle rasterizer (internal to the device).
//
// Rules, chosen so that results are exact and the same on every path:
// - vertex positions are snapped to 1/256 pixel; pixel (i, j) is sampled at its centre
//   (i + 0.5, j + 0.5) and drawn when the centre is inside the triangle, top-left fill rule;
// - texture coordinates are scaled to texels and snapped to 1/256 texel at the vertices, and
//   interpolated exactly (integer quotient and remainder), so the texel is the true
//   floor(u × width) of the snapped values, clamped to the texture;
// - colour and alpha are texel × vertex colour per channel, divided by 255 and rounded;
// - blending uses source alpha only (Zero, One, SrcAlpha, InvSrcAlpha), no depth test.
#pragma once

#include <cstdint>

#include "platform/device/RenderStates.h"
#include "platform/device/Surface.h"
#include "platform/device/ExactPlane.h"

namespace platform {

// What texture stage 0 and the blender do, decided once per draw.
struct PixelState {
  // One stage result (colour or alpha): pick a or a × b, each the texel or the diffuse colour.
  struct Term {
    bool aIsTexture = true, bIsTexture = false, modulate = true;
  };
  Term color, alpha;
  bool blend = false;
  uint32_t srcFactor = blend::One, destFactor = blend::Zero;
  // Texel × diffuse for both, blended source alpha over destination: the state the game draws
  // with, which has its own tight loop.
  bool modulateOver = false;

  static PixelState From(const uint32_t* renderStates, const uint32_t* stageStates, bool hasTexture);
};

class Rasterizer {
 public:
  // `texture` may be null: the vertex colour is drawn then.
  Rasterizer(Surface& target, const Surface* texture, const PixelState& state);

  // With `drawn`, that rectangle is grown to hold every pixel the draw wrote (or left as it was
  // only because the texel was transparent).
  void DrawTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, Rect* drawn = nullptr);
  // Draws the two triangles at once when they tile an axis-aligned rectangle with axis-aligned
  // texture coordinates and one colour; returns false, drawing nothing, otherwise. The pixels
  // are exactly those the two DrawTriangle calls would give.
  bool DrawRectangle(const ScreenVertex& a0, const ScreenVertex& a1, const ScreenVertex& a2, const ScreenVertex& b0,
                     const ScreenVertex& b1, const ScreenVertex& b2, Rect* drawn = nullptr);
  // Whether two triangles tile a rectangle DrawRectangle takes, and its corner and opposite corner.
  static bool FindRectangle(const ScreenVertex& a0, const ScreenVertex& a1, const ScreenVertex& a2,
                            const ScreenVertex& b0, const ScreenVertex& b1, const ScreenVertex& b2,
                            const ScreenVertex*& corner, const ScreenVertex*& opposite);
  // Whether DrawRectangle takes these two triangles, and then in `pixels` the pixels it would
  // draw (none when it would draw nothing).
  static bool RectanglePixels(const ScreenVertex& a0, const ScreenVertex& a1, const ScreenVertex& a2,
                              const ScreenVertex& b0, const ScreenVertex& b1, const ScreenVertex& b2, Rect& pixels);
  // True when drawing that rectangle would replace every pixel it covers with an opaque texel,
  // whatever the frame held there; `covered` then names those pixels. Draws nothing.
  bool ReplacesRectangle(const ScreenVertex& corner, const ScreenVertex& opposite, Rect& covered) const;

 private:
  struct Vertex;
  struct RectanglePlan;
  bool Prepare(const ScreenVertex& in, Vertex& out) const;
  bool PlanRectangle(const ScreenVertex& corner, const ScreenVertex& opposite, RectanglePlan& plan) const;
  void FillRectangle(const ScreenVertex& corner, const ScreenVertex& opposite, Rect* drawn);
  void ShadeSpan(uint32_t* dst, int64_t n, const ExactPlane* planes, const ExactPlane* four, bool gouraud,
                 uint32_t color) const;

  Surface& target_;
  const Surface* texture_;  // null when the texels are a stand-in
  const uint32_t* texels_;
  int32_t texWidth_, texHeight_;
  PixelState state_;
};

}  // namespace platform
