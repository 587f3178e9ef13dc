// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The frame update of the whole game: levels and their intros, the bonus text, pause with its
// sound and music slides, the "More" button and the full-screen wish of the player record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppFixture.h"
#include "config/BuildConfig.h"
#include "game/GameState.h"
#include "game/PlayerRecord.h"
#include "platform/keyboard/Keyboard.h"
#include "platform/report/Report.h"

namespace apptest {
namespace {

using game::gameState;
using Strings = std::vector<std::string>;
namespace sc = platform::scancode;

// Runs the whole game a counted number of frames and checks levels, intros, pause, the "More"
// button and the full-screen switch against its state, audio calls and noted callbacks. Where
// timing matters, SetFrameTime comes before Start, with steps of 0.125, 0.25 or 0.5 s that floats
// hold exactly, so timers can be compared for equality. Tests often write gameState directly to
// reach a moment and let the next frame act on it. The strings here have the form Audio returns,
// without handle numbers.
const std::string kGetPlayed = "name=\"get\"";
const std::string kSlideDown = "name=\"music\",rate=-1,volume=20,pan=-101,ms=1000";
const std::string kSlideUp = "name=\"music\",rate=-1,volume=100,pan=-101,ms=500";

class FlowTest : public AppTest {};

TEST_F(FlowTest, LevelOneBeginsOnTheFirstPlayFrameWithItsIntro) {
  backend.SetFrameTime(0.25);
  Start();
  LeaveStartScreen();
  EXPECT_EQ(gameState.level, 0) << "the frame that leaves the start screen plays nothing yet";
  EXPECT_EQ(gameState.levelIntro, 0u);

  Frames(1);
  EXPECT_EQ(gameState.level, 1);
  EXPECT_EQ(gameState.levelIntro, 1u);
  EXPECT_EQ(gameState.giftTarget, 25);
  EXPECT_FLOAT_EQ(game->world.fallInterval, 1.3f);
  EXPECT_EQ(gameState.introTimer, 0.25f) << "the first intro frame already counts its time";
  EXPECT_EQ(gameState.introDuration, 4.0f);

  Frames(15);  // 4.0 s of intro: not yet over, since the timer must pass the duration
  EXPECT_EQ(gameState.levelIntro, 1u);
  EXPECT_TRUE(game->world.gifts.empty()) << "no gift comes during an intro";
  // The seventeenth intro frame brings the timer to 4.25, past 4.0, which ends the intro and sets
  // the timer back to 0.
  Frames(1);
  EXPECT_EQ(gameState.levelIntro, 0u);
  EXPECT_EQ(gameState.introTimer, 0.0f);
  Frames(6);  // 1.5 s > the 1.3 s fall interval
  EXPECT_FALSE(game->world.gifts.empty());
  EXPECT_EQ(gameState.level, 1);
}

TEST_F(FlowTest, EachTargetReachedBeginsTheNextLevel) {
  struct Row {
    uint8_t level;
    uint16_t target;
    float interval;
    float introDuration;
  };
  // Each row holds what the level sets on beginning, not what it takes to reach it: level 2 begins
  // at level 1's target of 25 and then sets 50.
  const Row rows[] = {{2, 50, 1.2f, 4.0f},  {3, 100, 1.1f, 4.0f}, {4, 150, 1.0f, 4.0f}, {5, 240, 0.9f, 4.0f},
                      {6, 360, 0.8f, 4.0f}, {7, 480, 0.7f, 4.0f}, {8, 600, 0.6f, 4.0f}, {9, 777, 0.5f, 4.0f},
                      {10, 0, 0.5f, 8.0f}};
  Start();
  BeginPlay();
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "level " << int{row.level});
    // Read before the frame that begins the next level, which overwrites it.
    const uint16_t target = gameState.giftTarget;
    // Cleared so that the 1 expected further down can only come from the new level.
    gameState.levelIntro = 0;
    gameState.giftsCaught = static_cast<uint16_t>(target - 1);
    Frames(1);
    EXPECT_EQ(gameState.level, row.level - 1) << "one gift short of the target";

