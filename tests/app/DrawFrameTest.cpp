// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing of each frame: the texts of both screens, compared with the same texts printed
// by a font of the same face into a scratch frame at the places they belong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "app/AppFixture.h"
#include "app/Overlays.h"
#include "config/BuildConfig.h"
#include "game/GameState.h"
#include "platform/keyboard/Keyboard.h"

namespace apptest {
namespace {

using game::gameState;
using platform::Rect;

// Runs whole frames and checks parts of the last one against text printed separately into a
// TextScratch. A typical test brings the game to a state, lets Frames draw it, then prints the
// expected strings at fixed coordinates. The box a print returns, widened by Grow, is the area
// SameArea compares, so differences elsewhere on the screen go unnoticed. Colours of fading texts
// are worked out from gameState as the frame left it, so the frame must run before IntroColour is
// called. The shadow test and the failed scene test read pixels directly instead.
constexpr uint32_t kHud = 0xFFEBF5FF;
constexpr uint32_t kLabel = 0xFFE6E6F0;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// The smallest box around both, with the gap between them, so a comparison over it also covers
// pixels that belong to neither text.
Rect Union(const Rect& a, const Rect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// The intro's colour for the state as the last frame left it.
uint32_t IntroColour() {
  // Divides by the intro's duration, so call it once a level has begun and set one.
  const float p = gameState.introTimer / gameState.introDuration;
  // The cube makes the fade start slowly and end fast: at half time p is 0.5, 1 - 0.125 is 0.875,
  // and 0.875 * 255 = 223.125 is cut to 223. At p = 0.9 only 69 is left.
  const auto alpha = static_cast<uint32_t>(static_cast<int32_t>((1.0f - p * p * p) * 255.0f)) & 0xFF;
  return alpha << 24 | 0xEBF5FF;
}

class DrawFrameTest : public AppTest {
 protected:
  // Dereferences the frame unchecked, so the window must be open when a test calls it.
  const platform::Surface& Shown() const { return *backend.LastFrame(game->windowHandle); }
};

TEST_F(DrawFrameTest, TheDayCountAndTheStartScreenLabels) {
  struct Case {
    platform::Date date;
    const char* text;
  };
  // The count is the days left until 31 December of the same year, padded to two digits. 2012 is a
  // leap year, so its first day leaves 365 where 2011's leaves 364; 28 February is day 59, and 366
  // - 59 = 307.
  const Case cases[] = {{{2011, 12, 25}, "06"}, {{2011, 12, 31}, "00"}, {{2012, 1, 1}, "365"},
                        {{2011, 1, 1}, "364"},  {{2012, 2, 28}, "307"}};
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    backend.SetDate(c.date);
    Frames(1);
    // A new scratch for each date, or the digits of the dates before would stay in the expected
    // picture.
    TextScratch expected(*game->device);
    const Rect box = expected.PrintCentred(expected.Large(), 322, 207, kHud, c.text);
    EXPECT_TRUE(SameArea(Shown(), expected.Frame(), Grow(box)));
  }

  TextScratch expected(*game->device);
  const Rect label = expected.Print(expected.Small(), 10, 460, kLabel, "Tovik Gift");
  // Right-aligned: the text's box ends at x 630 whatever the font's widths.
  const Rect version = expected.Print(expected.Small(), 630 - expected.Width(expected.Small(), "v1.1"), 460, kLabel,
                                      "v1.1");
  // The left edge came from Width, so this checks that Print's own box agrees with that measure.
  EXPECT_EQ(version.right, 630);
  EXPECT_TRUE(SameArea(Shown(), expected.Frame(), Grow(label)));
  EXPECT_TRUE(SameArea(Shown(), expected.Frame(), Grow(version)));
}

TEST_F(DrawFrameTest, ThePlayScreenNumbersTheIntroAndTheBonus) {
  backend.SetFrameTime(0.25);
  Start();
  BeginPlay();
  gameState.giftsCaught = 5;
  gameState.score = 120;
  gameState.bonusText = "+20 (Good)";
  gameState.bonusTimer = 0.5f;  // half of its 1.5 s once the frame has run
  Frames(1);
  // 0.5 + 0.25 is exact in binary, so an exact comparison holds. The alpha expected for the bonus
  // below depends on this value.
  ASSERT_EQ(gameState.bonusTimer, 0.75f);

  TextScratch expected(*game->device);
  // The numbers are padded with zeros to a fixed length: two digits for the level, three for each
  // gift count, six for the score.
  const Rect level = expected.Print(expected.Small(), 323, 456, kHud, "01");
  const Rect gifts = expected.Print(expected.Small(), 400, 456, kHud, "005/025");
  const Rect score = expected.Print(expected.Small(), 529, 456, kHud, "000120");
  const Rect intro = expected.PrintCentred(expected.Small(), 320, 235, IntroColour(), "Level 1: catch 25 gifts");
  // The bonus fades in a straight line, unlike the intro: (1 - 0.75 / 1.5) * 255 = 127.5, cut to
  // 127.
  const Rect bonus = expected.PrintCentred(expected.Small(), 554, 430, 127u << 24 | 0xEBF5FF, "+20 (Good)");
  EXPECT_TRUE(SameArea(Shown(), expected.Frame(), Grow(level)));
  EXPECT_TRUE(SameArea(Shown(), expected.Frame(), Grow(gifts)));
  EXPECT_TRUE(SameArea(Shown(), expected.Frame(), Grow(score)));
  EXPECT_TRUE(SameArea(Shown(), expected.Frame(), Grow(intro)));
  EXPECT_TRUE(SameArea(Shown(), expected.Frame(), Grow(bonus)));
}

// Centred on x 554 while it fits, else moved left just enough to end inside the field.
TEST_F(DrawFrameTest, ABonusTooLongToCentreOn554EndsAtTheFieldsEdge) {
  backend.SetFrameTime(0.25);
  Start();
  BeginPlay();
  for (const std::string text : {"+70 (UNIMAGINABLY!!!!!!!!)", "+75 (!!!!!!!!!!!!!!!!!!!!!!!)", "+1275 (It's IMPOSSIBLE...)"}) {
    SCOPED_TRACE(text);
    gameState.bonusText = text;
    gameState.bonusTimer = 0.0f;
    Frames(1);
    TextScratch expected(*game->device);
    const int32_t width = expected.Width(expected.Small(), text);
    // Centred text starts width / 2 left of 554, so this is its right end. A width of 172 ends
    // exactly at 640 and would not do; 173 ends at 554 + 173 - 86 = 641 and is the first that runs
    // over.
    ASSERT_GT(554 + width - width / 2, 640) << "a text that would run off the field when centred";
    // One frame of 0.25 s out of 1.5 s gives (1 - 1/6) * 255 = 212.5, cut to 212.
    const Rect bonus = expected.Print(expected.Small(), 640 - width, 430, 212u << 24 | 0xEBF5FF, text);
    EXPECT_TRUE(SameArea(Shown(), expected.Frame(), Grow(bonus)));
  }
}

// Light text over a bright gift: a dark copy one pixel right and down sets it off.
TEST_F(DrawFrameTest, TextsCastADarkShadowOnePixelRightAndDown) {
  Start();
  BeginPlay();
  auto gift = std::make_unique<game::Gift>();
  gift->Load(8, 1.0f, game->world.levelNode->FindChild("Gift", "gift1"), game->device);
  // Puts the gift at x 512, so that it lies behind the bonus text centred on x 554.
  gift->SetPosition(8 * 64, 420);
  game->world.gifts.push_front(std::move(gift));
  gameState.paused = 1;  // the gift stays put under the bonus text
  gameState.bonusText = "+20 (Good)";
  gameState.bonusTimer = 0.0f;
  Frames(1);

  const uint32_t giftColour = 0xC04040;
  const auto rgb = [&](int32_t x, int32_t y) { return Shown().Pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) & 0xFFFFFF; };
  int dark = 0, lit = 0;
  // The scan starts one pixel inside the gift's corner at (512, 420), so the neighbour up and left
  // that is looked at below is still on the gift.
  for (int32_t y = 421; y < 460; ++y) {
    for (int32_t x = 513; x < 576; ++x) {
      const uint32_t c = rgb(x, y);
      if (c == giftColour) continue;
      // A dark copy lowers all three channels of the gift's C0, 40, 40, while the light text
      // raises them. A pixel that differs in any other way counts as lit.
      const bool darker = (c >> 16) < 0xC0 && ((c >> 8) & 0xFF) < 0x40 && (c & 0xFF) < 0x40;
      if (!darker) {
        ++lit;
        continue;
      }
      ++dark;
      // A shadow pixel comes from a text pixel one up and left of it, so that neighbour can't be
      // bare gift.
      EXPECT_NE(rgb(x - 1, y - 1), giftColour) << "a shadow pixel at (" << x << ", " << y << ") with no text above left of it";
    }
  }
  EXPECT_GT(lit, 20) << "the text shows";
  EXPECT_GT(dark, 20) << "and so does its shadow";
}

TEST_F(DrawFrameTest, TheWinShowsTheCongratulationAndTheCodeword) {
  Start();
  BeginPlay();
  ReachTheWin();
  // With an empty codeword the line would match on both sides and the comparison would not notice.
  ASSERT_FALSE(gameState.codeword.empty());

  TextScratch expected(*game->device);
  const uint32_t colour = IntroColour();
  const Rect first = expected.PrintCentred(expected.Small(), 320, 228, colour, "Congratulations! You made rabbit happy!");
  const Rect second = expected.PrintCentred(expected.Small(), 320, 242, colour, "Secret codeword: " + gameState.codeword);
  // The level after the win has the target 0, which the counter still prints with three digits.
  const Rect gifts = expected.Print(expected.Small(), 400, 456, kHud, "777/000");
  EXPECT_TRUE(SameArea(Shown(), expected.Frame(), Grow(Union(first, second))));
  EXPECT_TRUE(SameArea(Shown(), expected.Frame(), Grow(gifts)));
}

// "Game paused" at (272, y), "Press 'P' to resume" a line below at x 256; returns their box.
Rect PrintPauseTexts(TextScratch& scratch, int32_t y) {
  // Prints into the scratch as well as measuring, so one call gives the caller both the expected
  // picture and the area to compare. The lines are 14 pixels apart.
  return Union(scratch.Print(scratch.Small(), 272, y, kWhite, "Game paused"),
               scratch.Print(scratch.Small(), 256, y + 14, kWhite, "Press 'P' to resume"));
}

bool Overlap(const Rect& a, const Rect& b) {
  // Strict comparisons: boxes that share just an edge don't overlap, so a text that starts at
  // another's bottom passes.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// While an intro shows, the pause texts begin where the intro's last line ends.
TEST_F(DrawFrameTest, WhilePausedTheIntroKeepsItsAlphaAndThePauseTextsStandBelowIt) {
  backend.SetFrameTime(0.125);
  Start();
  BeginPlay();
  Frames(15);  // two of the four seconds: the intro has faded a little
  backend.KeyDown(platform::scancode::P);
  Frames(1);
  // Released after one frame, since a held key would toggle the pause again after half a second,
  // well within the ten frames below.
  backend.KeyUp(platform::scancode::P);
  ASSERT_EQ(gameState.paused, 1u);
  Frames(10);

  TextScratch expected(*game->device);
  const uint32_t colour = IntroColour();
  // The fade must have begun, or an intro drawn opaque during the pause would look the same.
  EXPECT_LT(colour >> 24, 255u);
  const Rect intro = expected.PrintCentred(expected.Small(), 320, 235, colour, "Level 1: catch 25 gifts");
  const Rect pause = PrintPauseTexts(expected, intro.bottom);
  EXPECT_FALSE(Overlap(intro, pause));
  EXPECT_TRUE(SameArea(Shown(), expected.Frame(), Grow(Union(intro, pause))));
}

TEST_F(DrawFrameTest, PausedDuringTheWinThePauseTextsStandBelowTheCodeword) {
  Start();
  BeginPlay();
  ReachTheWin();
  // Sets the flag directly, without the key, so the frame draws the pause over the win intro that
  // is still showing.
  gameState.paused = 1;
  Frames(1);

  TextScratch expected(*game->device);
  const uint32_t colour = IntroColour();
  Rect win = expected.PrintCentred(expected.Small(), 320, 228, colour, "Congratulations! You made rabbit happy!");
  win = Union(win, expected.PrintCentred(expected.Small(), 320, 242, colour, "Secret codeword: " + gameState.codeword));
  const Rect pause = PrintPauseTexts(expected, win.bottom);
  EXPECT_FALSE(Overlap(win, pause));
  EXPECT_TRUE(SameArea(Shown(), expected.Frame(), Grow(Union(win, pause))));
}

TEST_F(DrawFrameTest, ThePauseTexts) {
  Start();
  BeginPlay();
  gameState.levelIntro = 0;
  gameState.paused = 1;
  Frames(1);
  TextScratch expected(*game->device);
  // With no intro on the screen, the pause texts have their own place: the lines stand at y 228
  // and 242.
  EXPECT_TRUE(SameArea(Shown(), expected.Frame(), Grow(PrintPauseTexts(expected, 228))));
}

TEST_F(DrawFrameTest, TheCreditsDrawOverThePlayScreen) {
  backend.SetFrameTime(0.125);
  Start();
  backend.MoveMouse(620, 300);
  BeginPlay();
  Frames(30);  // the rabbit has gone right, away from the credits
  ASSERT_EQ(game->world.rabbit.lane, 9);
  backend.KeyDown(platform::scancode::C);
  backend.KeyDown(platform::scancode::R);
  Frames(1);
  TextScratch expected(*game->device);
  // The names stand at x 120 unless the labels reach closer than 6 pixels to them.
  platform::TextFont& font = expected.Small();
  const int32_t namesX =
      std::max({120, 8 + expected.Width(font, "     Programming:") + 6 - expected.Width(font, "    "),
                8 + expected.Width(font, "     Graphics:") + 6 - expected.Width(font, "    ")});
  const std::string names = std::string("    ") + config::kProgrammer + " \n    " + config::kArtist + " \n  ";
  // The panel reaches 6 pixels round both texts, without their last lines of spaces.
  platform::TextSize headingInk, namesInk;
  font.MeasureText("  Creators of Velmora: \n     Programming: \n     Graphics: ", &headingInk);
  font.MeasureText(names.substr(0, names.rfind('\n')), &namesInk);
  const int32_t right = std::max(8 + headingInk.width, namesX + namesInk.width) + 6;
  const int32_t bottom = std::max(354 + headingInk.height, 370 + namesInk.height) + 6;
  app::FillPanel(expected.Device(), 2, 348, right - 2, bottom - 348, 0xB8000000);
  const Rect heading = expected.Print(font, 8, 354, 0xFFCDE1FF,
                                      "  Creators of Velmora: \n     Programming: \n     Graphics: \n  ");
  const Rect namesBox = expected.Print(font, namesX, 370, kWhite, names);
  EXPECT_TRUE(SameArea(Shown(), expected.Frame(), Grow(Union(heading, namesBox))));
}

TEST_F(DrawFrameTest, AFailedSceneStartDrawsNothing) {
  Start();
  // An ordinary frame first, so the window holds a drawn picture that the failing frame has to
  // replace.
  Frames(1);
  const auto* window = backend.Window(game->windowHandle);
  const uint32_t presents = window->presents;
  ASSERT_EQ(game->device->BeginScene(), platform::kOk);  // a scene already open: the game's begin fails
  Frames(1);
  game->device->EndScene();
  // The frame is still presented although its scene never began, which is how the cleared picture
  // gets to the window.
  EXPECT_EQ(window->presents, presents + 1);
  size_t drawn = 0;
  for (uint32_t pixel : Shown().Pixels()) drawn += pixel != 0;
  EXPECT_EQ(drawn, 0u) << "only the clear reaches the frame";
}

}  // namespace
}  // namespace apptest
