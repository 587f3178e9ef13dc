// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where a fixed-size frame goes inside a larger (or smaller) output, and back: the frame is
// scaled to fit with its aspect kept and centred with black bars. A whole factor keeps pixels
// square and sharp, so it is kept wherever it fills nearly all of what the fit allows; elsewhere
// (a 1366x768 laptop, where a whole factor of 1 leaves a third of the screen, or a 16:10 screen
// of 1920x1200, where 2 leaves a fifth of its height black) the frame is scaled by the
// fractional factor that fills it.
#pragma once

#include <cstdint>

namespace platform::sdl {

struct FrameRect {
  int32_t x = 0, y = 0, w = 0, h = 0;
};

enum class Scaling : uint8_t {
  Sharp,        // whole factors where they fill at least kWholeShareTenths, else fractional
  WholeFactors  // whole factors only, for those who want square pixels above all
};

// The share of the fitting size that a whole factor must reach to be kept, in tenths: 2560x1600
// keeps 3 (exactly nine tenths of 3.33), 1920x1080 takes 2.25 rather than 2.
inline constexpr int32_t kWholeShareTenths = 9;

FrameRect FitFrame(int32_t outputWidth, int32_t outputHeight, int32_t frameWidth, int32_t frameHeight,
                   Scaling scaling = Scaling::Sharp);

// Maps a pointer position in window coordinates to frame pixels. The window may measure in
// other units than the output (high-density displays). Returns false outside the frame, but
// still gives the nearest frame pixel in fx, fy.
bool MapToFrame(const FrameRect& placed, int32_t windowWidth, int32_t windowHeight, int32_t outputWidth,
                int32_t outputHeight, int32_t frameWidth, int32_t frameHeight, int32_t px, int32_t py, int32_t& fx,
                int32_t& fy);

}  // namespace platform::sdl
