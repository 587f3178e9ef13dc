// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The tests' loudness meter against what BS.1770 and EBU Tech 3342 give for plain tones.
#include <gtest/gtest.h>

#include <cmath>

#include "sound/Loudness.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A 1 kHz tone on both sides: `seconds` at each of the amplitudes in turn.
test::Frames Tones(std::initializer_list<double> amplitudes, double seconds) {
  test::Frames out;
  size_t n = 0;
  for (double amplitude : amplitudes) {
    for (size_t i = 0; i < static_cast<size_t>(seconds * 44100); ++i, ++n) {
      const auto v = static_cast<float>(amplitude * std::sin(2 * kPi * 1000.0 * static_cast<double>(n) / 44100));
      out.push_back(v);
      out.push_back(v);
    }
  }
  return out;
}

TEST(LoudnessTest, IntegratedLoudnessAndRangeOfTones) {
  struct Case {
    std::initializer_list<double> amplitudes;
    double integrated, range;
  } cases[] = {
      {{1.0}, 0.0, 0.0},             // full scale on both sides: -3.01 LUFS each, 0 together
      {{0.1}, -20.0, 0.0},
      {{0.1, 0.0316}, -22.6, 10.0},  // 10 s at -20 and 10 s at -30 LUFS: the mean power's level
  };
  for (const Case& c : cases) {
    const test::Frames weighted = test::KWeighted(Tones(c.amplitudes, 10.0));
    EXPECT_NEAR(test::IntegratedLoudness(weighted), c.integrated, 0.1) << *c.amplitudes.begin();
    EXPECT_NEAR(test::LoudnessRange(weighted), c.range, 0.3) << *c.amplitudes.begin();
  }
}

}  // namespace
