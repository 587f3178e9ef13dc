// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Loudness as ITU-R BS.1770 measures it, for rendered stereo frames at 44,100 Hz: the K-weighting
// filter, then the mean power of both channels over a sliding window, in LUFS.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "sound/Signal.h"

namespace test {

// One channel of K-weighting: the head's high shelf, then the low cut (coefficients for 44.1 kHz).
class KWeighting {
 public:
  double Run(double x) { return lowCut_.Run(shelf_.Run(x)); }

 private:
  struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double Run(double x) {
      const double y = b0 * x + z1;
      z1 = b1 * x - a1 * y + z2;
      z2 = b2 * x - a2 * y;
      return y;
    }
  };
  Biquad shelf_{1.5308412300503478, -2.6509799951547297, 1.1690790799215869, -1.6636551132560204, 0.7125954280732254};
  Biquad lowCut_{1.0, -2.0, 1.0, -1.9891696736297957, 0.9891990357870394};
};

// The K-weighted frames, interleaved like the input.
inline Frames KWeighted(const Frames& in) {
  KWeighting left, right;
  Frames out(in.size());
  for (size_t i = 0; i + 1 < in.size(); i += 2) {
    out[i] = static_cast<float>(left.Run(in[i]));
    out[i + 1] = static_cast<float>(right.Run(in[i + 1]));
  }
  return out;
}

inline double Lufs(double meanPower) { return -0.691 + 10 * std::log10(std::max(meanPower, 1e-20)); }

// The mean power over both sides of K-weighted frames [begin, begin + count).
inline double MeanPower(const Frames& weighted, size_t begin, size_t count) {
  double sum = 0;
  for (size_t i = begin; i < begin + count; ++i) sum += double(At(weighted, i, 0)) * At(weighted, i, 0) + double(At(weighted, i, 1)) * At(weighted, i, 1);
  return sum / static_cast<double>(count);
}

// Loudness of windows of `window` frames every `hop` frames (momentary: 0.4 s; short-term: 3 s).
inline std::vector<double> WindowLoudness(const Frames& weighted, size_t window, size_t hop) {
  std::vector<double> prefix(FrameCount(weighted) + 1, 0.0);
  for (size_t i = 0; i < FrameCount(weighted); ++i) {
    const double l = At(weighted, i, 0), r = At(weighted, i, 1);
    prefix[i + 1] = prefix[i] + l * l + r * r;
  }
  std::vector<double> out;
  for (size_t begin = 0; begin + window <= FrameCount(weighted); begin += hop)
    out.push_back(Lufs((prefix[begin + window] - prefix[begin]) / static_cast<double>(window)));
  return out;
}

inline double PowerOf(double lufs) { return std::pow(10.0, (lufs + 0.691) / 10); }

// The mean loudness of the windows above the absolute gate (-70 LUFS) and above `relative` LU
// under the mean of those.
inline std::vector<double> Gated(const std::vector<double>& windows, double relative) {
  std::vector<double> kept;
  double sum = 0;
  for (double l : windows)
    if (l > -70) kept.push_back(l), sum += PowerOf(l);
  if (kept.empty()) return kept;
  const double gate = Lufs(sum / static_cast<double>(kept.size())) - relative;
  std::vector<double> out;
  for (double l : kept)
    if (l > gate) out.push_back(l);
  return out;
}

// Integrated loudness (BS.1770-4): momentary blocks of 0.4 s every 0.1 s, gated 10 LU under.
inline double IntegratedLoudness(const Frames& weighted) {
  const std::vector<double> blocks = Gated(WindowLoudness(weighted, 17640, 4410), 10);
  double sum = 0;
  for (double l : blocks) sum += PowerOf(l);
  return blocks.empty() ? -70 : Lufs(sum / static_cast<double>(blocks.size()));
}

// Loudness range (EBU Tech 3342): short-term windows of 3 s every 0.1 s, gated 20 LU under,
// from the 10th to the 95th percentile.
inline double LoudnessRange(const Frames& weighted) {
  std::vector<double> windows = Gated(WindowLoudness(weighted, 132300, 4410), 20);
  if (windows.empty()) return 0;
  std::sort(windows.begin(), windows.end());
  auto at = [&](double share) { return windows[static_cast<size_t>(share * static_cast<double>(windows.size() - 1))]; };
  return at(0.95) - at(0.10);
}

}  // namespace test
