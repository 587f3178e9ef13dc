// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/Limiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace platform::sound {
namespace {

constexpr uint32_t kRate = 44100;

// Frames are interleaved, left then right, so frame i starts at index 2 * i and the vector holds 2
// * frames floats.
std::vector<float> Steady(float left, float right, uint32_t frames) {
  std::vector<float> out;
  for (uint32_t i = 0; i < frames; ++i) out.insert(out.end(), {left, right});
  return out;
}

TEST(LimiterTest, BelowTheThresholdTheMixIsUntouched) {
  // One limiter serves all the levels, so a gain lowered by one of them would also show in the
  // next.
  Limiter limiter(kRate);
  for (float level : {0.0f, 0.25f, -0.5f, 0.7f, -Limiter::kThreshold}) {
    std::vector<float> frames = Steady(level, -level, 100);
    const std::vector<float> before = frames;
    limiter.Process(frames.data(), 100);
    EXPECT_EQ(frames, before) << level;
  }
}

TEST(LimiterTest, NoLevelComesOutAboveTheCeiling) {
  for (float level : {0.75f, 1.0f, 1.5f, 4.0f, 100.0f, 1e30f}) {
    // A new limiter for each level, so the first frame shows this level's gain with nothing held
    // over from the last.
    Limiter limiter(kRate);
    // The left side is the louder, so its magnitude is the peak that sets the gain for both.
    std::vector<float> frames = Steady(level, -level / 2, 1000);
    limiter.Process(frames.data(), 1000);
    for (float v : frames) ASSERT_LE(std::fabs(v), Limiter::kCeiling) << level;
    // The very first frame must already sit on the curve: a gain that eased down over several
    // frames would let the start through too loud.
    EXPECT_NEAR(frames[0], Limiter::Curve(level), 1e-4f) << level;
    EXPECT_NEAR(frames[1] / frames[0], -0.5f, 1e-6f) << "both sides share the gain, " << level;
  }
}

TEST(LimiterTest, TheKneeRisesSmoothlyFromTheThreshold) {
  float last = Limiter::Curve(Limiter::kThreshold);
  EXPECT_EQ(last, Limiter::kThreshold);
  for (float peak = Limiter::kThreshold + 0.001f; peak < 3; peak += 0.001f) {
    const float now = Limiter::Curve(peak);
    if (peak < 1.5f) {
      ASSERT_GT(now, last) << peak;  // beyond, it is at the ceiling in floats
    }
    ASSERT_GE(now, last) << peak;
    // The peak moves by 0.001 a step, so slope 1 gives 0.001; the rest is room for float rounding.
    ASSERT_LE(now - last, 0.0011f) << "no steeper than 1 at " << peak;
    last = now;
  }
}

TEST(LimiterTest, TheCurveHasTheTanhKneesValuesAtFullScaleAndTwiceIt) {
  // threshold + (ceiling - threshold) * tanh((peak - threshold) / (ceiling - threshold))
  EXPECT_NEAR(Limiter::Curve(1.0f), 0.9073623f, 2e-7f);
  EXPECT_NEAR(Limiter::Curve(2.0f), 0.9440526f, 2e-7f);
  EXPECT_EQ(Limiter::Curve(0.5f), 0.5f);
}

TEST(LimiterTest, TheGainComesBackAfterALoudMoment) {
  Limiter limiter(kRate);
  std::vector<float> loud = Steady(2.0f, 2.0f, 100);
  limiter.Process(loud.data(), 100);
  std::vector<float> quiet = Steady(0.5f, 0.5f, kRate);
  limiter.Process(quiet.data(), kRate);
  // Curve(2.0) is about 0.944, a gain of 0.472, so the first quiet frame comes out near 0.236,
  // under 0.25.
  EXPECT_LT(quiet[0], 0.5f * 0.5f);                     // still held down just after
  EXPECT_GT(quiet[2 * (kRate / 20)], quiet[0]);         // recovering
  // Exact equality holds only if the gain returns to 1 itself and does not just creep toward it.
  EXPECT_EQ(quiet[2 * (kRate - 1)], 0.5f);              // exact again within a second
  EXPECT_EQ(limiter.Gain(), 1.0f);
}

}  // namespace
}  // namespace platform::sound
