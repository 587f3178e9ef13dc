// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "gfx/GUIButton.h"
#include "gfx/GfxTestSupport.h"

namespace {

using gfxtest::MakeNode;
using gfxtest::Rgb;

// The two states share no colour channel, so after blending the blue value tells how much of the
// normal state is left and the red value how much highlight lies over it.
constexpr uint32_t kNormal = 0xFF0000FFu, kLit = 0xFFFF0000u;

// 64 by 80: the normal state in rows 0 … 39, the highlighted state in rows 40 … 79. The first
// and last row of each state are marked so a cut one row off shows.
uint32_t Stacked(uint32_t, uint32_t y) {
  if (y == 0 || y == 40) return 0xFF00FF00u;
  if (y == 39 || y == 79) return 0xFFFFFF00u;
  return y < 40 ? kNormal : kLit;
}

// Member order matters. `file` is initialised by a call on `folder`, so the folder must come
// first, and `button` comes last so that it is destroyed before the node and the device it was
// loaded with.
class Button : public testing::Test {
 protected:
  // Can be called more than once in a test. The button is released first because the next line
  // destroys the device it was loaded with. Attributes in `extra` are added to the image name and
  // would replace it if they used the same key.
  void Load(std::initializer_list<std::pair<std::string, std::string>> extra, platform::DeviceCaps caps = {}) {
    button.Release();
    device = std::make_unique<platform::Device>(caps);
    gfxtest::SetGameDrawingState(*device);
    node = MakeNode("GUIButton", "Start", {{"ImageFName", file}});
    for (const auto& [key, value] : extra) node->attributes[key] = value;
    button.Load(node.get(), device.get());
  }

  gfxtest::ImageFolder folder;
  std::string file = folder.Png("button.png", 64, 80, Stacked);
  std::unique_ptr<platform::Device> device;
  std::unique_ptr<props::PropertyNode> node;
  gfx::GUIButton button;
};

// With no "Height" given, the 80 rows are split into 80 / 2 = 40 for each state. Row y of the lit
// texture must be row y + 40 of the image, which the marked rows 0, 39, 40 and 79 pin down.
TEST_F(Button, DefaultHeightIsHalfTheImageWithTheHighlightBelow) {
  Load({});
  EXPECT_EQ(button.width, 64);
  EXPECT_EQ(button.height, 40);
  ASSERT_NE(button.normalTexture, nullptr);
  ASSERT_NE(button.litTexture, nullptr);
  const platform::Surface& normal = button.normalTexture->Level0();
  const platform::Surface& lit = button.litTexture->Level0();
  ASSERT_EQ(normal.Height(), 40u);
  ASSERT_EQ(lit.Height(), 40u);
  for (uint32_t y = 0; y < 40; ++y) {
    EXPECT_EQ(normal.Pixel(5, y), Stacked(5, y)) << y;
    EXPECT_EQ(lit.Pixel(5, y), Stacked(5, y + 40)) << y;
  }
}

// The button covers x from 100 to 164 and y from 200 to 240, and a pointer exactly on any of these
// four values is outside. The hovering range is thus 101 to 163 by 201 to 239.
TEST_F(Button, HoverEdgesAreStrict) {
  Load({{"DestX", "100"}, {"DestY", "200"}});
  struct {
    uint16_t x, y;
    int32_t inside;
  } const points[] = {{100, 210, 0}, {164, 210, 0}, {101, 201, 1}, {163, 239, 1},
                      {120, 240, 0}, {120, 200, 0}, {99, 220, 0},  {130, 220, 1}};
  for (const auto& p : points) {
    button.UpdateHover(p.x, p.y);
    EXPECT_EQ(button.hovered, p.inside) << p.x << "," << p.y;
  }
}

// The moment for the button's sound: once each time the pointer comes in.
TEST_F(Button, EachEntryIsToldOnce) {
  // UpdateHover returns true just for the move from outside to inside. The move to (100, 220)
  // lands on the strict left edge and counts as leaving, so (110, 210) is a new entry.
  Load({{"DestX", "100"}, {"DestY", "200"}});
  struct {
    uint16_t x, y;
    bool entered;
  } const moves[] = {{10, 10, false},   {120, 220, true}, {121, 221, false}, {150, 230, false},
                     {100, 220, false}, {110, 210, true}, {110, 211, false}};
  for (const auto& m : moves) EXPECT_EQ(button.UpdateHover(m.x, m.y), m.entered) << m.x << "," << m.y;
}

// Clicks outside are dropped, not remembered: the last two steps click outside and then enter, and
// the button is still not clicked. Leaving clears a click made earlier.
TEST_F(Button, ClickCountsOnlyWhileHoveredAndLastsUntilThePointerLeaves) {
  Load({{"DestX", "100"}, {"DestY", "200"}});
  enum Action { kClick, kInside, kOutside };
  struct {
    Action action;
    int32_t hovered, clicked;
  } const steps[] = {{kClick, 0, 0},  {kInside, 1, 0},  {kClick, 1, 1}, {kInside, 1, 1},
                     {kInside, 1, 1}, {kOutside, 0, 0}, {kClick, 0, 0}, {kInside, 1, 0}};
  int i = 0;
  for (const auto& s : steps) {
    if (s.action == kClick) button.Click();
    if (s.action == kInside) button.UpdateHover(120, 220);
    if (s.action == kOutside) button.UpdateHover(10, 10);
    EXPECT_EQ(button.hovered, s.hovered) << "step " << i;
    EXPECT_EQ(button.clicked, s.clicked) << "step " << i;
    ++i;
  }
}

// `fade` is a time in seconds between 0 and "FadeTime". Steps of 0.125 are exact in binary, so
// four of them reach 0.5, and the fifth checks that the value is held at the limit in each
// direction.
TEST_F(Button, FadeRisesWhileHoveredAndFallsAfterLeavingWithinFadeTime) {
  Load({{"FadeTime", "0.5"}});
  button.UpdateHover(10, 10);
  const float rising[] = {0.125f, 0.25f, 0.375f, 0.5f, 0.5f};
  for (float expected : rising) {
    button.UpdateFade(0.125f);
    EXPECT_FLOAT_EQ(button.fade, expected);
  }
  button.UpdateHover(100, 100);
  const float falling[] = {0.375f, 0.25f, 0.125f, 0.0f, 0.0f};
  for (float expected : falling) {
    button.UpdateFade(0.125f);
    EXPECT_FLOAT_EQ(button.fade, expected);
  }
}

// The alpha is fade / fadeTime * 255 with the fraction cut off: 0.25 / 0.5 * 255 = 127.5 gives
// 127, and 0.125 gives 63.75, so 63.
TEST_F(Button, HighlightAlphaIsTruncatedAndZeroWithoutFadeTime) {
  Load({{"FadeTime", "0.5"}});
  struct {
    float fade;
    uint8_t alpha;
  } const cases[] = {{0.0f, 0}, {0.25f, 127}, {0.5f, 255}, {0.125f, 63}};
  for (const auto& c : cases) {
    button.fade = c.fade;
    EXPECT_EQ(button.LitAlpha(), c.alpha) << c.fade;
  }

  // Loaded again without "FadeTime", the limit is 0: a second of hovering leaves the fade at 0,
  // and LitAlpha must give 0 instead of dividing 0 by 0.
  Load({});
  EXPECT_EQ(button.fadeTime, 0.0f);
  button.UpdateHover(10, 10);
  button.UpdateFade(1.0f);
  EXPECT_EQ(button.fade, 0.0f);
  EXPECT_EQ(button.LitAlpha(), 0);
}

TEST_F(Button, DrawCrossFadesTheHighlightOverTheNormalState) {
  Load({{"DestX", "100"}, {"DestY", "200"}, {"FadeTime", "0.5"}});
  struct {
    float fade;
    int red, blue;
  } const cases[] = {{0.0f, 0, 255}, {0.25f, 127, 128}, {0.5f, 255, 0}};
  // The highlight is blended over an opaque normal state, so at alpha 127 red is 127 and blue is
  // 255 - 127 = 128. The tolerance of 1 allows for rounding in the blend. Both states are drawn
  // even when the highlight's alpha is 0.
  for (const auto& c : cases) {
    button.fade = c.fade;
    device->Clear(0);
    button.Draw();
    EXPECT_EQ(device->DrawCallsSinceClear(), 2u);
    const uint32_t p = device->Frame().Pixel(130, 220);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), c.red, 1) << c.fade;
    EXPECT_NEAR(static_cast<int>(p & 0xFF), c.blue, 1) << c.fade;
  }
  // Exactly the button's 64 by 40 pixels.
  EXPECT_EQ(Rgb(device->Frame().Pixel(99, 220)), 0u);
  EXPECT_EQ(Rgb(device->Frame().Pixel(164, 220)), 0u);
  EXPECT_EQ(Rgb(device->Frame().Pixel(130, 240)), 0u);
  // The last pixel inside, at 100 + 63 and 200 + 39; it shows the yellow mark of the highlight's
  // last row.
  EXPECT_NE(Rgb(device->Frame().Pixel(163, 239)), 0u);
}

