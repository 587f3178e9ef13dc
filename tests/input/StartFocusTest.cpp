// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The start screen from the keyboard alone: Tab and the arrows move the focus between Start and
// More, Space presses the focused button, a mouse move takes the focus away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/InputFixture.h"

namespace {

using namespace inputtest;
using input::StartFocus;

class StartFocusTest : public InputTest {
 protected:
  StartFocusTest() { Open(); }
  // A key tapped between two polls, as the game hands it on.
  void Tap(uint8_t key) {
    context.keysPressedSincePoll.set(key);
    Poll();
    context.keysPressedSincePoll.reset();
  }
};

TEST_F(StartFocusTest, TabAndTheArrowsMoveTheFocusAndSpacePressesIt) {
  struct Step {
    uint8_t key;
    StartFocus focus;
    uint32_t start, more;
  };
  const std::vector<Step> steps = {
      {sc::Space, StartFocus::None, 0, 0},   // nothing has the focus yet
      {sc::Tab, StartFocus::Start, 0, 0},    // the first key chooses Start
      {sc::Tab, StartFocus::More, 0, 0},     {sc::Tab, StartFocus::Start, 0, 0},
      {sc::Down, StartFocus::More, 0, 0},    {sc::Down, StartFocus::More, 0, 0},
      {sc::Space, StartFocus::More, 0, 1},   {sc::Up, StartFocus::Start, 0, 0},
      {sc::Right, StartFocus::More, 0, 0},   {sc::Left, StartFocus::Start, 0, 0},
      {sc::Space, StartFocus::Start, 1, 0},  {sc::P, StartFocus::Start, 0, 0},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    Tap(steps[i].key);
    EXPECT_EQ(state.startFocus, steps[i].focus);
    EXPECT_EQ(state.startPressed, steps[i].start);
    EXPECT_EQ(state.morePressed, steps[i].more);
  }
  Poll();
  EXPECT_EQ(state.morePressed, 0u) << "one press, one poll";
}

TEST_F(StartFocusTest, EnterStartsWhateverHasTheFocusAndTheMouseTakesItAway) {
  Tap(sc::Down);
  ASSERT_EQ(state.startFocus, StartFocus::Start);
  Tap(sc::Down);
  ASSERT_EQ(state.startFocus, StartFocus::More);
  Tap(sc::Enter);
  EXPECT_EQ(state.startPressed, 1u);
  EXPECT_EQ(state.morePressed, 0u);
  context.mouseX = 200;
  Poll();
  EXPECT_EQ(state.startFocus, StartFocus::None);
  Tap(sc::Space);
  EXPECT_EQ(state.morePressed, 0u);
  EXPECT_EQ(state.startPressed, 0u);
}

TEST_F(StartFocusTest, InPlayTheFocusKeysSteerAndPauseAsBefore) {
  InPlay();
  context.rabbitLane = 5;
  context.mouseX = 352;
  Tap(sc::Tab);
  EXPECT_EQ(state.startFocus, StartFocus::None);
  Tap(sc::Space);
  EXPECT_EQ(state.pausePressed, 1u);
  EXPECT_EQ(state.morePressed, 0u);
}

}  // namespace
