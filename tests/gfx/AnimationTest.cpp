// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "gfx/DAnimation.h"
#include "gfx/GfxTestSupport.h"

namespace {

using gfxtest::MakeNode;
using gfxtest::Rgb;

// Each pixel names its own position, so a texture's first texel says where it was cut.
uint32_t Position(uint32_t x, uint32_t y) { return 0xFF000000u | x << 16 | y; }

// One way of laying seven frames out on the sheet. `starts[i]` is the sheet position of frame i's
// top left pixel, and the test reads entries 0 to 6, so a new case needs seven of them.
struct SheetCase {
  const char* label;
  const char* framesInRow;  // nullptr: key absent
  std::vector<std::pair<uint32_t, uint32_t>> starts;
  // GoogleTest finds this friend by argument lookup and shows the label in failure messages;
  // without it the struct would be dumped as raw bytes.
  friend void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.label; }
};

class FrameCutting : public testing::TestWithParam<SheetCase> {};

// Reads the cut position straight out of the texels: the sheet's pixels hold their own
// coordinates, so a frame cut from the wrong place shows where it really came from.
TEST_P(FrameCutting, FramesRunLeftToRightThenDown) {
  const SheetCase& c = GetParam();
  gfxtest::ImageFolder folder;
  platform::Device device;
  // Frames are 32 by 48 starting at (8, 16), which leaves a margin that must be skipped. The sheet
  // holds both layouts: three in a row end at x = 8 + 3 * 32 = 104 of 120, and seven in a column
  // end at y = 16 + 7 * 48 = 352 of 360.
  auto node = MakeNode("Gift", "g",
                       {{"ImageFName", folder.Png("sheet.png", 120, 360, Position)},
                        {"NumFrames", "7"},
                        {"Width", "32"},
                        {"Height", "48"},
                        {"SourceX", "8"},
                        {"SourceY", "16"}});
  if (c.framesInRow) node->attributes["SourceFIR"] = c.framesInRow;
  gfx::DAnimation animation;
  animation.Load(node.get(), &device);

  ASSERT_EQ(animation.numFrames, 7);
  // Both counts are asserted rather than expected because the loop below indexes the vector up to
  // 6.
  ASSERT_EQ(animation.frames.size(), 7u);
  for (size_t i = 0; i < 7; ++i) {
    ASSERT_NE(animation.frames[i], nullptr);
    const platform::Surface& level = animation.frames[i]->Level0();
    const auto [x, y] = c.starts[i];
    EXPECT_EQ(level.Pixel(0, 0), Position(x, y)) << "frame " << i;
    // The last texel of a 32 by 48 frame. Together with the first one it shows that the frame
    // covers its full size without scaling.
    EXPECT_EQ(level.Pixel(31, 47), Position(x + 31, y + 47)) << "frame " << i;
  }
  // The plain sprite is the first frame's rectangle.
  EXPECT_EQ(animation.texture->Level0().Pixel(0, 0), Position(8, 16));
}

// With three in a row, frame 4 is column 1 of row 1, so it starts at (8 + 32, 16 + 48) = (40, 64),
// and frame 6 opens the third row at (8, 112).
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameCutting,
    testing::Values(SheetCase{"ThreePerRow", "3", {{8, 16}, {40, 16}, {72, 16}, {8, 64}, {40, 64}, {72, 64}, {8, 112}}},
                    // Without a row length every frame starts a new row: one column.
                    SheetCase{"OneColumn", nullptr, {{8, 16}, {8, 64}, {8, 112}, {8, 160}, {8, 208}, {8, 256}, {8, 304}}}),
    [](const testing::TestParamInfo<SheetCase>& info) { return std::string(info.param.label); });

// One call of Advance with `dt` seconds, followed by the state expected right after it. Steps of a
// case build on each other, because they all run on the same animation.
struct Step {
  float dt;
  uint8_t frame;
  float timer;
  int32_t playing;
};

// `period` and `cyclic` are attribute text, parsed by Load just as values from a property file
// would be.
struct AdvanceCase {
  const char* label;
  const char* period;  // nullptr: "IFPS" absent
  const char* cyclic;
  std::vector<Step> steps;  // after Start
  friend void PrintTo(const AdvanceCase& c, std::ostream* os) { *os << c.label; }
};

