// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// TextFont: measuring lines, and glyphs drawn 1:1 where asked, in the asked colour.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/device/Device.h"
#include "platform/framework/TextFont.h"

namespace {

using platform::kOk;
using platform::TextFont;
using platform::TextSize;
namespace fontflag = platform::fontflag;

struct Box {
  // The box starts inside out, so the first pixel found sets all four edges through min and max: a
  // single pixel at (3, 4) gives left = right = 3 and top = bottom = 4.
  int32_t left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
  // The right edge turns non-negative with the first pixel counted, so testing it alone is enough.
  bool Empty() const { return right < 0; }
};

// Pixels that differ from the background.
Box DrawnBox(const platform::Surface& frame, uint32_t background) {
  Box box;
  for (uint32_t y = 0; y < frame.Height(); ++y) {
    for (uint32_t x = 0; x < frame.Width(); ++x) {
      if (frame.Pixel(x, y) == background) continue;
      // The template argument is spelled out because the edges are signed and the coordinates
      // unsigned, which would leave std::min without a single type to deduce.
      box.left = std::min<int32_t>(box.left, x);
      box.top = std::min<int32_t>(box.top, y);
      box.right = std::max<int32_t>(box.right, x);
      box.bottom = std::max<int32_t>(box.bottom, y);
    }
  }
  return box;
}

class TextFontTest : public ::testing::Test {
 protected:
  // DrawnBox compares whole 32-bit pixels, so the alpha byte has to match the cleared frame as
  // well.
  static constexpr uint32_t kBlack = 0xFF000000;

  TextFontTest() { EXPECT_EQ(font.BuildDeviceObjects(&device), kOk); }

  TextSize Measure(const std::string& text) const {
    TextSize size;
    EXPECT_EQ(font.MeasureText(text, &size), kOk);
    return size;
  }
  // Clears first, so no pixels of an earlier call remain. The result is a reference to the
  // device's frame, so the tests reduce it to a box or a brightness before they print again.
  const platform::Surface& Print(float x, float y, uint32_t color, const std::string& text) {
    device.Clear(kBlack);
    device.BeginScene();
    EXPECT_EQ(font.PrintText(x, y, color, text), kOk);
    device.EndScene();
    return device.Frame();
  }

