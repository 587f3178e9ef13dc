// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/device/AlphaRuns.h"

namespace platform {

AlphaRuns AlphaRuns::Build(const Surface& surface) {
  AlphaRuns index;
  const uint32_t w = surface.Width(), h = surface.Height();
  index.rowStart.reserve(h + 1);
  for (uint32_t y = 0; y < h; ++y) {
    index.rowStart.push_back(static_cast<uint32_t>(index.segments.size()));
    const uint32_t* row = surface.Row(y);
    for (uint32_t x = 0; x < w;) {
      while (x < w && (row[x] >> 24) == 0) ++x;
      if (x == w) break;
      const uint32_t begin = x;
      uint32_t end = x + 1;  // one past the last visible texel so far
      // Visible texels at columns 3 and 19 have 15 clear ones between them and share segment 3 to
      // 20; one more clear texel would reach kMinGap and split them.
      for (uint32_t gap = 0; ++x < w && gap < kMinGap;) {
        if ((row[x] >> 24) == 0) {
          ++gap;
        } else {
          gap = 0;
          end = x + 1;
        }
      }
      // Tested only up to `end`, so the trailing gap doesn't count, but a gap kept inside makes
      // the segment non-opaque.
      bool opaque = true;
      for (uint32_t k = begin; k < end && opaque; ++k) opaque = (row[k] >> 24) == 255;
      index.segments.push_back({begin, end, opaque});
      x = end;
    }
  }
  // Closing entry: the last row needs a rowStart[y + 1] too.
  index.rowStart.push_back(static_cast<uint32_t>(index.segments.size()));
  return index;
}

const AlphaRuns& Surface::Runs() const {
  // A changed Version() forces a rebuild, which may invalidate references returned earlier.
  if (!runs_ || runsVersion_ != Version()) {
    runs_ = std::make_shared<const AlphaRuns>(AlphaRuns::Build(*this));
    runsVersion_ = Version();
  }
  return *runs_;
}

}  // namespace platform