class Advance : public testing::TestWithParam<AdvanceCase> {};

// Replays a case step by step. The timer is compared as well as the frame, since the time left
// over in it decides whether the next call steps again.
TEST_P(Advance, StepsAtMostOneFramePerCallWhenStrictlyPastThePeriod) {
  const AdvanceCase& c = GetParam();
  gfxtest::ImageFolder folder;
  platform::Device device;
  auto node = MakeNode("Gift", "g",
                       {{"ImageFName", folder.Png("sheet.png", 16, 4, Position)},
                        {"Width", "4"},
                        {"SourceFIR", "4"},
                        {"NumFrames", "4"},
                        {"IsCyclic", c.cyclic}});
  if (c.period) node->attributes["IFPS"] = c.period;
  gfx::DAnimation animation;
  animation.Load(node.get(), &device);
  // Needed before the steps: an animation that has not been started ignores Advance, and every
  // case would stay on frame 0.
  animation.Start();
  for (size_t i = 0; i < c.steps.size(); ++i) {
    const Step& s = c.steps[i];
    animation.Advance(s.dt);
    EXPECT_EQ(animation.currentFrame, s.frame) << "step " << i;
    EXPECT_FLOAT_EQ(animation.frameTimer, s.timer) << "step " << i;
    EXPECT_EQ(animation.playing, s.playing) << "step " << i;
  }
}

// A step takes one period off the timer. In LongFrameIsWorkedOffLater, 1.0 s gives frame 1 with
// 0.75 left; two calls with no new time then reach frame 3 with 0.25 left, which equals the period
// and so is not past it. Without "IFPS" the period is 0: nothing is taken off and the timer just
// adds up. Stepping on from frame 3 gives frame 0, where a cyclic animation keeps playing and the
// other stops, its timer staying at 0.4.
INSTANTIATE_TEST_SUITE_P(
    Cases, Advance,
    testing::Values(
        AdvanceCase{"ExactPeriodIsNotPast", "0.25", "0", {{0.25f, 0, 0.25f, 1}, {0.25f, 1, 0.25f, 1}}},
        AdvanceCase{"LongFrameIsWorkedOffLater",
                    "0.25",
                    "0",
                    {{1.0f, 1, 0.75f, 1}, {0.0f, 2, 0.5f, 1}, {0.0f, 3, 0.25f, 1}, {0.0f, 3, 0.25f, 1}}},
        AdvanceCase{"OnceStopsAtFrame0",
                    nullptr,
                    "0",
                    {{0.1f, 1, 0.1f, 1}, {0.1f, 2, 0.2f, 1}, {0.1f, 3, 0.3f, 1}, {0.1f, 0, 0.4f, 0}, {0.1f, 0, 0.4f, 0}}},
        AdvanceCase{"CyclicGoesOn",
                    nullptr,
                    "1",
                    {{0.1f, 1, 0.1f, 1}, {0.1f, 2, 0.2f, 1}, {0.1f, 3, 0.3f, 1}, {0.1f, 0, 0.4f, 1}, {0.1f, 1, 0.5f, 1}}},
        AdvanceCase{"NoPeriodStepsOnAnyPositiveTime", nullptr, "0", {{0.0f, 0, 0.0f, 1}, {1e-6f, 1, 1e-6f, 1}}}),
    [](const testing::TestParamInfo<AdvanceCase>& info) { return std::string(info.param.label); });

// The frame count is set by hand so that the missing Start, and not an empty animation, is what
// keeps Advance from stepping.
TEST(DAnimation, AdvanceBeforeStartDoesNothing) {
  gfx::DAnimation animation;
  animation.numFrames = 4;
  animation.Advance(10.0f);
  EXPECT_EQ(animation.playing, 0);
  EXPECT_EQ(animation.currentFrame, 0);
}

// A sheet of four solid frames: red, green, blue, white.
constexpr uint32_t kFrameColours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};

