// Where a fixed-size frame goes inside a larger (or smaller) output, and back: the frame is
// scaled to fit with its aspect kept and centred with black bars; when it fits at least once,
// the factor is a whole number so pixels stay square and sharp.
#pragma once

#include <cstdint>

namespace platform::sdl {

struct FrameRect {
  int32_t x = 0, y = 0, w = 0, h = 0;
};

FrameRect FitFrame(int32_t outputWidth, int32_t outputHeight, int32_t frameWidth, int32_t frameHeight);

// Maps a pointer position in window coordinates to frame pixels. The window may measure in
// other units than the output (high-density displays). Returns false outside the frame, but
// still gives the nearest frame pixel in fx, fy.
bool MapToFrame(const FrameRect& placed, int32_t windowWidth, int32_t windowHeight, int32_t outputWidth,
                int32_t outputHeight, int32_t frameWidth, int32_t frameHeight, int32_t px, int32_t py, int32_t& fx,
                int32_t& fy);

}  // namespace platform::sdl
