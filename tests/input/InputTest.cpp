// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the keyboard and one poll of the input: keys, the dead zone around the rabbit, clicks
// on the current screen's buttons, failed reads and a missing keyboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "input/InputFixture.h"

namespace {

using namespace inputtest;

TEST_F(InputTest, OpeningGivesAnAcquiredKeyboardOrStopsAtTheFirstFailure) {
  Open();
  ASSERT_NE(keyboard, nullptr);
  EXPECT_TRUE(keyboard->Acquired());

  // Without a window the device cannot be made; nothing after that step is tried.
  system.reset();
  keyboard.reset();
  EXPECT_LT(input::OpenInput(0, system, keyboard), 0);
  EXPECT_NE(system, nullptr);
  EXPECT_EQ(keyboard, nullptr);
}

TEST_F(InputTest, OpeningWithoutTheFocusSucceedsAndThePollsAcquireLater) {
  backend.LoseFocus();
  Open();
  ASSERT_NE(keyboard, nullptr);
  EXPECT_FALSE(keyboard->Acquired()) << "the acquire's failure is not an error of opening";
  InPlay();
  Poll();
  EXPECT_FALSE(keyboard->Acquired());

  backend.GainFocus();
  backend.KeyDown(sc::P);
  Poll();  // this read fails, and acquires again
  EXPECT_TRUE(keyboard->Acquired());
  EXPECT_EQ(state.pausePressed, 0u);
  Poll();
  EXPECT_EQ(state.pausePressed, 1u);
}

TEST_F(InputTest, TheDeadZoneAroundTheRabbitIsThirtyTwoPixels) {
  struct Case {
    uint8_t lane;
    int32_t hopOffset;
    int32_t mouseX;
    Flags expected;
  };
  const Flags none{0, 0, 0, 0, 0}, left{1, 0, 0, 0, 0}, right{0, 1, 0, 0, 0};
  const Case cases[] = {
      {4, 0, 320, none},  {4, 0, 321, right}, {4, 0, 256, none}, {4, 0, 255, left},   {4, 0, 288, none},
      {0, 0, 0, none},    {0, 0, 65, right},  {9, 0, 639, none}, {9, 0, 575, left},   {0, 32, 97, right},
      {0, 32, 96, none},  {1, -32, 32, none}, {1, -32, 31, left}, {2, -40, 88, none}, {2, -40, 87, left},
      // The centre is a 16-bit value: half a hop left of lane 0 wraps far to the right.
      {0, -64, 0, left},
  };
  Open();
  InPlay();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "lane " << int{c.lane} << " hop " << c.hopOffset << " mouse " << c.mouseX);
    context.rabbitLane = c.lane;
    context.rabbitHopOffset = c.hopOffset;
    context.mouseX = c.mouseX;
    state.moveLeft = state.moveRight = 1;  // a poll sets both anew
    Poll();
    EXPECT_EQ(FlagsOf(state), c.expected);
  }
}

TEST_F(InputTest, KeysSetTheirFlagsOnEachScreen) {
  struct Case {
    bool onStartScreen;
    std::vector<uint8_t> keys;
    Flags expected;  // from a state whose flags were all 1 before the poll
  };
  const Case cases[] = {
      {false, {}, {0, 0, 0, 0, 0}},
      {false, {sc::Enter}, {0, 0, 0, 1, 0}},
      {false, {sc::P}, {0, 0, 1, 0, 0}},
      {false, {sc::C}, {0, 0, 0, 0, 0}},
      {false, {sc::R}, {0, 0, 0, 0, 0}},
      {false, {sc::C, sc::R}, {0, 0, 0, 0, 1}},
      {false, {sc::C, sc::R, sc::P, sc::Enter}, {0, 0, 1, 1, 1}},
      {false, {sc::LeftAlt, sc::Enter}, {0, 0, 0, 0, 0}},
      // The start screen reads Enter only and leaves every other flag as it was.
      {true, {}, {1, 1, 1, 0, 1}},
      {true, {sc::Enter}, {1, 1, 1, 1, 1}},
      // Alt+Enter switches the display and does not start the game.
      {true, {sc::LeftAlt, sc::Enter}, {1, 1, 1, 0, 1}},
      {true, {sc::RightAlt, sc::Enter}, {1, 1, 1, 0, 1}},
  };
  Open();
  context.mouseX = 288;  // over the rabbit's centre in lane 4
  context.rabbitLane = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.onStartScreen ? "start screen" : "play") << ", " << c.keys.size()
                                      << " keys");
    for (uint8_t key : c.keys) backend.KeyDown(key);
    // An Enter pressed while Alt is held came with Alt, as its key event says.
    context.enterCameAlone = std::find(c.keys.begin(), c.keys.end(), sc::LeftAlt) == c.keys.end() &&
                             std::find(c.keys.begin(), c.keys.end(), sc::RightAlt) == c.keys.end();
    context.onStartScreen = c.onStartScreen;
    state.moveLeft = state.moveRight = state.pausePressed = state.startPressed = state.showCredits = 1;
    Poll();
    EXPECT_EQ(FlagsOf(state), c.expected);
    for (uint8_t key : c.keys) {
      EXPECT_EQ(state.keys[key], 0x80);
      backend.KeyUp(key);
    }
  }
}

