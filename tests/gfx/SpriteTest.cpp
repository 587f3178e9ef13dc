// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>

#include "gfx/DSprite.h"
#include "gfx/GfxTestSupport.h"

namespace {

using gfxtest::MakeNode;
using gfxtest::Rgb;

// Checks DSprite in three ways: the vertices BuildQuad computes, the pixels Draw leaves in the
// frame, and the fields that Load, SetAlpha, AddAlpha and Release leave behind. BuildQuad fills
// four vertices without drawing, so the geometry and colour tests need no drawing state, while the
// drawing tests set it before Draw. Property values go in as strings, as a node holds them.
// Colours are packed as alpha, red, green, blue from the top byte down.
constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kWhite = 0xFFFFFFFFu;

// A 32 by 32 picture in four coloured quarters, so a turn shows where each quarter went.
uint32_t Quarters(uint32_t x, uint32_t y) {
  if (y < 16) return x < 16 ? kRed : kGreen;
  return x < 16 ? kWhite : kBlue;
}

struct Corner {
  float x, y;
};

// One sprite at (100, 100) and the corners it must give. The size defaults to 32 by 32, and the
// case that needs another size appends its own.
struct CornerCase {
  const char* label;
  const char* angle;
  const char* scaleX;
  Corner expected[4];  // top-left, top-right, bottom-right, bottom-left
  uint32_t width = 32, height = 32;
  // GoogleTest finds this by argument-dependent lookup and prints the label for a failing case in
  // place of its raw bytes.
  friend void PrintTo(const CornerCase& c, std::ostream* os) { *os << c.label; }
};

class SpriteCorners : public testing::TestWithParam<CornerCase> {};

// Corners lie half a pixel right of and below the destination, but the pivot is the whole-pixel
// centre, 100 + 32 / 2 = 116. The offsets from it are therefore -15.5 and 16.5, not equal: doubled
// they are -31 and 33, which gives 85 and 149 in the ScaledX2 case.
TEST_P(SpriteCorners, TurnAndScaleAboutTheWholePixelCentre) {
  const CornerCase& c = GetParam();
  gfxtest::ImageFolder folder;
  platform::Device device;
  auto node = MakeNode("DSprite", "s", {{"ImageFName", folder.Png("q.png", c.width, c.height, Quarters)},
                                        {"DestX", "100"},
                                        {"DestY", "100"},
                                        {"Angle", c.angle},
                                        {"ScaleX", c.scaleX}});
  gfx::DSprite sprite;
  sprite.Load(node.get(), &device);

  gfx::TexturedVertex v[4];
  // The vertices are uninitialised until BuildQuad succeeds, so a failure has to end the test
  // before they are read.
  ASSERT_TRUE(sprite.BuildQuad(v));
  // Texture coordinates belong to the picture's corners and do not turn with the sprite; only the
  // positions move.
  const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    // The angle is only the nearest float to a quarter turn, so its cosine is not exactly zero and
    // positions need a tolerance.
    EXPECT_NEAR(v[i].x, c.expected[i].x, 1e-4) << "corner " << i;
    EXPECT_NEAR(v[i].y, c.expected[i].y, 1e-4) << "corner " << i;
    EXPECT_FLOAT_EQ(v[i].z, 0.0f);
    EXPECT_FLOAT_EQ(v[i].rhw, 1.0f);
    EXPECT_EQ(v[i].u, uv[i][0]);
    EXPECT_EQ(v[i].v, uv[i][1]);
    // The node sets no colour, so the vertices must carry opaque white, which leaves the picture's
    // colours as they are.
    EXPECT_EQ(v[i].color, 0xFFFFFFFFu);
  }
}

