// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Playing without the mouse: steering keys and pads, the device used last steers, the pad's
// buttons, F12 and the last pad going away.
#include <gtest/gtest.h>

#include "input/InputFixture.h"

namespace {

using namespace inputtest;
using platform::PadButton;
using input::SteeringDevice;
using Moves = std::pair<uint32_t, uint32_t>;  // moveLeft, moveRight

// Feeds polls with key events from the headless backend and a hand-filled pad reading, then checks
// which device steers and what the buttons do. The state carries over from poll to poll, so
// presses, holds and handovers appear only across a sequence of polls, and a device keeps the
// steering until another one is used. The fixture opens the keyboard, starts in play and puts the
// pointer on the rabbit's centre, so nothing moves until a test acts.
class KeysAndPadsTest : public InputTest {
 protected:
  KeysAndPadsTest() {
    Open();
    InPlay();
    context.rabbitLane = 5;  // centre 352
    context.mouseX = 352;
    context.padsRead = true;
  }

  // Zero stands for no pad at all.
  void Plug(uint32_t pads = 1) { context.pads.connected = pads; }
  // A button's enum value is its bit position in the mask, so several buttons can be held
  // together.
  void Hold(PadButton button) { context.pads.buttons |= 1u << static_cast<unsigned>(button); }
  void Let(PadButton button) { context.pads.buttons &= ~(1u << static_cast<unsigned>(button)); }
  // Takes two polls, one that sees the key down and one that sees it up. Afterwards no move is
  // left, but the keys still hold the steering.
  void Tap(uint8_t key) {
    backend.KeyDown(key);
    Poll();
    backend.KeyUp(key);
    Poll();
  }
  Moves Moving() const { return {state.moveLeft, state.moveRight}; }
};

TEST_F(KeysAndPadsTest, ArrowsAndKeypadSteerWhileHeld) {
  struct Case {
    uint8_t key;
    Moves moves;
  };
  for (const Case& c : {Case{sc::Left, {1, 0}}, Case{sc::Keypad4, {1, 0}}, Case{sc::Right, {0, 1}},
                        Case{sc::Keypad6, {0, 1}}}) {
    SCOPED_TRACE(static_cast<int>(c.key));
    backend.KeyDown(c.key);
    Poll();
    EXPECT_EQ(Moving(), c.moves);
    EXPECT_EQ(state.steering, SteeringDevice::Keys);
    Poll();
    EXPECT_EQ(Moving(), c.moves) << "held";
    backend.KeyUp(c.key);
    Poll();
    EXPECT_EQ(Moving(), Moves(0, 0)) << "let go: the rabbit stands";
  }
  backend.KeyDown(sc::Left);
  backend.KeyDown(sc::Right);
  Poll();
  EXPECT_EQ(Moving(), Moves(1, 1)) << "both ways at once: the frame moves neither way";
}

TEST_F(KeysAndPadsTest, ThePointerPullsAgainOnlyOnceTheMouseMoves) {
  context.mouseX = 0;  // far left of the rabbit
  Poll();
  // The mouse steers at first, and a pointer at 0 is far outside the dead zone of 32 pixels around
  // 352.
  EXPECT_EQ(Moving(), Moves(1, 0));
  Tap(sc::Right);
  EXPECT_EQ(state.steering, SteeringDevice::Keys);
  EXPECT_EQ(Moving(), Moves(0, 0)) << "the still pointer does not pull back";
  context.mouseY = 5;  // any move counts, also straight down
  Poll();
  EXPECT_EQ(state.steering, SteeringDevice::Mouse);
  EXPECT_EQ(Moving(), Moves(1, 0));

  // A key held while the mouse moves hands over to the mouse, and stays handed over.
  backend.KeyDown(sc::Right);
  // Here the key takes the steering. The next poll finds the same key still held and the pointer
  // moved, and only the movement is new, so the mouse wins.
  Poll();
  context.mouseX = 352;
  Poll();
  EXPECT_EQ(state.steering, SteeringDevice::Mouse);
  // The pointer now rests on the rabbit's centre, and the held Right key adds nothing while the
  // mouse steers.
  EXPECT_EQ(Moving(), Moves(0, 0));
}

TEST_F(KeysAndPadsTest, TheDPadAndTheStickBeyondItsDeadZoneSteer) {
  Plug();
  struct Case {
    float stickX;
    Moves moves;
  };
  // The limit itself is still inside the dead zone: 0.35 gives no move either way, 0.36 does.
  for (const Case& c : {Case{-1.0f, {1, 0}}, Case{-0.36f, {1, 0}}, Case{-0.35f, {0, 0}}, Case{0.2f, {0, 0}},
                        Case{0.35f, {0, 0}}, Case{0.36f, {0, 1}}, Case{1.0f, {0, 1}}}) {
    SCOPED_TRACE(c.stickX);
    // Centring the stick for one poll makes each case a new push, independent of the one before
    // it.
    context.pads.leftX = 0.0f;
    Poll();
    context.pads.leftX = c.stickX;
    Poll();
    EXPECT_EQ(Moving(), c.moves);
  }
  context.pads.leftX = 0.0f;
  Hold(PadButton::DpadLeft);
  Poll();
  EXPECT_EQ(state.steering, SteeringDevice::Pad);
  EXPECT_EQ(Moving(), Moves(1, 0));
  // The held D-pad is no new press, so it cannot take the steering back once the tap is over.
  Tap(sc::Left);
  EXPECT_EQ(Moving(), Moves(0, 0)) << "the keys steer now, though the D-pad is still held";
}

// With the mouse steering, a failed read still turns the rabbit to the pointer. With the keys
// steering, the last known moves stay instead.
TEST_F(KeysAndPadsTest, AFailedReadKeepsTheFlagsOfTheKeysThatSteer) {
  backend.KeyDown(sc::Right);
  Poll();
  backend.LoseFocus();
  context.mouseX = 0;  // the pointer does not take over while the keys cannot be read
  Poll();
  EXPECT_EQ(Moving(), Moves(0, 1));
  EXPECT_EQ(state.steering, SteeringDevice::Keys);
}

TEST_F(KeysAndPadsTest, PadButtonsAndSpaceInPlay) {
  Plug();
  backend.KeyDown(sc::Space);
  Poll();
  EXPECT_EQ(state.pausePressed, 1u) << "Space pauses as P does";
  backend.KeyUp(sc::Space);
  Hold(PadButton::Start);
  Poll();
  EXPECT_EQ(state.pausePressed, 1u);
  Let(PadButton::Start);
  Hold(PadButton::LeftShoulder);
  Poll();
  EXPECT_EQ(state.showCredits, 0u) << "one shoulder is not enough";
  Hold(PadButton::RightShoulder);
  Poll();
  EXPECT_EQ(state.showCredits, 1u);
  // Start was let go before the shoulders were pressed, so the pause flag has dropped again.
  EXPECT_EQ(state.pausePressed, 0u);

  Hold(PadButton::Back);
  Poll();
  // This second poll sees Back still held, which must not count as another press.
  Poll();
  EXPECT_EQ(optionsOpened, 1) << "Back opens the dialog once per press";
  Let(PadButton::Back);
  // A poll has to see the button up in between. Without it the next Hold would look like the same
  // press and the count would stay at 1.
  Poll();
  Hold(PadButton::Back);
  Poll();
  EXPECT_EQ(optionsOpened, 2);
}

TEST_F(KeysAndPadsTest, OnTheStartScreenOnlyEnterAndTheAButtonDoAnything) {
  context.onStartScreen = true;
  Plug();
  for (uint8_t key : {sc::Left, sc::Right, sc::Keypad4, sc::Space}) backend.KeyDown(key);
  Hold(PadButton::Start);
  Hold(PadButton::Back);
  Hold(PadButton::DpadRight);
  Poll();
  // The flags were zero from the start, and the start screen leaves the play flags untouched.
  EXPECT_EQ(FlagsOf(state), (Flags{0, 0, 0, 0, 0}));
  EXPECT_EQ(state.steering, SteeringDevice::Mouse);
  // Back opens nothing here, although the Options key does answer on this screen.
  EXPECT_EQ(optionsOpened, 0);
  // The other buttons stay held, so A alone accounts for the start and for the change of steering.
  Hold(PadButton::A);
  Poll();
  EXPECT_EQ(state.startPressed, 1u);
  EXPECT_EQ(state.steering, SteeringDevice::Pad) << "a game started with the pad is steered by it";
}

TEST_F(KeysAndPadsTest, F12IsTakenOncePerPressOnEitherScreen) {
  for (bool startScreen : {true, false}) {
    context.onStartScreen = startScreen;
    backend.KeyDown(sc::F12);
    Poll();
    EXPECT_EQ(state.screenshotPressed, 1u);
    Poll();
    EXPECT_EQ(state.screenshotPressed, 0u) << "held";
    backend.KeyUp(sc::F12);
    // The release has to be polled before the second screen's round, so that its key down counts
    // as a new press.
    Poll();
    EXPECT_EQ(state.screenshotPressed, 0u);
  }
}

TEST_F(KeysAndPadsTest, AKeyTappedBetweenTwoPollsCountsOnce) {
  // No KeyDown is sent, so the snapshot shows both keys up. The record of presses since the last
  // poll is the only trace of the tap.
  context.keysPressedSincePoll.set(sc::F12);
  context.keysPressedSincePoll.set(sc::Keypad6);
  Poll();
  EXPECT_EQ(state.screenshotPressed, 1u);
  EXPECT_EQ(state.steering, SteeringDevice::Keys);
  EXPECT_EQ(Moving(), Moves(0, 1)) << "a tap starts a hop";
  // The test empties the record by hand, so the next poll finds neither a press nor a held key.
  context.keysPressedSincePoll.reset();
  Poll();
  EXPECT_EQ(state.screenshotPressed, 0u);
  EXPECT_EQ(Moving(), Moves(0, 0));
}

TEST_F(KeysAndPadsTest, PauseAndStartKeysTappedBetweenTwoPollsCountOnce) {
  struct Case {
    uint8_t key;
    bool startScreen;
    uint32_t pause, start;
  };
  // Enter sets the start flag in play as well as on the start screen, while P and Space set only
  // the pause flag.
  for (const Case& c : {Case{sc::P, false, 1, 0}, Case{sc::Space, false, 1, 0}, Case{sc::Enter, true, 0, 1},
                        Case{sc::Enter, false, 0, 1}}) {
    SCOPED_TRACE(static_cast<int>(c.key));
    context.onStartScreen = c.startScreen;
    context.keysPressedSincePoll.set(c.key);
    Poll();
    EXPECT_EQ(state.pausePressed, c.pause);
    EXPECT_EQ(state.startPressed, c.start);
    context.keysPressedSincePoll.reset();
    Poll();
    EXPECT_EQ(state.pausePressed, 0u) << "one tap, one poll";
    EXPECT_EQ(state.startPressed, 0u);
  }
}

// A quick Alt+Enter lets go of Alt before Enter: the snapshot then shows Enter alone, but the
// Enter came with Alt and switched the display.
TEST_F(KeysAndPadsTest, AnEnterThatCameWithAltStartsNothingOnceAltIsUp) {
  for (bool startScreen : {true, false}) {
    SCOPED_TRACE(startScreen);
    context.onStartScreen = startScreen;
    backend.KeyDown(sc::Enter);
    context.enterCameAlone = false;
    Poll();
    EXPECT_EQ(state.startPressed, 0u);
    // Enter stays down throughout, so this flag alone decides whether the poll reports a start.
    context.enterCameAlone = true;
    Poll();
    EXPECT_EQ(state.startPressed, 1u) << "an Enter of its own starts";
    backend.KeyUp(sc::Enter);
  }
}

TEST_F(KeysAndPadsTest, OnlyTheLastPadGoingAwayIsNoted) {
  Plug(2);
  Poll();
  // One pad is still connected, so this change must not be noted.
  Plug(1);
  Poll();
  EXPECT_EQ(state.lastPadRemoved, 0u);
  Plug(0);
  Poll();
  EXPECT_EQ(state.lastPadRemoved, 1u);
  // The previous poll already recorded that no pad is left, so there is no change to note this
  // time.
  Poll();
  EXPECT_EQ(state.lastPadRemoved, 0u) << "noted once";

  // A reading that failed is no news: the last one holds.
  Plug(1);
  Poll();
  context.padsRead = false;
  // An emptied reading would look just like the last pad going away. With padsRead false it must
  // be ignored, and the remembered reading still shows one pad.
  context.pads = {};
  Poll();
  EXPECT_EQ(state.lastPadRemoved, 0u);
  EXPECT_EQ(state.seen.pads.connected, 1u);
}

}  // namespace