TEST_F(Button, RoundedUpTexturesAreSqueezedIntoTheButtonsOwnSize) {
  // This device rounds texture sides up to powers of two, so 40 rows become 64. Button row 10 then
  // samples near texture row 10 * 64 / 40 = 16, inside the picture, while row 30 samples near 48,
  // past its 40 rows.
  Load({{"DestX", "100"}, {"DestY", "200"}}, platform::DeviceCaps{true});
  ASSERT_EQ(button.normalTexture->GetLevelDesc(0).height, 64u);
  button.Draw();
  // Rows 0 … 39 of the button show texture rows 0 … 63: the lower part is the transparent extra.
  EXPECT_EQ(Rgb(device->Frame().Pixel(130, 200 + 10)), Rgb(kNormal));
  EXPECT_EQ(Rgb(device->Frame().Pixel(130, 200 + 30)), 0u);
  EXPECT_EQ(Rgb(device->Frame().Pixel(130, 200 + 40)), 0u);
}

// Hovering, clicking and fading first makes each of these fields non-zero, so the checks can tell
// a reset from a value that was never set.
TEST_F(Button, ReleaseResetsState) {
  Load({{"DestX", "100"}, {"DestY", "200"}, {"FadeTime", "0.5"}});
  button.UpdateHover(120, 220);
  button.Click();
  button.UpdateFade(0.2f);
  for (int i = 0; i < 2; ++i) {
    button.Release();
    EXPECT_FALSE(button.Loaded());
    EXPECT_EQ(button.normalTexture, nullptr);
    EXPECT_EQ(button.litTexture, nullptr);
    EXPECT_EQ(button.destX, 0);
    EXPECT_EQ(button.destY, 0);
    EXPECT_EQ(button.hovered, 0);
    EXPECT_EQ(button.clicked, 0);
    EXPECT_EQ(button.fade, 0.0f);
    EXPECT_EQ(button.fadeTime, 0.0f);
  }
}

}  // namespace