// The last case fixes the order: scale first, then turn. Its top-left offset (-19.5, -9.5) scales
// to (-39, -9.5) and turns to (9.5, -39), which lands at (129.5, 71); turning first would give
// (139, 90.5). The labels become test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteCorners,
    testing::Values(
        CornerCase{"Plain", "0", "1", {{100.5f, 100.5f}, {132.5f, 100.5f}, {132.5f, 132.5f}, {100.5f, 132.5f}}},
        // Centre (116, 116); a positive angle turns clockwise on a y-down screen.
        CornerCase{"QuarterTurn", "1.5707964", "1", {{131.5f, 100.5f}, {131.5f, 132.5f}, {99.5f, 132.5f}, {99.5f, 100.5f}}},
        CornerCase{"ScaledX2", "0", "2", {{85.0f, 100.5f}, {149.0f, 100.5f}, {149.0f, 132.5f}, {85.0f, 132.5f}}},
        // 40 by 20 about its centre (120, 110): the width doubled to 80, then stood upright.
        CornerCase{"WideScaledAndTurned", "1.5707964", "2",
                   {{129.5f, 71.0f}, {129.5f, 151.0f}, {109.5f, 151.0f}, {109.5f, 71.0f}}, 40, 20}),
    [](const testing::TestParamInfo<CornerCase>& info) { return std::string(info.param.label); });

TEST(DSprite, QuadUsesTheTexturesRealSize) {
  gfxtest::ImageFolder folder;
  platform::Device device(platform::DeviceCaps{true});
  auto node = MakeNode("DSprite", "s", {{"ImageFName", folder.Solid("w.png", 40, 20, kWhite)}, {"DestX", "10"}});
  gfx::DSprite sprite;
  sprite.Load(node.get(), &device);
  gfx::TexturedVertex v[4];
  ASSERT_TRUE(sprite.BuildQuad(v));
  // Vertex 2 is the bottom-right corner. The 40 by 20 image sits in a 64 by 32 texture and the
  // quad takes that full size; DestY is not set and counts as 0.
  EXPECT_FLOAT_EQ(v[2].x, 10.5f + 64.0f);
  EXPECT_FLOAT_EQ(v[2].y, 0.5f + 32.0f);
}

TEST(DSprite, DrawShowsPicture1To1AndTurnedClockwise) {
  gfxtest::ImageFolder folder;
  const std::string file = folder.Png("q.png", 32, 32, Quarters);
  for (const char* angle : {"0", "1.5707964"}) {
    // A new device for each angle starts with an empty frame and a draw count of zero.
    platform::Device device;
    gfxtest::SetGameDrawingState(device);
    auto node = MakeNode("DSprite", "s", {{"ImageFName", file}, {"DestX", "100"}, {"DestY", "100"}, {"Angle", angle}});
    gfx::DSprite sprite;
    sprite.Load(node.get(), &device);
    sprite.Draw();
    EXPECT_EQ(device.DrawCallsSinceClear(), 1u);
    const platform::Surface& frame = device.Frame();
    if (std::string(angle) == "0") {
      // The two-pixel margin catches a picture that lands one pixel off or spills over an edge.
      for (uint32_t y = 98; y < 134; ++y)
        for (uint32_t x = 98; x < 134; ++x) {
          const bool in = x >= 100 && x < 132 && y >= 100 && y < 132;
          ASSERT_EQ(Rgb(frame.Pixel(x, y)), in ? Rgb(Quarters(x - 100, y - 100)) : 0u) << x << "," << y;
        }
    } else {
      // Quarters move clockwise: red top-left → top-right, green → bottom-right, and so on.
      EXPECT_EQ(Rgb(frame.Pixel(123, 107)), Rgb(kRed));
      // The samples lie at least 7 pixels from the seams through the centre at 116, so rounding in
      // the turn cannot move them into a neighbouring quarter.
      EXPECT_EQ(Rgb(frame.Pixel(123, 124)), Rgb(kGreen));
      EXPECT_EQ(Rgb(frame.Pixel(107, 124)), Rgb(kBlue));
      EXPECT_EQ(Rgb(frame.Pixel(107, 107)), Rgb(kWhite));
    }
  }
}

struct ColourCase {
  const char* r;
  const char* g;
  const char* b;
  const char* a;
  uint8_t expectR, expectA;
  uint32_t expectColour;
};

