// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/backend/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

// Places a frame centred in an output at one scale for both axes, and maps window points back to
// frame pixels. FitFrame's rectangle is what MapToFrame takes as `placed`; the empty one returned
// for sizes of zero or less makes MapToFrame report a miss. Neither keeps state.
FrameRect FitFrame(int32_t outputWidth, int32_t outputHeight, int32_t frameWidth, int32_t frameHeight,
                   Scaling scaling) {
  if (outputWidth <= 0 || outputHeight <= 0 || frameWidth <= 0 || frameHeight <= 0) return {};
  double scale = std::min(static_cast<double>(outputWidth) / frameWidth, static_cast<double>(outputHeight) / frameHeight);
  const double whole = std::floor(scale);
  // The share compared in whole numbers, so that exactly nine tenths counts as reached.
  const int64_t fitting = std::min(int64_t{outputWidth} * frameHeight, int64_t{outputHeight} * frameWidth);
  // Both sides carry the frame's area, so this compares whole / scale: 640x400 in 1920x1080 gives
  // 2 / 2.7, about 0.74, too little, and 2.7 stays unless WholeFactors is asked for.
  const bool fillsEnough =
      static_cast<int64_t>(whole) * 10 * frameWidth * frameHeight >= int64_t{kWholeShareTenths} * fitting;
  // Below 1 the floor would be 0, so shrinking stays fractional in either mode.
  if (scale >= 1.0 && (scaling == Scaling::WholeFactors || fillsEnough)) scale = whole;
  const int32_t w = std::max<int32_t>(1, static_cast<int32_t>(std::lround(frameWidth * scale)));
  const int32_t h = std::max<int32_t>(1, static_cast<int32_t>(std::lround(frameHeight * scale)));
  return {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

bool MapToFrame(const FrameRect& placed, int32_t windowWidth, int32_t windowHeight, int32_t outputWidth,
                int32_t outputHeight, int32_t frameWidth, int32_t frameHeight, int32_t px, int32_t py, int32_t& fx,
                int32_t& fy) {
  fx = fy = 0;
  if (placed.w <= 0 || placed.h <= 0 || windowWidth <= 0 || windowHeight <= 0) return false;
  // Pixel centres, so that the mapping is symmetric under scaling.
  const double ox = (px + 0.5) * outputWidth / windowWidth;
  const double oy = (py + 0.5) * outputHeight / windowHeight;
  // Floor, since a bare cast would turn -0.5 into 0 and count a bar pixel as inside.
  const auto x = static_cast<int64_t>(std::floor((ox - placed.x) * frameWidth / placed.w));
  const auto y = static_cast<int64_t>(std::floor((oy - placed.y) * frameHeight / placed.h));
  // Clamped even on a miss, giving the nearest edge pixel.
  fx = static_cast<int32_t>(std::clamp<int64_t>(x, 0, frameWidth - 1));
  fy = static_cast<int32_t>(std::clamp<int64_t>(y, 0, frameHeight - 1));
  return x >= 0 && y >= 0 && x < frameWidth && y < frameHeight;
}

}  // namespace platform::sdl
