// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where each row of a surface has anything visible (internal to the device): drawing skips the
// long transparent stretches between these segments without reading them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/device/Surface.h"

namespace platform {

struct AlphaRuns {
  // Transparent gaps shorter than this stay inside a segment: the vector loops skip them cheaply.
  static constexpr uint32_t kMinGap = 16;

  // Row y's segments are segments[rowStart[y]] .. segments[rowStart[y + 1]], ascending, each a
  // half-open range of columns holding every texel of the row whose alpha is not 0.
  struct Segment {
    uint32_t begin, end;
    bool opaque;  // every texel in it has alpha 255
  };
  std::vector<uint32_t> rowStart;
  std::vector<Segment> segments;

  static AlphaRuns Build(const Surface& surface);
};

}  // namespace platform
