// The drawing of each frame: the texts of both screens, compared with the same texts printed
// by a font of the same face into a scratch frame at the places they belong.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/AppFixture.h"
#include "config/BuildConfig.h"
#include "game/GameState.h"
#include "platform/keyboard/Keyboard.h"

namespace apptest {
namespace {

using game::gameState;
using platform::Rect;

constexpr uint32_t kHud = 0xFFEBF5FF;
constexpr uint32_t kLabel = 0xFFE6E6F0;
constexpr uint32_t kWhite = 0xFFFFFFFF;

Rect Union(const Rect& a, const Rect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// The intro's colour for the state as the last frame left it.
uint32_t IntroColour() {
  const float p = gameState.introTimer / gameState.introDuration;
  const auto alpha = static_cast<uint32_t>(static_cast<int32_t>((1.0f - p * p * p) * 255.0f)) & 0xFF;
  return alpha << 24 | 0xEBF5FF;
}

class DrawFrameTest : public AppTest {
 protected:
  const platform::Surface& Shown() const { return *backend.LastFrame(game->windowHandle); }
};

TEST_F(DrawFrameTest, TheDayCountAndTheStartScreenLabels) {
  struct Case {
    platform::Date date;
    const char* text;
  };
  const Case cases[] = {{{2011, 12, 25}, "06"}, {{2011, 12, 31}, "00"}, {{2012, 1, 1}, "365"},
                        {{2011, 1, 1}, "364"},  {{2012, 2, 28}, "307"}};
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    backend.SetDate(c.date);
    Frames(1);
    TextScratch expected(*game->device);
    const Rect box = expected.PrintCentred(expected.Large(), 322, 207, kHud, c.text);
    EXPECT_TRUE(SameArea(Shown(), expected.Frame(), Grow(box)));
  }

  TextScratch expected(*game->device);
  const Rect label = expected.Print(expected.Small(), 10, 460, kLabel, "Tovik Gift");
  // Right-aligned: the text's box ends at x 630 whatever the font's widths.
  const Rect version = expected.Print(expected.Small(), 630 - expected.Width(expected.Small(), "v1.1"), 460, kLabel,
                                      "v1.1");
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
  ASSERT_EQ(gameState.bonusTimer, 0.75f);

  TextScratch expected(*game->device);
  const Rect level = expected.Print(expected.Small(), 323, 456, kHud, "01");
  const Rect gifts = expected.Print(expected.Small(), 400, 456, kHud, "005/025");
  const Rect score = expected.Print(expected.Small(), 529, 456, kHud, "000120");
  const Rect intro = expected.PrintCentred(expected.Small(), 320, 235, IntroColour(), "Level 1: catch 25 gifts");
  const Rect bonus = expected.PrintCentred(expected.Small(), 554, 430, 127u << 24 | 0xEBF5FF, "+20 (Good)");
  EXPECT_TRUE(SameArea(Shown(), expected.Frame(), Grow(level)));
  EXPECT_TRUE(SameArea(Shown(), expected.Frame(), Grow(gifts)));
  EXPECT_TRUE(SameArea(Shown(), expected.Frame(), Grow(score)));
  EXPECT_TRUE(SameArea(Shown(), expected.Frame(), Grow(intro)));
  EXPECT_TRUE(SameArea(Shown(), expected.Frame(), Grow(bonus)));
}

TEST_F(DrawFrameTest, TheWinShowsTheCongratulationAndTheCodeword) {
  Start();
  BeginPlay();
  gameState.level = 9;
  gameState.levelIntro = 0;
  gameState.giftTarget = gameState.giftsCaught = 777;
  Frames(1);
  ASSERT_EQ(gameState.level, 10);
  ASSERT_FALSE(gameState.codeword.empty());

  TextScratch expected(*game->device);
  const uint32_t colour = IntroColour();
  const Rect first = expected.PrintCentred(expected.Small(), 320, 228, colour, "Congratulations! You made rabbit happy!");
  const Rect second = expected.PrintCentred(expected.Small(), 320, 242, colour, "Secret codeword: " + gameState.codeword);
  const Rect gifts = expected.Print(expected.Small(), 400, 456, kHud, "777/000");
  EXPECT_TRUE(SameArea(Shown(), expected.Frame(), Grow(Union(first, second))));
  EXPECT_TRUE(SameArea(Shown(), expected.Frame(), Grow(gifts)));
}

TEST_F(DrawFrameTest, WhilePausedTheIntroKeepsItsAlphaUnderThePauseTexts) {
  backend.SetFrameTime(0.125);
  Start();
  BeginPlay();
  Frames(15);  // two of the four seconds: the intro has faded a little
  backend.KeyDown(platform::scancode::P);
  Frames(1);
  backend.KeyUp(platform::scancode::P);
  ASSERT_EQ(gameState.paused, 1u);
  Frames(10);

  TextScratch expected(*game->device);
  const uint32_t colour = IntroColour();
  EXPECT_LT(colour >> 24, 255u);
  Rect area = expected.PrintCentred(expected.Small(), 320, 235, colour, "Level 1: catch 25 gifts");
  area = Union(area, expected.Print(expected.Small(), 272, 228, kWhite, "Game paused"));
  area = Union(area, expected.Print(expected.Small(), 256, 242, kWhite, "Press 'P' to resume"));
  EXPECT_TRUE(SameArea(Shown(), expected.Frame(), Grow(area)));
}

TEST_F(DrawFrameTest, ThePauseTexts) {
  Start();
  BeginPlay();
  gameState.levelIntro = 0;
  gameState.paused = 1;
  Frames(1);
  TextScratch expected(*game->device);
  const Rect first = expected.Print(expected.Small(), 272, 228, kWhite, "Game paused");
  const Rect second = expected.Print(expected.Small(), 256, 242, kWhite, "Press 'P' to resume");
  EXPECT_TRUE(SameArea(Shown(), expected.Frame(), Grow(Union(first, second))));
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
  const Rect heading = expected.Print(expected.Small(), 8, 354, 0xFFCDE1FF,
                                      "  Creators of Velmora: \n     Programming: \n     Graphics: \n  ");
  const Rect names = expected.Print(expected.Small(), 120, 370, kWhite,
                                    std::string("    ") + config::kProgrammer + " \n    " + config::kArtist + " \n  ");
  EXPECT_TRUE(SameArea(Shown(), expected.Frame(), Grow(Union(heading, names))));
}

TEST_F(DrawFrameTest, AFailedSceneStartDrawsNothing) {
  Start();
  Frames(1);
  const auto* window = backend.Window(game->windowHandle);
  const uint32_t presents = window->presents;
  ASSERT_EQ(game->device->BeginScene(), platform::kOk);  // a scene already open: the game's begin fails
  Frames(1);
  game->device->EndScene();
  EXPECT_EQ(window->presents, presents + 1);
  size_t drawn = 0;
  for (uint32_t pixel : Shown().Pixels()) drawn += pixel != 0;
  EXPECT_EQ(drawn, 0u) << "only the clear reaches the frame";
}

}  // namespace
}  // namespace apptest
