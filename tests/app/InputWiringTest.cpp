// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The input poll inside whole frames: clicks need a hover from an earlier frame, dragging onto
// a button, a click that stays while hovered, Enter during play, and a pointer never moved.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/AppFixture.h"
#include "game/GameState.h"
#include "platform/keyboard/Keyboard.h"

namespace apptest {
namespace {

using game::gameState;
namespace sc = platform::scancode;

// Feeds pointer, keys and pads to the backend between frames and checks what the game makes of
// them. Within a frame the poll comes before the hover step, so a click uses the hover found by an
// earlier frame; the tests therefore either call Hover first or count the extra frame. Pressing
// and releasing need a frame to be noticed, which is why single frames stand between the steps.
class InputWiringTest : public AppTest {};

TEST_F(InputWiringTest, AClickNeedsTheButtonHoveredInAnEarlierFrame) {
  Start();
  // Arriving and pressing before the same frame: the poll runs before the hover step.
  backend.MoveMouse(kStartBox.CentreX(), kStartBox.CentreY());
  backend.PressButton();
  Frames(1);
  EXPECT_EQ(gameState.onStartScreen, 1u);
  EXPECT_EQ(game->startButton.hovered, 1);
  Frames(1);
  EXPECT_EQ(gameState.onStartScreen, 0u);
  backend.ReleaseButton();

  Frames(1);  // level 1 begins
  backend.MoveMouse(kPauseBox.CentreX(), kPauseBox.CentreY());
  backend.PressButton();
  // This frame's poll still finds the pause button not hovered; the hover is set later in the same
  // frame and the click follows in the next.
  Frames(1);
  EXPECT_EQ(gameState.paused, 0u);
  Frames(1);
  EXPECT_EQ(gameState.paused, 1u);
}

// xdotool's click and a touchpad's tap send the press and the release between two frames.
TEST_F(InputWiringTest, AQuickClickBetweenTwoFramesClicksOnce) {
  backend.SetFrameTime(0.125);
  Start();
  Hover(kStartBox);
  backend.PressButton();
  backend.ReleaseButton();
  // The button is already up again when this frame polls, so the press must have been kept for it.
  Frames(1);
  EXPECT_EQ(gameState.onStartScreen, 0u);

  Frames(1);  // level 1 begins
  Hover(kPauseBox);
  backend.PressButton();
  backend.ReleaseButton();
  Frames(1);
  EXPECT_EQ(gameState.paused, 1u);
  Frames(8);
  EXPECT_EQ(gameState.paused, 1u) << "one click, one toggle";
}

// The pointer moved while another window had the focus (a window manager that took it at its
// start); the quick click that brings the game back lands on a button that has not seen the
// pointer yet, and still clicks it, a frame later.
TEST_F(InputWiringTest, AQuickClickThatBringsTheGameBackClicksWhereItLands) {
  backend.SetFrameTime(0.125);
  Start();
  backend.MoveMouse(320, 100);
  Frames(1);
  backend.LoseFocus();
  Frames(2);
  backend.MoveMouse(kStartBox.CentreX(), kStartBox.CentreY());
  backend.GainFocus();
  backend.PressButton();
  backend.ReleaseButton();
  Frames(1);
  EXPECT_EQ(gameState.onStartScreen, 1u);
  Frames(1);
  EXPECT_EQ(gameState.onStartScreen, 0u);
}

// A button the pointer has left without a frame seeing it go (in the background, or in the
// moment of the press) is not the one that a press elsewhere clicks.
TEST_F(InputWiringTest, APressElsewhereNeverClicksTheButtonThePointerLeftUnseen) {
  backend.SetFrameTime(0.125);
  Start();
  BeginPlay();
  struct Case {
    const char* what;
    bool background, held;
  } cases[] = {{"quick, from the background", true, false},
               {"held, from the background", true, true},
               {"quick, moved in the same moment", false, false}};
  for (const Case& c : cases) {
    gameState.paused = 1;  // a click on Pause would clear it
    Hover(kPauseBox);
    Frames(1);
    if (c.background) {
      backend.LoseFocus();
      Frames(2);
    }
    backend.MoveMouse(500, 300);
    if (c.background) backend.GainFocus();
    backend.PressButton();
    if (!c.held) backend.ReleaseButton();
    Frames(3);
    if (c.held) backend.ReleaseButton();
    EXPECT_EQ(gameState.paused, 1u) << c.what;
    EXPECT_EQ(game->pauseButton.clicked, 0) << c.what;
  }
}

// The sound of a button is its entering's alone, and only the current screen's buttons hear
// the pointer.
TEST_F(InputWiringTest, EnteringAButtonOfTheCurrentScreenPlaysItsSoundOnce) {
  struct Step {
    const char* what;
    int32_t x, y;
    long sounds;
  };
  const auto run = [this](const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      MarkAudio();
      backend.MoveMouse(step.x, step.y);
      Frames(1);
      const std::vector<std::string> played = Audio("PlaySample");
      EXPECT_EQ(std::count(played.begin(), played.end(), "name=\"button\""), step.sounds) << step.what;
    }
  };
  Start();
  run({{"onto Start", kStartBox.CentreX(), kStartBox.CentreY(), 1},
       {"within Start", kStartBox.x + 2, kStartBox.y + 2, 0},
       {"off it", 320, 300, 0},
       {"onto Start again", kStartBox.CentreX(), kStartBox.CentreY(), 1},
       {"onto More", kMoreBox.CentreX(), kMoreBox.CentreY(), 1},
       {"where Pause stands in play", kPauseBox.CentreX(), kPauseBox.CentreY(), 0},
       {"off the buttons", 320, 300, 0}});
  BeginPlay();
  run({{"onto Pause", kPauseBox.CentreX(), kPauseBox.CentreY(), 1},
       {"onto Options", kOptionsBox.CentreX(), kOptionsBox.CentreY(), 1},
       {"where Start stood", kStartBox.CentreX(), kStartBox.CentreY(), 0}});
}

TEST_F(InputWiringTest, DraggingOntoAButtonWhileHeldClicksIt) {
  Start();
  // Pressed away from the button and held for some frames, so the click below can't come from a
  // fresh press.
  backend.MoveMouse(320, 300);
  backend.PressButton();
  Frames(3);
  backend.MoveMouse(kStartBox.x + 2, kStartBox.y + 2);
  Frames(1);
  EXPECT_EQ(gameState.onStartScreen, 1u) << "hovered in this frame, clicked in the next";
  Frames(1);
  EXPECT_EQ(gameState.onStartScreen, 0u);
}

TEST_F(InputWiringTest, AClickStaysWhileHoveredAndTheNextPressActsAtOnce) {
  backend.SetFrameTime(0.125);
  Start();
  BeginPlay();
  Hover(kPauseBox);
  backend.PressButton();
  Frames(1);
  EXPECT_EQ(gameState.paused, 1u);
  backend.ReleaseButton();
  // Six frames are 0.75 s, more than the half second after which a held button would have toggled
  // once more.
  Frames(6);
  EXPECT_EQ(game->pauseButton.clicked, 1);
  EXPECT_EQ(gameState.paused, 1u) << "a released button does not repeat";

  // The click mark from before is still set, as the pointer never left, and must not swallow this
  // press.
  backend.PressButton();
  Frames(1);
  EXPECT_EQ(gameState.paused, 0u);
  backend.ReleaseButton();
  backend.MoveMouse(320, 300);
  Frames(1);
  EXPECT_EQ(game->pauseButton.clicked, 0) << "leaving the button forgets the click";
}

TEST_F(InputWiringTest, AltEnterOnTheStartScreenSwitchesTheDisplayAndDoesNotStart) {
  Start();
  backend.KeyDown(sc::LeftAlt);
  backend.KeyDown(sc::Enter);
  Frames(3);
  EXPECT_FALSE(game->windowed);
  EXPECT_EQ(gameState.onStartScreen, 1u);
  backend.KeyUp(sc::Enter);
  backend.KeyUp(sc::LeftAlt);
  // Lets the game see both keys up before Enter goes down again on its own.
  Frames(1);
  backend.KeyDown(sc::Enter);
  Frames(1);
  EXPECT_EQ(gameState.onStartScreen, 0u) << "Enter alone still starts";
}

// xdotool's alt+Return, like a quick hand, lets go of Alt before Enter, with frames between.
TEST_F(InputWiringTest, AQuickAltEnterThatLetsGoOfAltFirstDoesNotStart) {
  Start();
  backend.KeyDown(sc::LeftAlt);
  backend.KeyDown(sc::Enter);
  backend.KeyUp(sc::LeftAlt);
  Frames(3);
  EXPECT_FALSE(game->windowed);
  EXPECT_EQ(gameState.onStartScreen, 1u);
  backend.KeyUp(sc::Enter);
  Frames(1);
  backend.KeyDown(sc::Enter);
  Frames(1);
  EXPECT_EQ(gameState.onStartScreen, 0u) << "Enter alone still starts";
}

// Alt held since before the window had the focus: only the key event knows it.
TEST_F(InputWiringTest, AnEnterWhoseEventSaysAltIsHeldSwitchesTheDisplay) {
  Start();
  platform::Event enter;
  enter.kind = platform::EventKind::KeyDown;
  enter.window = game->windowHandle;
  enter.scanCode = sc::Enter;
  enter.alt = true;
  backend.PushEvent(enter);
  Frames(2);
  EXPECT_FALSE(game->windowed);
  EXPECT_EQ(gameState.onStartScreen, 1u);
}

TEST_F(InputWiringTest, EnterDuringPlayChangesNothing) {
  backend.SetFrameTime(0.125);
  Start();
  BeginPlay();
  const float intro = gameState.introTimer;
  backend.KeyDown(sc::Enter);
  Frames(4);
  EXPECT_EQ(game->input.startPressed, 1u);
  EXPECT_EQ(gameState.onStartScreen, 0u);
  EXPECT_EQ(gameState.level, 1);
  EXPECT_EQ(gameState.paused, 0u);
  EXPECT_EQ(gameState.levelIntro, 1u);
  // The four frames of 0.125 s all reached the intro's clock, so Enter neither paused it nor
  // started it again.
  EXPECT_EQ(gameState.introTimer, intro + 0.5f);
}

TEST_F(InputWiringTest, TheCreditsNeedCAndRTogetherInPlay) {
  Start();
  backend.KeyDown(sc::C);
  backend.KeyDown(sc::R);
  Frames(2);
  // The keys are held but the flag stays clear until play begins; there it follows both keys frame
  // by frame and drops as soon as one is let go.
  EXPECT_EQ(game->input.showCredits, 0u) << "not on the start screen";
  backend.KeyUp(sc::C);
  backend.KeyUp(sc::R);

  BeginPlay();
  backend.KeyDown(sc::C);
  Frames(1);
  EXPECT_EQ(game->input.showCredits, 0u);
  backend.KeyDown(sc::R);
  Frames(1);
  EXPECT_EQ(game->input.showCredits, 1u);
  backend.KeyUp(sc::C);
  Frames(1);
  EXPECT_EQ(game->input.showCredits, 0u);
}

TEST_F(InputWiringTest, ARabbitThatNeverSeesThePointerHopsToLaneZero) {
  backend.SetFrameTime(0.125);
  Start();
  MarkAudio();
  BeginPlay();
  // Five seconds: time for the hops from lane 4 to lane 0, yet after the four-second intro less
  // than the 1.3 s until a first gift. More frames could bring gifts, whose sounds would upset the
  // count below.
  Frames(40);
  EXPECT_EQ(game->world.rabbit.lane, 0);
  EXPECT_EQ(game->world.rabbit.standing, 1u);
  EXPECT_EQ(game->input.moveLeft, 0u) << "lane 0's centre is 32 pixels from the pointer at 0";
  EXPECT_EQ(Audio("PlaySample").size(), 4u) << "four hops from lane 4, each with its sound";
}

TEST_F(InputWiringTest, LeftAndRightHeldTogetherKeepTheRabbitThenOneAloneHopsThatWay) {
  backend.SetFrameTime(0.125);
  Start();
  backend.MoveMouse(4 * 64 + 32, 400);  // over the rabbit's lane, so the pointer pulls neither way
  BeginPlay();
  backend.KeyDown(sc::Left);
  backend.KeyDown(sc::Right);
  Frames(20);
  EXPECT_EQ(game->world.rabbit.lane, 4) << "both ways at once: it stays where it started";
  EXPECT_EQ(game->world.rabbit.standing, 1u);
  backend.KeyUp(sc::Right);
  Frames(10);
  EXPECT_LT(game->world.rabbit.lane, 4) << "Left alone";
  backend.KeyUp(sc::Left);
  Frames(10);
  const uint8_t stopped = game->world.rabbit.lane;
  backend.KeyDown(sc::Right);
  Frames(10);
  EXPECT_GT(game->world.rabbit.lane, stopped) << "Right alone";
}

TEST_F(InputWiringTest, LosingTheLastPadPausesPlayButNotTheStartScreen) {
  backend.PlugPad();
  backend.PlugPad();
  Start();
  Frames(2);
  // Both pads go while the start screen shows; they are plugged in again before play, so the pause
  // below comes from the later loss.
  backend.UnplugPad();
  backend.UnplugPad();
  Frames(2);
  EXPECT_EQ(gameState.paused, 0u) << "the start screen has nothing to pause";

  backend.PlugPad();
  backend.PlugPad();
  BeginPlay();
  backend.UnplugPad();
  Frames(2);
  EXPECT_EQ(gameState.paused, 0u) << "a pad is left";
  backend.UnplugPad();
  Frames(1);
  EXPECT_EQ(gameState.paused, 1u);
  backend.PlugPad();
  Frames(2);
  EXPECT_EQ(gameState.paused, 1u) << "plugging in again does not resume by itself";
}

}  // namespace
}  // namespace apptest
