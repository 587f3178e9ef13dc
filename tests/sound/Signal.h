// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Measurements on rendered interleaved stereo frames.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace test {

using Frames = std::vector<float>;  // interleaved left, right

inline float At(const Frames& f, size_t frame, int channel) { return f[2 * frame + channel]; }
inline size_t FrameCount(const Frames& f) { return f.size() / 2; }

inline float Peak(const Frames& f, int channel, size_t begin, size_t end) {
  float peak = 0;
  for (size_t i = begin; i < std::min(end, FrameCount(f)); ++i) peak = std::max(peak, std::fabs(At(f, i, channel)));
  return peak;
}
inline float Peak(const Frames& f) { return std::max(Peak(f, 0, 0, FrameCount(f)), Peak(f, 1, 0, FrameCount(f))); }

// Sign changes of one channel, ignoring values within `floor` of zero.
inline int ZeroCrossings(const Frames& f, int channel, float floor = 1e-3f) {
  int crossings = 0, last = 0;
  for (size_t i = 0; i < FrameCount(f); ++i) {
    const float v = At(f, i, channel);
    const int sign = v > floor ? 1 : v < -floor ? -1 : 0;
    if (sign != 0 && last != 0 && sign != last) ++crossings;
    if (sign != 0) last = sign;
  }
  return crossings;
}

// One past the last frame louder than `floor` on either channel.
inline size_t AudibleLength(const Frames& f, float floor = 1e-3f) {
  for (size_t i = FrameCount(f); i > 0; --i) {
    if (std::fabs(At(f, i - 1, 0)) > floor || std::fabs(At(f, i - 1, 1)) > floor) return i;
  }
  return 0;
}

// The amplitude of the component at `hertz` in frames [begin, end) of one channel (a single
// DFT bin under a Hann window), at the output rate of 44,100 Hz.
inline double ToneLevel(const Frames& f, int channel, size_t begin, size_t end, double hertz) {
  constexpr double kPi = 3.14159265358979323846;
  double re = 0, im = 0, weights = 0;
  const double n = static_cast<double>(end - begin);
  for (size_t i = begin; i < end; ++i) {
    const double k = static_cast<double>(i - begin);
    const double window = 0.5 - 0.5 * std::cos(2 * kPi * k / n);
    const double phase = 2 * kPi * hertz * k / 44100.0;
    re += window * At(f, i, channel) * std::cos(phase);
    im += window * At(f, i, channel) * std::sin(phase);
    weights += window;
  }
  return 2 * std::sqrt(re * re + im * im) / weights;
}

inline Frames Slice(const Frames& f, size_t beginFrame, size_t endFrame) {
  return Frames(f.begin() + 2 * beginFrame, f.begin() + 2 * endFrame);
}

}  // namespace test
