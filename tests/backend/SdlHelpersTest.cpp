// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL backend's pure parts: where the frame goes in a window or on a desktop, how the
// pointer maps back, and the scan code table.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "platform/backend/sdl/Letterbox.h"
#include "platform/backend/sdl/SdlKeymap.h"
#include "platform/keyboard/Keyboard.h"

namespace {

using platform::sdl::FitFrame;
using platform::sdl::FrameRect;
using platform::sdl::MapToFrame;

// A whole factor where it fills at least nine tenths of what the fit allows, else the
// fractional fit; whole factors only when asked.
TEST(LetterboxTest, WholeFactorsWhereTheyFillMostElseTheFractionalFit) {
  using platform::sdl::Scaling;
  struct Case {
    int32_t w, h;
    FrameRect sharp, whole;
  } cases[] = {
      {640, 480, {0, 0, 640, 480}, {0, 0, 640, 480}},              // a window: 1:1
      {1920, 1080, {240, 0, 1440, 1080}, {320, 60, 1280, 960}},    // 2 of 2.25: fractional
      {1920, 1200, {160, 0, 1600, 1200}, {320, 120, 1280, 960}},   // 2 of 2.5: fractional
      {2560, 1440, {320, 0, 1920, 1440}, {320, 0, 1920, 1440}},    // 3 exactly
      {2560, 1600, {320, 80, 1920, 1440}, {320, 80, 1920, 1440}},  // 3 of 3.33: nine tenths, kept
      {3840, 2160, {480, 0, 2880, 2160}, {640, 120, 2560, 1920}},  // 4 of 4.5: fractional
      {1300, 980, {10, 10, 1280, 960}, {10, 10, 1280, 960}},       // 2 of 2.03: kept
      {1280, 1024, {0, 32, 1280, 960}, {0, 32, 1280, 960}},        // width-bound: 2 exactly
      {1280, 960, {0, 0, 1280, 960}, {0, 0, 1280, 960}},           // filled exactly: no bar at all
      {1280, 961, {0, 0, 1280, 960}, {0, 0, 1280, 960}},           // an odd row left: the top rounds down
      {1280, 963, {0, 1, 1280, 960}, {0, 1, 1280, 960}},
      {1283, 960, {1, 0, 1280, 960}, {1, 0, 1280, 960}},           // an odd column left: the left rounds down
      {1366, 768, {171, 0, 1024, 768}, {363, 144, 640, 480}},      // 1 of 1.6: fractional
      {1280, 800, {106, 0, 1067, 800}, {320, 160, 640, 480}},
      {1440, 900, {120, 0, 1200, 900}, {400, 210, 640, 480}},
      {1600, 900, {200, 0, 1200, 900}, {480, 210, 640, 480}},
      {720, 540, {0, 0, 720, 540}, {40, 30, 640, 480}},            // 1 of 1.125: fractional
      {700, 520, {30, 20, 640, 480}, {30, 20, 640, 480}},          // 1 of 1.083: kept
      {320, 240, {0, 0, 320, 240}, {0, 0, 320, 240}},              // smaller: scaled down, aspect kept
      {800, 240, {240, 0, 320, 240}, {240, 0, 320, 240}},
  };
  for (const Case& c : cases) {
    for (const Scaling scaling : {Scaling::Sharp, Scaling::WholeFactors}) {
      const FrameRect r = FitFrame(c.w, c.h, 640, 480, scaling);
      const FrameRect& e = scaling == Scaling::Sharp ? c.sharp : c.whole;
      EXPECT_EQ((std::array<int32_t, 4>{r.x, r.y, r.w, r.h}), (std::array<int32_t, 4>{e.x, e.y, e.w, e.h}))
          << c.w << "x" << c.h << (scaling == Scaling::Sharp ? " sharp" : " whole");
    }
  }
}

TEST(LetterboxTest, PointerMapsBackToFramePixels) {
  const FrameRect r = FitFrame(1920, 1080, 640, 480, platform::sdl::Scaling::WholeFactors);  // 2x at 320, 60
  int32_t x = -1, y = -1;
  EXPECT_TRUE(MapToFrame(r, 1920, 1080, 1920, 1080, 640, 480, 320, 60, x, y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_TRUE(MapToFrame(r, 1920, 1080, 1920, 1080, 640, 480, 1599, 1019, x, y));
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 479);
  EXPECT_TRUE(MapToFrame(r, 1920, 1080, 1920, 1080, 640, 480, 321, 61, x, y));
  EXPECT_EQ(x, 0);
  EXPECT_TRUE(MapToFrame(r, 1920, 1080, 1920, 1080, 640, 480, 322, 62, x, y));
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);
  // In the bars: outside, with the nearest edge pixel.
  EXPECT_FALSE(MapToFrame(r, 1920, 1080, 1920, 1080, 640, 480, 10, 500, x, y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, (500 - 60) / 2);
  EXPECT_FALSE(MapToFrame(r, 1920, 1080, 1920, 1080, 640, 480, 1900, 1079, x, y));
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 479);
  // A window measured in points on a double-density output.
  const FrameRect dense = FitFrame(1280, 960, 640, 480);
  EXPECT_TRUE(MapToFrame(dense, 640, 480, 1280, 960, 640, 480, 123, 456, x, y));
  EXPECT_EQ(x, 123);
  EXPECT_EQ(y, 456);
}

TEST(SdlKeymapTest, GameKeysAndTheStandardBlock) {
  namespace sc = platform::scancode;
  using platform::sdl::SetOneScanCode;
  const std::pair<SDL_Scancode, uint8_t> expected[] = {
      {SDL_SCANCODE_RETURN, sc::Enter}, {SDL_SCANCODE_ESCAPE, sc::Escape}, {SDL_SCANCODE_P, sc::P},
      {SDL_SCANCODE_C, sc::C},          {SDL_SCANCODE_R, sc::R},           {SDL_SCANCODE_X, sc::X},
      {SDL_SCANCODE_LALT, sc::LeftAlt}, {SDL_SCANCODE_RALT, sc::RightAlt}, {SDL_SCANCODE_TAB, sc::Tab},
      {SDL_SCANCODE_SPACE, sc::Space},  {SDL_SCANCODE_UP, sc::Up},         {SDL_SCANCODE_DOWN, sc::Down},
      {SDL_SCANCODE_LEFT, sc::Left},    {SDL_SCANCODE_RIGHT, sc::Right},   {SDL_SCANCODE_HOME, sc::Home},
      {SDL_SCANCODE_END, sc::End},      {SDL_SCANCODE_PAGEUP, sc::PageUp}, {SDL_SCANCODE_PAGEDOWN, sc::PageDown},
      {SDL_SCANCODE_LSHIFT, sc::LeftShift}, {SDL_SCANCODE_RSHIFT, sc::RightShift},
      {SDL_SCANCODE_LCTRL, sc::LeftControl}, {SDL_SCANCODE_1, sc::Num1}, {SDL_SCANCODE_0, sc::Num0},
      {SDL_SCANCODE_A, sc::A}, {SDL_SCANCODE_Z, sc::Z}, {SDL_SCANCODE_M, sc::M}, {SDL_SCANCODE_Q, sc::Q},
  };
  for (const auto& [sdl, code] : expected) EXPECT_EQ(SetOneScanCode(sdl), code) << SDL_GetScancodeName(sdl);

  // Every letter and digit has its own code, and no two keys share one (but the two
  // backslash positions, which are the same key on different layouts).
  std::map<uint8_t, int> owner;
  for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
    const uint8_t code = SetOneScanCode(s);
    if (code == 0 || s == SDL_SCANCODE_NONUSHASH) continue;
    EXPECT_TRUE(owner.emplace(code, s).second) << "code " << int(code) << " for " << s << " and " << owner[code];
  }
  for (int s = SDL_SCANCODE_A; s <= SDL_SCANCODE_0; ++s) EXPECT_NE(SetOneScanCode(s), 0) << s;
  EXPECT_EQ(SetOneScanCode(-1), 0);
  EXPECT_EQ(SetOneScanCode(SDL_NUM_SCANCODES), 0);
}

}  // namespace