// Follows one full run by sampling a single screen pixel. "IsCyclic" and "IFPS" are left out, so
// any positive time steps one frame and the animation stops after the fourth.
TEST(DAnimation, DrawsTheCurrentFrameWhilePlayingAndThePlainSpriteWhenStopped) {
  gfxtest::ImageFolder folder;
  platform::Device device;
  gfxtest::SetGameDrawingState(device);
  auto node = MakeNode("Gift", "g",
                       {{"ImageFName", folder.Png("sheet.png", 32, 8, [](uint32_t x, uint32_t) { return kFrameColours[x / 8]; })},
                        {"Width", "8"},
                        {"SourceFIR", "4"},
                        {"NumFrames", "4"},
                        {"DestX", "20"},
                        {"DestY", "30"}});
  gfx::DAnimation animation;
  animation.Load(node.get(), &device);
  // Clears first, so that a Draw that does nothing gives black and not the colour of the previous
  // frame. Pixel (24, 34) is the middle of the 8 by 8 sprite placed at (20, 30).
  auto shown = [&] {
    device.Clear(0);
    animation.Draw();
    return device.Frame().Pixel(24, 34);
  };

  EXPECT_EQ(Rgb(shown()), Rgb(kFrameColours[0]));  // stopped: the sprite's own texture
  animation.Start();
  for (int frame = 0; frame < 4; ++frame) {
    EXPECT_EQ(Rgb(shown()), Rgb(kFrameColours[frame])) << "frame " << frame;
    // The fourth call, made after frame 3 was checked, is the one that wraps to frame 0 and ends
    // playing.
    animation.Advance(0.01f);
  }
  ASSERT_EQ(animation.playing, 0);
  EXPECT_EQ(Rgb(shown()), Rgb(kFrameColours[0]));
  EXPECT_EQ(Rgb(device.Frame().Pixel(28, 34)), 0u);  // drawn 8 wide, not the sheet's 32
}

// The element has no "NumFrames", so Load cuts no frames, yet Start, Advance and Draw must all
// still work.
TEST(DAnimation, WithoutFramesDrawsThePlainSpriteAndAdvanceIsHarmless) {
  gfxtest::ImageFolder folder;
  platform::Device device;
  gfxtest::SetGameDrawingState(device);
  auto node = MakeNode("Gift", "g", {{"ImageFName", folder.Solid("one.png", 8, 8, 0xFF00FF00u)}});
  gfx::DAnimation animation;
  animation.Load(node.get(), &device);
  ASSERT_TRUE(animation.frames.empty());
  animation.Start();
  // 300 calls go past the range of an 8-bit counter: one that ran on unchecked would end at 300 -
  // 256 = 44, not at 0.
  for (int i = 0; i < 300; ++i) animation.Advance(1.0f);
  EXPECT_EQ(animation.currentFrame, 0);
  animation.Draw();
  // The count starts from the Clear at the end of SetGameDrawingState, so this is the one Draw
  // above.
  EXPECT_EQ(device.DrawCallsSinceClear(), 1u);
  EXPECT_EQ(Rgb(device.Frame().Pixel(3, 3)), 0x00FF00u);
}

// Every attribute has a non-zero value and the animation is started, so each zero checked below is
// the work of Release. The second pass shows that releasing again changes nothing.
TEST(DAnimation, ReleaseFreesFramesAndResetsFields) {
  gfxtest::ImageFolder folder;
  platform::Device device;
  auto node = MakeNode("Gift", "g",
                       {{"ImageFName", folder.Png("sheet.png", 16, 4, Position)},
                        {"Width", "4"},
                        {"SourceFIR", "4"},
                        {"NumFrames", "4"},
                        {"IFPS", "0.5"},
                        {"IsCyclic", "1"}});
  gfx::DAnimation animation;
  animation.Load(node.get(), &device);
  animation.Start();
  for (int i = 0; i < 2; ++i) {
    animation.Release();
    EXPECT_FALSE(animation.Loaded());
    EXPECT_TRUE(animation.frames.empty());
    // Capacity and not just size: clear() alone would empty the vector but keep its storage.
    EXPECT_EQ(animation.frames.capacity(), 0u);
    EXPECT_EQ(animation.framesInRow, 0);
    EXPECT_EQ(animation.numFrames, 0);
    EXPECT_EQ(animation.framePeriod, 0.0f);
    EXPECT_EQ(animation.cyclic, 0);
    EXPECT_EQ(animation.playing, 0);
    EXPECT_EQ(animation.texture, nullptr);
  }
}

}  // namespace