    // Two smiles can arrive in one frame: a count that steps over the target ends the level too.
    gameState.giftsCaught = static_cast<uint16_t>(row.level % 2 == 0 ? target : target + 1);
    // Even levels are entered on the exact target and odd ones one past it: 25 gifts begin level
    // 2, 51 begin level 3.
    Frames(1);
    EXPECT_EQ(gameState.level, row.level);
    EXPECT_EQ(gameState.levelIntro, 1u);
    EXPECT_EQ(gameState.giftTarget, row.target);
    // Tenths have no exact float form, so the interval gets a tolerance; the whole seconds of the
    // intro need none.
    EXPECT_NEAR(game->world.fallInterval, row.interval, 1e-6f);
    EXPECT_EQ(gameState.introDuration, row.introDuration);
  }

  // Level 10 has no end: no count, not even one wrapped round to its target 0, starts another.
  for (const uint16_t count : {778, 65535, 0, 1}) {
    gameState.levelIntro = 0;
    // Any unsigned count is at least the target 0, so comparing count with target alone would
    // begin a level here.
    gameState.giftsCaught = count;
    Frames(1);
    EXPECT_EQ(gameState.level, 10) << "count " << count;
    EXPECT_EQ(gameState.levelIntro, 0u);
    EXPECT_EQ(gameState.introDuration, 8.0f);
  }
}

TEST_F(FlowTest, TheWinIntroLastsEightSeconds) {
  backend.SetFrameTime(0.5);
  Start();
  BeginPlay();
  ReachTheWin();
  // ReachTheWin's own frame was the first 0.5 s, so these make sixteen; the one after them reaches
  // 8.5 and ends the intro.
  Frames(15);  // 8.0 s
  EXPECT_EQ(gameState.levelIntro, 1u);
  Frames(1);
  EXPECT_EQ(gameState.levelIntro, 0u);
}

TEST_F(FlowTest, TheBonusTextFadesAfterItsTimeAlsoWhilePaused) {
  backend.SetFrameTime(0.25);
  for (const bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "paused" : "playing");
    // The second round needs a fresh start: the old game goes first, then its data, because
    // WriteDataFolder cannot copy over existing files. In the first round both lines do nothing.
    game.reset();
    std::filesystem::remove_all(dir / "data");
    Start();
    BeginPlay();  // during the intro no gift falls, so nothing else sets the text
    gameState.paused = paused ? 1 : 0;
    gameState.bonusText = "+5";
    gameState.bonusTimer = 0.0f;
    // Six frames bring the timer to exactly 1.5, which still shows the text; the seventh passes
    // it, clearing the text and the timer.
    Frames(6);
    EXPECT_EQ(gameState.bonusText, "+5");
    EXPECT_EQ(gameState.bonusTimer, 1.5f);
    Frames(1);
    EXPECT_EQ(gameState.bonusText, "");
    EXPECT_EQ(gameState.bonusTimer, 0.0f);
  }
}

