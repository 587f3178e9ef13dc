// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Which tiles of the 640 by 480 frame a scene drew on (internal to the device). A tile is 16
// pixels of one row: 64 bytes, a cache line of a row, so that putting back or sending a marked
// tile moves no more memory than the pixels drawn there would, while the rows of a picture that
// moves down the frame are not rounded up to a larger block.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "platform/device/Device.h"

namespace platform {

class TileMask {
 public:
  static constexpr int32_t kTileWidth = 16, kTileHeight = 1;
  static constexpr int32_t kColumns = static_cast<int32_t>(Device::kFrameWidth) / kTileWidth;
  static constexpr int32_t kRows = static_cast<int32_t>(Device::kFrameHeight) / kTileHeight;
  static_assert(kColumns * kTileWidth == static_cast<int32_t>(Device::kFrameWidth) &&
                kRows * kTileHeight == static_cast<int32_t>(Device::kFrameHeight) && kColumns <= 64);

  // Marks every tile `r` touches, clipped to the frame.
  void Add(const Rect& r) {
    const Tiles t = TilesOf(r);
    for (int32_t y = t.y0; y < t.y1; ++y) rows_[static_cast<size_t>(y)] |= t.bits;
  }
  // Whether any tile `r` touches is marked.
  bool Touches(const Rect& r) const {
    const Tiles t = TilesOf(r);
    for (int32_t y = t.y0; y < t.y1; ++y)
      if (rows_[static_cast<size_t>(y)] & t.bits) return true;
    return false;
  }

  // The marked tiles as rectangles: one for each run of marked tiles in a tile row, a run
  // continued downward while the rows below mark the same run.
  std::vector<Rect> Rects() const {
    std::vector<Rect> rects;
    std::array<uint64_t, kRows> left = rows_;
    for (int32_t y = 0; y < kRows; ++y) {
      while (left[static_cast<size_t>(y)] != 0) {
        const uint64_t row = left[static_cast<size_t>(y)];
        const int32_t x0 = std::countr_zero(row);
        const int32_t x1 = x0 + std::countr_one(row >> x0);
        const uint64_t run = Run(x0, x1);
        int32_t y1 = y + 1;
        while (y1 < kRows && (left[static_cast<size_t>(y1)] & run) == run) left[static_cast<size_t>(y1++)] &= ~run;
        left[static_cast<size_t>(y)] &= ~run;
        rects.push_back({x0 * kTileWidth, y * kTileHeight, x1 * kTileWidth, y1 * kTileHeight});
      }
    }
    return rects;
  }

 private:
  // The tile rows a rectangle touches, clipped to the frame, and its columns as bits of a row;
  // no rows where it touches none.
  struct Tiles {
    int32_t y0 = 0, y1 = 0;
    uint64_t bits = 0;
  };
  static Tiles TilesOf(const Rect& r) {
    const int32_t x0 = std::max(r.left, 0) / kTileWidth, y0 = std::max(r.top, 0) / kTileHeight;
    const int32_t x1 = (std::min(r.right, kColumns * kTileWidth) + kTileWidth - 1) / kTileWidth;
    const int32_t y1 = (std::min(r.bottom, kRows * kTileHeight) + kTileHeight - 1) / kTileHeight;
    if (x0 >= x1 || y0 >= y1) return {};
    return {y0, y1, Run(x0, x1)};
  }
  static uint64_t Run(int32_t x0, int32_t x1) {
    return (x1 - x0 == 64 ? ~uint64_t{0} : ((uint64_t{1} << (x1 - x0)) - 1)) << x0;
  }
  std::array<uint64_t, kRows> rows_{};
};

}  // namespace platform
