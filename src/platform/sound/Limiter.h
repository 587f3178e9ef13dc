// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The master bus's soft limiter. Below kThreshold it leaves the mix untouched; above it a soft
// knee bends the peak toward kCeiling, which it never passes, and the gain it took recovers
// over kReleaseSeconds, so a pile-up of effects over the music is turned down rather than
// clipped. Both sides share one gain, which keeps the stereo picture where it was.
#pragma once

#include <cstdint>

namespace platform::sound {

class Limiter {
 public:
  static constexpr float kThreshold = 0.7079458f;  // -3 dBFS
  static constexpr float kCeiling = 0.9440609f;    // -0.5 dBFS
  static constexpr double kReleaseSeconds = 0.08;

  explicit Limiter(uint32_t rate);
  // Limits interleaved stereo frames in place.
  void Process(float* frames, uint32_t count);
  void Reset() { gain_ = 1; }
  float Gain() const { return static_cast<float>(gain_); }
  // The level a steady peak of `peak` comes out at: the soft knee's curve.
  static float Curve(float peak);

 private:
  double release_;  // share of the way back to 1 the gain recovers each frame
  double gain_ = 1;  // double: a float would stall short of 1 on the way back
};

}  // namespace platform::sound