TEST_F(FlowTest, HeldPauseTogglesEveryHalfSecondWithSoundAndMusicSlide) {
  backend.SetFrameTime(0.125);
  Start();
  BeginPlay();
  MarkAudio();

  backend.KeyDown(sc::P);
  Frames(1);
  EXPECT_EQ(gameState.paused, 1u) << "the first press toggles at once";
  // Taken after the toggling frame, so the later comparison covers only frames that were paused
  // throughout.
  const float introAtPause = gameState.introTimer;
  EXPECT_EQ(Audio("PlaySample"), Strings{kGetPlayed});
  EXPECT_EQ(Audio("SlideChannel"), Strings{kSlideDown});
  // Moves the mark on, so the next checks see only the calls made after the first toggle.
  MarkAudio();

  // 0.375 s after the toggle, one frame short of the repeat.
  Frames(3);
  EXPECT_EQ(gameState.paused, 1u);
  EXPECT_TRUE(Audio("PlaySample").empty());
  EXPECT_EQ(gameState.introTimer, introAtPause) << "pause stops the intro's clock";

  Frames(1);  // 0.5 s after the first toggle
  EXPECT_EQ(gameState.paused, 0u);
  EXPECT_EQ(Audio("PlaySample"), Strings{kGetPlayed});
  EXPECT_EQ(Audio("SlideChannel"), Strings{kSlideUp});

  // Another 0.5 s with the key still held, so the repeat goes on past the second toggle.
  Frames(4);
  EXPECT_EQ(gameState.paused, 1u);

  // Released, the delay is forgotten: the next press toggles at once.
  backend.KeyUp(sc::P);
  // This frame lets the game notice the release; it clears the delay and must not toggle.
  Frames(1);
  EXPECT_EQ(game->pauseKeyDelay, 0.0f);
  EXPECT_EQ(gameState.paused, 1u);
  backend.KeyDown(sc::P);
  Frames(1);
  EXPECT_EQ(gameState.paused, 0u);
  backend.KeyUp(sc::P);
}

TEST_F(FlowTest, PauseFreezesLevelChangesAndTheWorld) {
  backend.SetFrameTime(0.125);
  Start();
  BeginPlay();
  gameState.paused = 1;
  // With no intro and the target already met, pause is the only thing left to hold back level 2.
  gameState.levelIntro = 0;
  gameState.giftsCaught = gameState.giftTarget;
  const float spawnTimer = game->world.spawnTimer;
  // 2.5 s, longer than level 1's fall interval of 1.3 s, so a running world would have dropped a
  // gift.
  Frames(20);
  EXPECT_EQ(gameState.level, 1);
  EXPECT_EQ(game->world.spawnTimer, spawnTimer);
  EXPECT_TRUE(game->world.gifts.empty());
  gameState.paused = 0;
  // The count still stands at the target, so one frame after the pause is enough.
  Frames(1);
  EXPECT_EQ(gameState.level, 2);
}

TEST_F(FlowTest, HoldingTheButtonOnPauseRepeatsLikeAHeldKey) {
  backend.SetFrameTime(0.125);
  Start();
  BeginPlay();
  Hover(kPauseBox);
  // Marked after the hover, so sounds made by moving onto the button are not counted.
  MarkAudio();
  backend.PressButton();
  Frames(1);
  EXPECT_EQ(gameState.paused, 1u);
  Frames(3);
  EXPECT_EQ(gameState.paused, 1u);
  Frames(1);
  EXPECT_EQ(gameState.paused, 0u);
  Frames(4);
  EXPECT_EQ(gameState.paused, 1u);
  // Nine frames of 0.125 s with the button held toggle on the first, fifth and ninth: down, up,
  // down.
  EXPECT_EQ(Audio("SlideChannel"), (Strings{kSlideDown, kSlideUp, kSlideDown}));
  backend.ReleaseButton();
  Frames(1);
  EXPECT_EQ(game->pauseKeyDelay, 0.0f);
}

class MoreTest : public FlowTest {
 protected:
  // Clicks "More"; returns the exit code of the process it ends.
  int ClickMore() {
    Hover(kMoreBox);
    backend.PressButton();
    // Cleared after the hover's frame, so only callbacks of the ending frame are noted.
    game->calls.clear();
    try {
      // When "More" works this call does not return: the fixture's exit hook throws ProcessExit
      // through it.
      game->RunOneFrame();
    } catch (const ProcessExit& exit) {
      return exit.code;
    }
    // ADD_FAILURE because an ASSERT cannot be used in a function that returns a value; the -1
    // fails the caller's check for 0 as well.
    ADD_FAILURE() << "the process did not end";
    return -1;
  }
};

