// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/Resampler.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::sound {
namespace {

// A Kaiser window of beta 7 and the cutoff at 0.9 of the source's half rate: partials up to 0.4
// of the source rate pass within 1.7 dB, and the images of every partial below that are at
// least 70 dB down.
constexpr int kZeros = Resampler::kZeros;
constexpr int kTaps = Resampler::kTaps;
constexpr int kPhases = Resampler::kPhases;
constexpr int kFineSteps = 1024;
constexpr double kCutoff = 0.9;
constexpr double kBeta = 7.0;
constexpr double kMaxStretch = 16.0;
constexpr double kPi = 3.14159265358979323846;

double BesselI0(double x) {
  double sum = 1, term = 1;
  for (int k = 1; k < 40; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
  }
  return sum;
}

// The windowed sinc at `x` source frames from the centre, before normalizing.
double Kernel(double x) {
  const double r = x / kZeros;
  if (std::fabs(r) >= 1) return 0;
  const double arg = kPi * kCutoff * x;
  const double sinc = x == 0 ? 1.0 : std::sin(arg) / arg;
  return kCutoff * sinc * BesselI0(kBeta * std::sqrt(1 - r * r)) / BesselI0(kBeta);
}

// Row p holds the taps for a position p / kPhases past a source frame: tap k weighs the frame
// k - (kZeros - 1) away. Each row sums to 1, so a constant stays exactly constant.
struct Tables {
  std::vector<float> phases;
  std::vector<float> fine;
  Tables() : phases(static_cast<size_t>(kPhases + 1) * kTaps), fine(kZeros * kFineSteps + 1) {
    for (int p = 0; p <= kPhases; ++p) {
      const double fraction = static_cast<double>(p) / kPhases;
      double row[kTaps], sum = 0;
      for (int k = 0; k < kTaps; ++k) sum += row[k] = Kernel(k - (kZeros - 1) - fraction);
      for (int k = 0; k < kTaps; ++k) phases[static_cast<size_t>(p) * kTaps + k] = static_cast<float>(row[k] / sum);
    }
    for (size_t i = 0; i < fine.size(); ++i) fine[i] = static_cast<float>(Kernel(static_cast<double>(i) / kFineSteps));
  }
};

const Tables& SharedTables() {
  static const Tables tables;
  return tables;
}

// The frame index into [0, length), wrapped when looping; -1 when it reads as silence.
int64_t SourceIndex(const SourceFrames& source, int64_t index) {
  const int64_t length = source.length;
  if (index >= 0 && index < length) return index;
  if (!source.loop || length == 0) return -1;
  const int64_t wrapped = index % length;
  return wrapped < 0 ? wrapped + length : wrapped;
}

}  // namespace

Resampler::Resampler() : phases_(SharedTables().phases.data()), fine_(SharedTables().fine.data()) {}

StereoFrame Resampler::ReadFrame(const SourceFrames& source, int64_t index) {
  const int64_t at = SourceIndex(source, index);
  if (at < 0) return {};
  return {source.frames[2 * at], source.frames[2 * at + 1]};
}

// Near the ends the taps that fall outside read as silence or wrap; faster than the source rate
// the kernel is stretched by `step`, so its cutoff follows the output's half rate.
StereoFrame Resampler::ReadAtEdgeOrNarrowed(const SourceFrames& source, double position, double step) const {
  // Beyond 16 times the source rate the filter stops widening (and lets through what aliases),
  // so that an absurd rate cannot make one frame cost millions of taps.
  const double stretch = std::clamp(step, 1.0, kMaxStretch);
  const int reach = static_cast<int>(std::ceil(kZeros * stretch));
  const auto centre = static_cast<int64_t>(std::floor(position));
  const auto last = static_cast<int64_t>(kZeros) * kFineSteps;
  double left = 0, right = 0, sum = 0;
  for (int64_t index = centre - reach + 1; index <= centre + reach; ++index) {
    const auto slot = static_cast<int64_t>(std::fabs(static_cast<double>(index) - position) / stretch * kFineSteps + 0.5);
    if (slot > last) continue;
    const double weight = fine_[slot];
    sum += weight;
    const int64_t at = SourceIndex(source, index);
    if (at < 0) continue;
    left += weight * source.frames[2 * at];
    right += weight * source.frames[2 * at + 1];
  }
  if (sum <= 0) return {};
  return {static_cast<float>(left / sum), static_cast<float>(right / sum)};
}

}  // namespace platform::sound
