// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a stereo sample between its frames through a Kaiser-windowed sinc, so that a sample
// played at another rate than the output's leaves no images of its partials above its own
// band (linear interpolation leaves them some 30 dB down, audible as a metallic haze).
#pragma once

#include <cstdint>

namespace platform::sound {

struct StereoFrame {
  float left = 0, right = 0;
};

// What is read: interleaved left and right frames, and when both sides are the same the one
// side alone (`mono`, `length` values), which the filter reads in half the time. Positions
// outside the data read as silence, or wrap around when `loop`.
struct SourceFrames {
  const float* frames = nullptr;
  uint32_t length = 0;  // frames
  const float* mono = nullptr;
  bool loop = false;
};

class Resampler {
 public:
  static constexpr int kZeros = 8;  // zero crossings of the sinc on each side
  static constexpr int kTaps = 2 * kZeros;
  static constexpr int kPhases = 1024;  // of a source frame; the nearest phase is taken

  Resampler();

  // `step` is source frames per output frame: 1 copies frames, below 1 filters at the source's
  // half rate, above 1 narrows the filter with the step (up to 16 times) so that nothing aliases.
  // `position` is never negative: truncating it is its floor, without a call into libm.
  StereoFrame Read(const SourceFrames& source, double position, double step) const {
    const auto first = static_cast<int64_t>(position);
    const auto whole = static_cast<double>(first);
    if (step == 1) return ReadFrame(source, first);
    const int64_t begin = first - (kZeros - 1);
    if (step > 1 || begin < 0 || begin + kTaps > source.length) return ReadAtEdgeOrNarrowed(source, position, step);
    const float* taps = phases_ + kTaps * static_cast<int64_t>((position - whole) * kPhases + 0.5);
    if (source.mono) {
      const float* at = source.mono + begin;
      float sum[4] = {0, 0, 0, 0};  // four running sums the compiler can keep in one register
      for (int k = 0; k < kTaps; k += 4) {
        for (int j = 0; j < 4; ++j) sum[j] += taps[k + j] * at[k + j];
      }
      const float value = (sum[0] + sum[1]) + (sum[2] + sum[3]);
      return {value, value};
    }
    const float* at = source.frames + 2 * begin;
    float left = 0, right = 0;
    for (int k = 0; k < kTaps; ++k) {
      left += taps[k] * at[2 * k];
      right += taps[k] * at[2 * k + 1];
    }
    return {left, right};
  }

 private:
  static StereoFrame ReadFrame(const SourceFrames& source, int64_t index);
  StereoFrame ReadAtEdgeOrNarrowed(const SourceFrames& source, double position, double step) const;

  const float* phases_;  // kPhases + 1 rows of kTaps, shared by every resampler
  const float* fine_;    // the kernel at steps of 1 / kFineSteps, for the narrowed filter
};

}  // namespace platform::sound