  // Declared before the font, so the font is destroyed first, while the device it was built on
  // still exists.
  platform::Device device;
  TextFont font{"DejaVu Sans", 10, fontflag::Bold};
};

TEST_F(TextFontTest, MeasuresWidestLineAndAllLines) {
  const TextSize a = Measure("A"), www = Measure("WWW"), multi = Measure("A\nWWW\nB");
  EXPECT_GT(www.width, 2 * a.width);
  EXPECT_EQ(multi.width, www.width);
  EXPECT_EQ(multi.height, 3 * a.height);
  // 10 points at 96 dpi is an em of 13⅓ pixels; the line is a little taller than that.
  EXPECT_GE(a.height, 14);
  EXPECT_LE(a.height, 18);

  // An empty text is still one line high, and a newline at the end opens a further line: "A\n"
  // measures two lines.
  const TextSize empty = Measure("");
  EXPECT_EQ(empty.width, 0);
  EXPECT_EQ(empty.height, a.height);
  const TextSize trailing = Measure("A\n");
  EXPECT_EQ(trailing.width, a.width);
  EXPECT_EQ(trailing.height, 2 * a.height);
  // Characters without a glyph take no room.
  const TextSize skipped = Measure("A\tB\x01\x7F\x80\xFF"), plain = Measure("AB");
  EXPECT_EQ(skipped.width, plain.width);
  EXPECT_EQ(skipped.height, plain.height);
}

TEST_F(TextFontTest, SizeFollowsPoints) {
  TextFont large("DejaVu Sans", 40, fontflag::Bold);
  ASSERT_EQ(large.BuildDeviceObjects(&device), kOk);
  TextSize big, small = Measure("Velmora 0123");
  ASSERT_EQ(large.MeasureText("Velmora 0123", &big), kOk);
  // Four times the points should give about four times the size; the bounds of 3.5 and 4.5 leave
  // room for rounding to whole pixels. A small height of 16 allows 57 to 71.
  EXPECT_GT(big.height, small.height * 7 / 2);
  EXPECT_LT(big.height, small.height * 9 / 2);
  EXPECT_GT(big.width, small.width * 7 / 2);
  EXPECT_LT(big.width, small.width * 9 / 2);
}

TEST_F(TextFontTest, GlyphLandsOneToOneAtTheAskedPixel) {
  const platform::Surface& frame = Print(37, 21, 0xFFFFFFFF, "H");

  // The same glyph straight from the font renderer, at the same size.
  ASSERT_EQ(TTF_Init(), 0);
  // Opens the very file the fixture's font matched, at its 10 points and 96 dpi, so any difference
  // comes from the drawing and not from the choice of font.
  TTF_Font* reference = TTF_OpenFontDPI(font.MatchedFile().c_str(), 10, 96, 96);
  ASSERT_NE(reference, nullptr);
  SDL_Surface* glyph = TTF_RenderGlyph32_Blended(reference, 'H', SDL_Color{255, 255, 255, 255});
  ASSERT_NE(glyph, nullptr);
  // The loop below reads pixels as 32-bit values with alpha in the top byte, which holds only for
  // this format.
  ASSERT_EQ(glyph->format->format, SDL_PIXELFORMAT_ARGB8888);
  int mismatches = 0, inked = 0;
  for (int y = 0; y < glyph->h; ++y) {
    for (int x = 0; x < glyph->w; ++x) {
      // The pitch is in bytes, so it is divided by 4 to step in pixels: with a pitch of 48, pixel
      // (3, 2) is element 2 * 48 / 4 + 3 = 27.
      const uint32_t alpha = static_cast<const uint32_t*>(glyph->pixels)[y * glyph->pitch / 4 + x] >> 24;
      const uint32_t red = frame.Pixel(37 + x, 21 + y) >> 16 & 0xFF;
      if (alpha > 0) ++inked;
      // Allows a rounding difference of one step, so an alpha of 200 accepts a red of 199 to 201.
      // Adding on either side avoids a subtraction that would wrap around in unsigned arithmetic.
      if (red + 1 < alpha || red > alpha + 1) ++mismatches;  // white over black shows the coverage
    }
  }
  SDL_FreeSurface(glyph);
  // The font has to be closed before TTF_Quit. SDL_ttf counts its initialisations, so the quit
  // undoes only the TTF_Init of this test, and the fixture's font is still measured below.
  TTF_CloseFont(reference);
  TTF_Quit();
  // A blank glyph would match a blank frame without one mismatch, so some ink is required.
  EXPECT_GT(inked, 20);
  EXPECT_EQ(mismatches, 0);

  const Box box = DrawnBox(frame, kBlack);
  ASSERT_FALSE(box.Empty());
  EXPECT_GE(box.left, 37);
  EXPECT_LE(box.left, 39);  // the glyph's own side bearing
  EXPECT_GE(box.top, 21);
  EXPECT_LE(box.top, 21 + Measure("H").height / 2);
  // The box edges are inclusive, so a glyph that stays within its measured size ends strictly
  // before the position plus the width.
  EXPECT_LT(box.right, 37 + Measure("H").width);
  EXPECT_LT(box.bottom, 21 + Measure("H").height);
}

TEST_F(TextFontTest, SecondLineStartsAtTheLeftOneLineLower) {
  // Reduced to a box at once, because the next Print clears the frame and draws over it.
  const Box one = DrawnBox(Print(100, 50, 0xFFFFFFFF, "H"), kBlack);
  const Box two = DrawnBox(Print(100, 50, 0xFFFFFFFF, "H\nH"), kBlack);
  EXPECT_EQ(two.left, one.left);
  EXPECT_EQ(two.right, one.right);
  EXPECT_EQ(two.top, one.top);
  EXPECT_EQ(two.bottom, one.bottom + Measure("H").height);
}

TEST_F(TextFontTest, ColourModulatesTheGlyphs) {
  const platform::Surface& red = Print(10, 10, 0xFFFF0000, "Red text");
  uint32_t brightest = 0;
  for (uint32_t pixel : red.Pixels()) {
    // Green and blue must be zero in the whole frame, which the black background satisfies too.
    EXPECT_EQ(pixel & 0x0000FFFF, 0u);
    brightest = std::max(brightest, pixel >> 16 & 0xFF);
  }
  EXPECT_EQ(brightest, 255u);

  // An alpha of 0x80 is 128 of 255, so fully covered white pixels over black end near 128. All
  // channels are equal here, and the lowest one is read.
  const platform::Surface& half = Print(10, 10, 0x80FFFFFF, "Faint");
  brightest = 0;
  for (uint32_t pixel : half.Pixels()) brightest = std::max(brightest, pixel & 0xFF);
  EXPECT_NEAR(static_cast<int>(brightest), 128, 1);
}

TEST_F(TextFontTest, LeavesTheCallersDrawingStateAlone) {
  // Both states are set before printing to values unlike those of ordinary alpha blending, so a
  // state that PrintText changed and did not restore would show afterwards.
  device.SetRenderState(platform::RenderState::AlphaBlendEnable, 0);
  device.SetRenderState(platform::RenderState::SrcBlend, platform::blend::One);
  Print(0, 0, 0xFFFFFFFF, "state");
  EXPECT_EQ(device.GetRenderState(platform::RenderState::AlphaBlendEnable), 0u);
  EXPECT_EQ(device.GetRenderState(platform::RenderState::SrcBlend), platform::blend::One);
}

TEST_F(TextFontTest, CharactersWithoutGlyphsDrawNothing) {
  // The two spaces at the end leave no pixels either.
  EXPECT_TRUE(DrawnBox(Print(5, 5, 0xFFFFFFFF, "\x01\t\x7F\x80\xFF  "), kBlack).Empty());
}

TEST_F(TextFontTest, WithoutDeviceObjectsNothingIsMeasuredOrDrawn) {
  TextFont unbuilt("DejaVu Sans", 10);
  // Starts at 5 by 5 so that the zeros below show a failed measurement resetting the size instead
  // of leaving it as it was.
  TextSize size{5, 5};
  EXPECT_LT(unbuilt.MeasureText("text", &size), 0);
  EXPECT_EQ(size.width, 0);
  EXPECT_EQ(size.height, 0);
  EXPECT_LT(unbuilt.PrintText(0, 0, 0xFFFFFFFF, "text"), 0);
  EXPECT_TRUE(unbuilt.MatchedFile().empty());

  // Destroying the device objects makes printing fail as for a font never built, yet the same
  // TextFont object can be built once more.
  font.DestroyDeviceObjects();
  EXPECT_LT(font.PrintText(0, 0, 0xFFFFFFFF, "text"), 0);
  // Built again, as after a device re-creation.
  ASSERT_EQ(font.BuildDeviceObjects(&device), kOk);
  EXPECT_FALSE(DrawnBox(Print(5, 5, 0xFFFFFFFF, "again"), kBlack).Empty());
}

TEST_F(TextFontTest, UnknownFaceStillGetsAnInstalledFont) {
  TextFont odd("No Such Face Anywhere", 12, fontflag::Bold | fontflag::Italic);
  ASSERT_EQ(odd.BuildDeviceObjects(&device), kOk);
  // The matched path must name a real file, and the width checked below shows that the substitute
  // face has usable glyphs.
  EXPECT_TRUE(std::filesystem::exists(odd.MatchedFile())) << odd.MatchedFile();
  TextSize size;
  ASSERT_EQ(odd.MeasureText("x", &size), kOk);
  EXPECT_GT(size.width, 0);
}

}  // namespace
