// Which 16 by 16 tiles of the 640 by 480 frame a scene drew on (internal to the device).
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
  static constexpr int32_t kTile = 16;
  static constexpr int32_t kColumns = static_cast<int32_t>(Device::kFrameWidth) / kTile;
  static constexpr int32_t kRows = static_cast<int32_t>(Device::kFrameHeight) / kTile;
  static_assert(kColumns * kTile == static_cast<int32_t>(Device::kFrameWidth) &&
                kRows * kTile == static_cast<int32_t>(Device::kFrameHeight) && kColumns <= 64);

  void SetAll() { rows_.fill(kFullRow); }
  bool Full() const { return std::all_of(rows_.begin(), rows_.end(), [](uint64_t r) { return r == kFullRow; }); }

  // Marks every tile `r` touches, clipped to the frame.
  void Add(const Rect& r) {
    const int32_t x0 = std::max(r.left, 0) / kTile, y0 = std::max(r.top, 0) / kTile;
    const int32_t x1 = (std::min(r.right, kColumns * kTile) + kTile - 1) / kTile;
    const int32_t y1 = (std::min(r.bottom, kRows * kTile) + kTile - 1) / kTile;
    if (x0 >= x1 || y0 >= y1) return;
    const uint64_t bits = (x1 - x0 == 64 ? ~uint64_t{0} : ((uint64_t{1} << (x1 - x0)) - 1)) << x0;
    for (int32_t y = y0; y < y1; ++y) rows_[static_cast<size_t>(y)] |= bits;
  }
  void Add(const TileMask& other) {
    for (size_t y = 0; y < rows_.size(); ++y) rows_[y] |= other.rows_[y];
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
        const uint64_t run = (x1 - x0 == 64 ? ~uint64_t{0} : ((uint64_t{1} << (x1 - x0)) - 1)) << x0;
        int32_t y1 = y + 1;
        while (y1 < kRows && (left[static_cast<size_t>(y1)] & run) == run) left[static_cast<size_t>(y1++)] &= ~run;
        left[static_cast<size_t>(y)] &= ~run;
        rects.push_back({x0 * kTile, y * kTile, x1 * kTile, y1 * kTile});
      }
    }
    return rects;
  }

 private:
  static constexpr uint64_t kFullRow = (uint64_t{1} << kColumns) - 1;
  std::array<uint64_t, kRows> rows_{};
};

}  // namespace platform