TEST(DSprite, VertexColourIsAlphaRedGreenBlueWithLowBitsKept) {
  // Values outside 0 to 255 keep their low byte instead of being clamped: 300 is 0x12C and gives
  // 0x2C, or 44; -1 gives 255, 256 gives 0 and 511 gives 255.
  const ColourCase cases[] = {
      {"255", "0", "0", "128", 255, 128, 0x80FF0000u},
      {"300", "255", "255", "255", 44, 255, 0xFF2CFFFFu},
      {"-1", "256", "7", "511", 255, 255, 0xFFFF0007u},
  };
  gfxtest::ImageFolder folder;
  const std::string file = folder.Solid("w.png", 4, 4, kWhite);
  platform::Device device;
  for (const ColourCase& c : cases) {
    auto node = MakeNode("DSprite", "s",
                         {{"ImageFName", file}, {"ColorR", c.r}, {"ColorG", c.g}, {"ColorB", c.b}, {"Alpha", c.a}});
    gfx::DSprite sprite;
    sprite.Load(node.get(), &device);
    EXPECT_EQ(sprite.colorR, c.expectR) << c.r;
    EXPECT_EQ(sprite.alpha, c.expectA) << c.a;
    gfx::TexturedVertex v[4];
    ASSERT_TRUE(sprite.BuildQuad(v));
    for (const gfx::TexturedVertex& vertex : v) EXPECT_EQ(vertex.color, c.expectColour) << c.r;
  }
}

TEST(DSprite, TintAndAlphaModulateThePicture) {
  gfxtest::ImageFolder folder;
  platform::Device device;
  gfxtest::SetGameDrawingState(device);
  auto node = MakeNode("DSprite", "s",
                       {{"ImageFName", folder.Solid("w.png", 8, 8, kWhite)},
                        {"ColorR", "255"},
                        {"ColorG", "0"},
                        {"ColorB", "0"},
                        {"Alpha", "128"}});
  gfx::DSprite sprite;
  sprite.Load(node.get(), &device);
  sprite.Draw();
  // Half-transparent red over the black frame.
  const uint32_t p = device.Frame().Pixel(3, 3);
  // Red is 255 * 128 / 255 = 128 over black, give or take one for the blend's rounding.
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 128, 1);
  EXPECT_EQ(p & 0xFFFF, 0u);
}

// Unlike loading, AddAlpha saturates: 200 - 300 gives 0, where keeping the low byte would give
// 156. The extreme deltas check that the sum is clamped before it is narrowed to a byte.
TEST(DSprite, AddAlphaClampsToTheByte) {
  struct {
    uint8_t from;
    int32_t delta;
    uint8_t expected;
  } const cases[] = {{200, -300, 0}, {200, 100, 255}, {0, -1, 0}, {10, 5, 15}, {255, INT32_MIN, 0}, {0, INT32_MAX, 255}};
  for (const auto& c : cases) {
    gfx::DSprite sprite;
    sprite.SetAlpha(c.from);
    sprite.AddAlpha(c.delta);
    EXPECT_EQ(sprite.alpha, c.expected) << int{c.from} << " + " << c.delta;
  }
}

TEST(DSprite, ReleaseRestoresDefaults) {
  gfxtest::ImageFolder folder;
  platform::Device device;
  // Each property gets a value other than its default, so a field that Release forgot would show.
  auto node = MakeNode("DSprite", "s",
                       {{"ImageFName", folder.Solid("w.png", 8, 8, kWhite)}, {"SourceX", "2"}, {"SourceY", "3"},
                        {"DestX", "-5"}, {"DestY", "6"}, {"Angle", "1"}, {"ScaleX", "2"}, {"ScaleY", "3"},
                        {"ColorR", "1"}, {"ColorG", "2"}, {"ColorB", "3"}, {"Alpha", "4"}});
  gfx::DSprite sprite;
  sprite.Load(node.get(), &device);
  ASSERT_NE(sprite.texture, nullptr);
  EXPECT_EQ(sprite.destX, -5);
  for (int i = 0; i < 2; ++i) {
    sprite.Release();
    EXPECT_FALSE(sprite.Loaded());
    EXPECT_EQ(sprite.texture, nullptr);
    EXPECT_EQ(sprite.sourceX, 0);
    EXPECT_EQ(sprite.sourceY, 0);
    EXPECT_EQ(sprite.destX, 0);
    EXPECT_EQ(sprite.destY, 0);
    EXPECT_EQ(sprite.angle, 0.0f);
    // Scale goes back to 1, not 0, as a zero scale would shrink the quad to nothing.
    EXPECT_EQ(sprite.scaleX, 1.0f);
    EXPECT_EQ(sprite.scaleY, 1.0f);
    // The packed colour covers all three colour bytes and alpha in one check.
    EXPECT_EQ(sprite.VertexColor(), 0xFFFFFFFFu);
  }
}

}  // namespace