TEST_F(InputTest, TheHeldButtonClicksHoveredButtonsOfTheCurrentScreen) {
  Open();
  // Start screen: More and Start take clicks; only Start sets a flag.
  HoverOver(more);
  mouseButtonDown = 1;
  Poll();
  EXPECT_EQ(more.clicked, 1);
  EXPECT_EQ(start.clicked, 0);
  EXPECT_EQ(state.startPressed, 0u);
  HoverOver(start);
  Poll();
  EXPECT_EQ(start.clicked, 1);
  EXPECT_EQ(state.startPressed, 1u);
  EXPECT_EQ(pause.clicked + options.clicked, 0) << "play's buttons are not clicked on the start screen";

  // Play: Pause acts like P for as long as the button is held over it.
  InPlay();
  HoverOver(pause);
  HoverOver(options);
  mouseButtonDown = 0;
  Poll();
  EXPECT_EQ(pause.clicked + options.clicked, 0) << "no click without the mouse button";
  EXPECT_EQ(state.pausePressed, 0u);
  mouseButtonDown = 1;
  for (int frame = 0; frame < 3; ++frame) {
    Poll();
    EXPECT_EQ(state.pausePressed, 1u);
  }
  EXPECT_EQ(optionsOpened, 0) << "a Pause click ends the poll";
  EXPECT_EQ(mouseButtonDown, 1u);

  // Options opens the dialog once: the button is let go first.
  pause.UpdateHover(0, 0);
  Poll();
  EXPECT_EQ(state.pausePressed, 0u);
  EXPECT_EQ(optionsOpened, 1);
  EXPECT_EQ(mouseButtonDown, 0u);
  Poll();
  EXPECT_EQ(optionsOpened, 1);
}

// A press and release that both came between two polls count as a press held at the poll.
TEST_F(InputTest, APressAlreadyReleasedSinceTheLastPollClicksOnce) {
  Open();
  HoverOver(start);
  context.buttonPressedSincePoll = true;
  Poll();
  EXPECT_EQ(start.clicked, 1);
  EXPECT_EQ(state.startPressed, 1u);

  InPlay();
  HoverOver(options);
  Poll();
  EXPECT_EQ(optionsOpened, 1);
  context.buttonPressedSincePoll = false;
  Poll();
  EXPECT_EQ(optionsOpened, 1) << "without a press or a held button there is no click";
}

TEST_F(InputTest, AFailedReadKeepsTheKeyFlagsStillSteersAndAcquiresAgain) {
  Open();
  InPlay();
  context.rabbitLane = 4;
  context.mouseX = 400;
  backend.KeyDown(sc::P);
  backend.KeyDown(sc::C);
  backend.KeyDown(sc::R);
  Poll();
  const Flags before = FlagsOf(state);
  EXPECT_EQ(before, (Flags{0, 1, 1, 0, 1}));

  backend.LoseFocus();
  context.mouseX = 0;
  HoverOver(pause);
  mouseButtonDown = 1;
  Poll();
  EXPECT_EQ(FlagsOf(state), (Flags{1, 0, 1, 0, 1})) << "the rabbit turns to the pointer; the keys' flags stay";
  EXPECT_EQ(pause.clicked, 0) << "a failed read stops the poll before the clicks";
  uint8_t zero[256] = {};
  EXPECT_EQ(std::memcmp(state.keys, zero, sizeof zero), 0) << "the snapshot is cleared";
  EXPECT_FALSE(keyboard->Acquired()) << "acquiring without the focus fails; the next poll tries again";

  backend.GainFocus();
  Poll();
  EXPECT_EQ(FlagsOf(state), (Flags{1, 0, 1, 0, 1}));
  EXPECT_TRUE(keyboard->Acquired());
  mouseButtonDown = 0;
  Poll();
  EXPECT_EQ(FlagsOf(state), (Flags{1, 0, 0, 0, 0})) << "the focus loss let go of every key";
}

TEST_F(InputTest, WithoutAKeyboardAPollReadsNothingButStillSteers) {
  system.reset();
  keyboard.reset();
  ASSERT_LT(input::OpenInput(0, system, keyboard), 0);
  InPlay();
  state.keys[sc::P] = 0x80;
  state.moveLeft = state.showCredits = 1;
  context.mouseX = 639;
  HoverOver(options);
  mouseButtonDown = 1;
  Poll();
  EXPECT_EQ(FlagsOf(state), (Flags{0, 1, 0, 0, 1}));
  EXPECT_EQ(state.keys[sc::P], 0x80);
  EXPECT_EQ(options.clicked, 0);
  EXPECT_EQ(optionsOpened, 0);
  EXPECT_EQ(mouseButtonDown, 1u);
}

}  // namespace
