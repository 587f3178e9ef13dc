// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the keyboard and one poll of the input: keys, the dead zone around the rabbit, the left
// button, failed reads and a missing keyboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "input/InputFixture.h"

namespace {

using namespace inputtest;

TEST_F(InputTest, OpeningGivesAnAcquiredKeyboardAndFailsWithoutAWindow) {
  Open();
  ASSERT_NE(keyboard, nullptr);
  EXPECT_TRUE(keyboard->Acquired());

  const auto none = input::OpenInput(0);
  EXPECT_FALSE(none);
  EXPECT_FALSE(none.Why().reason.empty());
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

// The button is only reported: which button on the screen it presses is the game's to say.
TEST_F(InputTest, TheLeftButtonCountsWhenHeldOrPressedSinceTheLastPollOnEitherScreen) {
  struct Case {
    bool held, pressedSincePoll;
    uint32_t expected;
  } cases[] = {{false, false, 0}, {true, false, 1}, {false, true, 1}, {true, true, 1}};
  Open();
  for (bool startScreen : {true, false}) {
    context.onStartScreen = startScreen;
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << (startScreen ? "start screen" : "play") << ", held " << c.held
                                        << ", pressed since the last poll " << c.pressedSincePoll);
      context.mouseButtonDown = c.held;
      context.buttonPressedSincePoll = c.pressedSincePoll;
      state.mousePressed = 1 - c.expected;
      state.startPressed = state.pausePressed = 0;
      Poll();
      EXPECT_EQ(state.mousePressed, c.expected);
      EXPECT_EQ(state.startPressed + state.pausePressed, 0u) << "a press alone starts and pauses nothing";
      EXPECT_EQ(optionsOpened, 0);
    }
  }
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
  context.mouseButtonDown = true;
  context.keysPressedSincePoll.set(sc::O);
  Poll();
  EXPECT_EQ(FlagsOf(state), (Flags{1, 0, 1, 0, 1})) << "the rabbit turns to the pointer; the keys' flags stay";
  EXPECT_EQ(state.mousePressed, 0u) << "a failed read stops the poll before the buttons on the screen";
  EXPECT_EQ(optionsOpened, 0);
  context.keysPressedSincePoll.reset();
  uint8_t zero[256] = {};
  EXPECT_EQ(std::memcmp(state.keys, zero, sizeof zero), 0) << "the snapshot is cleared";
  EXPECT_FALSE(keyboard->Acquired()) << "acquiring without the focus fails; the next poll tries again";

  backend.GainFocus();
  Poll();
  EXPECT_EQ(FlagsOf(state), (Flags{1, 0, 1, 0, 1}));
  EXPECT_TRUE(keyboard->Acquired());
  context.mouseButtonDown = false;
  Poll();
  EXPECT_EQ(FlagsOf(state), (Flags{1, 0, 0, 0, 0})) << "the focus loss let go of every key";
}

TEST_F(InputTest, WithoutAKeyboardAPollReadsNothingButStillSteers) {
  InPlay();
  state.keys[sc::P] = 0x80;
  state.moveLeft = state.showCredits = 1;
  context.mouseX = 639;
  context.mouseButtonDown = true;
  context.keysPressedSincePoll.set(sc::O);
  Poll();
  EXPECT_EQ(FlagsOf(state), (Flags{0, 1, 0, 0, 1}));
  EXPECT_EQ(state.keys[sc::P], 0x80);
  EXPECT_EQ(state.mousePressed, 0u);
  EXPECT_EQ(optionsOpened, 0);
}

}  // namespace