// Without a web address chosen for the build, "More" opens the page shipped in data/.
TEST_F(MoreTest, MoreOpensTheAddressAndEndsWithoutSaving) {
  Start();
  const auto page = dir.Path() / "data" / "about.html";
  // WriteDataFolder does not make this page, which is what the next test relies on.
  test::WriteFile(page, "<html></html>");
  EXPECT_EQ(ClickMore(), 0);
  // canonical needs the file to exist and resolves links, giving the absolute path expected in the
  // address.
  const std::string expected = *config::kMoreUrl ? config::kMoreUrl : "file://" + std::filesystem::canonical(page).string();
  EXPECT_EQ(backend.OpenedUrls(), Strings{expected});
  EXPECT_EQ(game->mouseButtonDown, 0u);
  EXPECT_EQ(game->calls, Strings{"AdvanceFrame"}) << "no shutdown step runs";
  EXPECT_FALSE(std::filesystem::exists(RecordPath()));
}

TEST_F(MoreTest, WithoutItsPageMoreSaysSoAndStillEnds) {
  if (*config::kMoreUrl) GTEST_SKIP() << "this build opens the web address " << config::kMoreUrl;
  Start();
  // Must exist before the click to catch the message.
  platform::ReportCapture reports;
  EXPECT_EQ(ClickMore(), 0);
  const std::string said = reports.Text();
  EXPECT_NE(said.find("data/about.html is missing"), std::string::npos) << said;
  EXPECT_TRUE(backend.OpenedUrls().empty());
}

TEST_F(FlowTest, ARecordAskingForFullScreenSwitchesOnTheFirstFrame) {
  // Written out step by step instead of through Start, because the record has to lie in data/
  // before the game is created and the window is checked before the first frame.
  WriteDataFolder(dir.Path());
  game::PlayerRecord record;
  record.windowed = 0;
  test::WriteFile(RecordPath(), game::EncodePlayerRecord(record));
  ASSERT_EQ(Create(), platform::kOk);
  const auto* window = backend.Window(game->windowHandle);
  EXPECT_TRUE(game->windowed) << "the game always starts in a window";
  EXPECT_FALSE(window->fullscreen);
  EXPECT_EQ(window->presents, 1u) << "the loading notice was shown in the window";

  Frames(1);  // starts the clock only
  game->calls.clear();
  // The first frame with an update; the device state is dropped and restored round the switch.
  Frames(1);
  EXPECT_EQ(game->calls, (Strings{"AdvanceFrame", "DropDeviceState", "RestoreDeviceState", "DrawFrame"}))
      << "the switch comes before anything is drawn";
  EXPECT_FALSE(game->windowed);
  EXPECT_TRUE(window->fullscreen);
  EXPECT_EQ(gameState.onStartScreen, 1u);
  game->calls.clear();
  // No drop or restore this time: the record's wish is acted on once, not on every frame.
  Frames(1);
  EXPECT_EQ(game->calls, (Strings{"AdvanceFrame", "DrawFrame"}));

  // Alt+Enter back to a window is remembered, and the next frame does not undo it.
  backend.KeyDown(sc::LeftAlt);
  backend.KeyDown(sc::Enter);
  // One frame to switch and one more to show that the record does not pull the game back to full
  // screen.
  Frames(2);
  backend.KeyUp(sc::Enter);
  backend.KeyUp(sc::LeftAlt);
  EXPECT_TRUE(game->windowed);
  EXPECT_EQ(game::playerRecord.windowed, 1u);

  backend.KeyDown(sc::Escape);
  // Escape ends the loop, and the record must be on disk by the time this returns, since it is
  // read next.
  EXPECT_FALSE(game->RunOneFrame());
  game::PlayerRecord saved;
  // An ASSERT, because the value checked below says nothing about the file unless decoding
  // succeeded.
  ASSERT_EQ(game::DecodePlayerRecord(test::ReadFile(RecordPath()), saved), 11u);
  EXPECT_EQ(saved.windowed, 1u) << "the next start is windowed";
}

}  // namespace
}  // namespace apptest
