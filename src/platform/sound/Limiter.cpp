// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/Limiter.h"

#include <algorithm>
#include <cmath>

namespace platform::sound {

Limiter::Limiter(uint32_t rate)
    : release_(1 - std::exp(-1 / (kReleaseSeconds * static_cast<double>(rate)))) {}

float Limiter::Curve(float peak) {
  if (peak <= kThreshold) return peak;
  constexpr float kRoom = kCeiling - kThreshold;
  return kThreshold + kRoom * std::tanh((peak - kThreshold) / kRoom);  // slope 1 at the threshold
}

void Limiter::Process(float* frames, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    float* frame = frames + 2 * static_cast<size_t>(i);
    if (gain_ < 1) {
      gain_ += (1 - gain_) * release_;
      if (gain_ > 1 - 1e-5) gain_ = 1;  // back to bit-exact once recovered (a 0.0001 dB step)
    }
    const float peak = std::max(std::fabs(frame[0]), std::fabs(frame[1]));
    // The gain never exceeds what the curve allows this frame, so no frame passes the ceiling.
    // A hair under the curve, so rounding the product cannot carry a frame past the ceiling.
    if (peak * gain_ > kThreshold) gain_ = std::min(gain_, 0.99999 * Curve(peak) / peak);
    if (gain_ < 1) {
      const auto gain = static_cast<float>(gain_);
      frame[0] *= gain;
      frame[1] *= gain;
    }
  }
}

}  // namespace platform::sound
