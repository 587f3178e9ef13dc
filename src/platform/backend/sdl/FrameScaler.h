// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Puts a 32-bit ARGB frame into a window's own pixel memory, scaled and placed, without any SDL
// call: the backend hands it the window surface's bytes and layout, so presenting costs one pass
// over the pixels the window shows and nothing else.
//
// A placement that is a whole factor k of the frame takes the fast path: each frame row is
// converted to the window's format once, widened k times (SSE2 where the machine has it) and
// copied to its k rows, with streaming stores where rows are long. A fractional enlargement is
// drawn sharp: as if magnified nearest-neighbour by the next whole factor up and then filtered
// linearly down to its size, so pixels stay square with soft edges one pixel wide and nothing
// shimmers as the scene moves. A window smaller than the frame is sampled nearest-neighbour at
// pixel centres, the same mapping as MapToFrame.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/backend/sdl/Letterbox.h"
#include "platform/device/Surface.h"

namespace platform::sdl {

// How a window stores one pixel: 2, 3 or 4 bytes holding a native-endian value with these
// channel masks (what SDL_PixelFormat says). A channel of fewer than 8 bits keeps the top bits.
struct PixelLayout {
  uint32_t bytesPerPixel = 4;
  uint32_t rmask = 0x00FF0000u, gmask = 0x0000FF00u, bmask = 0x000000FFu, amask = 0;
};

// The window's pixel memory: `pitch` bytes from one row to the next.
struct PixelTarget {
  uint8_t* pixels = nullptr;
  int32_t pitch = 0;
  int32_t width = 0, height = 0;
  PixelLayout layout;
};

// A frame as the device holds it: `stride` pixels from one row to the next.
struct FrameView {
  const uint32_t* pixels = nullptr;
  int32_t width = 0, height = 0;
  int32_t stride = 0;
};

// The whole factor k when `placed` is exactly k times the frame's size, else 0.
int32_t WholeFactor(const FrameRect& placed, int32_t frameWidth, int32_t frameHeight);

// One pixel of the frame (ARGB) as the target stores it; the alpha byte becomes opaque where the
// layout has one, since what is on screen is opaque.
uint32_t MapPixel(uint32_t argb, const PixelLayout& layout);

// One axis of the sharp enlargement: two neighbouring frame pixels and the share of the second.
struct SharpTap {
  int32_t first = 0, second = 0;
  uint32_t weight = 0;  // 0 to 256
};

class FrameScaler {
 public:
  // Draws the frame into `placed` of the target. Pixels of `placed` outside the target are left
  // out; nothing outside `placed` is written.
  void Draw(const FrameView& frame, const PixelTarget& target, const FrameRect& placed);

  // Draws only the parts of the frame named (frame pixels, clipped to the frame) where they go in
  // `placed`, and gives the target rectangles written in `sent`. A placement smaller than the
  // frame, or one that reaches past the target, draws the whole frame instead.
  void DrawParts(const FrameView& frame, const PixelTarget& target, const FrameRect& placed,
                 const std::vector<Rect>& parts, std::vector<FrameRect>& sent);

  // Paints the target black outside `placed`: the bars around a letterboxed frame.
  static void PaintBars(const PixelTarget& target, const FrameRect& placed);

 private:
  void DrawWhole(const FrameView& frame, const PixelTarget& target, const FrameRect& placed, int32_t factor);
  void DrawNearest(const FrameView& frame, const PixelTarget& target, const FrameRect& placed);
  void DrawSharp(const FrameView& frame, const PixelTarget& target, const FrameRect& placed);
  void DrawSharpParts(const FrameView& frame, const PixelTarget& target, const FrameRect& placed,
                      const std::vector<Rect>& parts, std::vector<FrameRect>& sent);
  void DrawSharpArea(const FrameView& frame, const PixelTarget& target, const FrameRect& placed,
                     const FrameRect& area);

  std::vector<uint32_t> converted_;  // one frame row in the target's format (32-bit)
  std::vector<uint8_t> widened_;     // that row widened, with room for whole-register stores
  std::vector<int32_t> columns_;     // the frame column of each target column (nearest path)
  // The sharp path's taps, made again only when the placement's or the frame's size changes;
  // the columns' firsts and weights again apart, for vector loads.
  void PlanSharp(const FrameView& frame, const FrameRect& placed);
  std::array<int32_t, 4> sharpSizes_{};
  std::vector<SharpTap> columnTaps_, rowTaps_;
  std::vector<int32_t> columnFirsts_;
  std::vector<uint32_t> columnWeights_;
  std::vector<uint32_t> blended_;  // one frame row blended between two (sharp path)
};

}  // namespace platform::sdl
