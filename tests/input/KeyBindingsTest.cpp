// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player's keys from the settings file, and what a poll makes of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/InputFixture.h"
#include "input/KeyBindings.h"
#include "platform/report/Report.h"

namespace {

using namespace inputtest;
using input::Action;
using input::KeyBindings;
using Codes = std::vector<uint8_t>;

// The reports go to the capture the caller holds.
KeyBindings Read(const std::string& text, platform::ReportCapture&) {
  // The settings come from the text itself; the path shows up in the expected messages, as in
  // "/cfg/settings:2:".
  return input::ReadKeyBindings(platform::settings::SettingsFile(text), "/cfg/settings");
}

// Adds nothing to InputTest but a suite name of its own. The keyboard exists only after Open,
// which the tests that just read settings do not call.
class KeyBindingsTest : public InputTest {};

// Names ignore case and the spaces around them, a repeated name counts once, and a later line for
// the same action replaces an earlier one, so mute ends up as F10. One bad name rejects its whole
// line: "A, Nope" leaves Left and Keypad 4, without the A. A trailing comma counts as an empty
// name.
TEST_F(KeyBindingsTest, EachActionTakesItsLineOfNamesOrKeepsItsDefaults) {
  struct Case {
    const char* text;
    Action action;
    Codes keys;
    const char* said;  // empty: nothing
  } cases[] = {
      {"", Action::Left, {sc::Left, sc::Keypad4}, ""},
      {"", Action::Pause, {sc::P, sc::Space}, ""},
      {"", Action::Options, {sc::O}, ""},
      {"", Action::Mute, {sc::M}, ""},
      {"", Action::Screenshot, {sc::F12}, ""},
      {"keys.left = A", Action::Left, {sc::A}, ""},
      {"keys.left = a, keypad 4 ,Left", Action::Left, {sc::A, sc::Keypad4, sc::Left}, ""},
      {"keys.right = D, D", Action::Right, {sc::D}, ""},
      {"keys.pause = Pause", Action::Pause, {0xC5}, ""},
      {"keys.mute = F9\nkeys.mute = F10", Action::Mute, {0x44}, ""},
      {"keys.screenshot = PrintScreen", Action::Screenshot, {0xB7}, ""},
      {"keys.options = Tab", Action::Options, {sc::Tab}, ""},
      {"keys.left = A\nkeys.right = Lefft", Action::Right, {sc::Right, sc::Keypad6},
       "/cfg/settings:2: keys.right has \"Lefft\", which names no key, so it stays Right, Keypad 6"},
      {"keys.left = A, Nope", Action::Left, {sc::Left, sc::Keypad4},
       "/cfg/settings:1: keys.left has \"Nope\", which names no key, so it stays Left, Keypad 4"},
      {"keys.pause =", Action::Pause, {sc::P, sc::Space},
       "/cfg/settings:1: keys.pause has an empty key name so it stays P, Space"},
      {"keys.mute = M,", Action::Mute, {sc::M}, "/cfg/settings:1: keys.mute has an empty key name so it stays M"},
      {"keys.pause = Escape", Action::Pause, {sc::P, sc::Space},
       "/cfg/settings:1: keys.pause has \"Escape\", which quits the game, so it stays P, Space"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The capture must stand before Read runs, and a new one for each case keeps earlier messages
    // out of the count below.
    platform::ReportCapture reports;
    const KeyBindings bindings = Read(c.text, reports);
    // The lists are compared in order, so keys must stay in the order the player wrote them.
    EXPECT_EQ(bindings.Of(c.action), c.keys);
    if (*c.said == '\0') {
      EXPECT_EQ(reports.Text(), "");
    } else {
      // The assertion guards the index below: with no report there would be no first line to read.
      ASSERT_EQ(reports.Lines().size(), 1u) << reports.Text();
      EXPECT_EQ(reports.Lines()[0].text, c.said);
    }
  }
}

// Names come back in their standard spelling whatever the file used, so "keypad 4" reads "Keypad
// 4". Actions without a line show their defaults.
TEST_F(KeyBindingsTest, TheKeysInUseAreNamedAsThePlayerWritesThem) {
  platform::ReportCapture reports;
  const KeyBindings bindings = Read("keys.left = a, keypad 4\nkeys.pause = pause\n", reports);
  EXPECT_EQ(input::KeyNames(bindings, Action::Left), "A, Keypad 4");
  EXPECT_EQ(input::KeyNames(bindings, Action::Pause), "Pause");
  EXPECT_EQ(input::KeyNames(bindings, Action::Right), "Right, Keypad 6");
  EXPECT_EQ(input::KeyNames(bindings, Action::Screenshot), "F12");
}

// The chosen keys replace the defaults in play: the old keys do nothing any more.
TEST_F(KeyBindingsTest, APollAnswersToTheChosenKeysAlone) {
  platform::ReportCapture reports;
  const KeyBindings bindings =
      Read("keys.left = A\nkeys.right = D\nkeys.pause = Pause\nkeys.mute = F9\nkeys.screenshot = F2\n"
           "keys.options = F3\n",
           reports);
  Open();
  InPlay();
  // The context holds a pointer, so the bindings must live for as long as polls use them.
  context.keys = &bindings;
  context.rabbitLane = 5;
  // 352 is the centre of lane 5, 5 * 64 + 32, so the pointer pulls neither way and any move below
  // comes from a key.
  context.mouseX = 352;
  // The first six rows press the chosen keys, each raising one action; the other seven press
  // former defaults, which must raise none.
  struct Case {
    uint8_t key;
    uint32_t left, right, pause, mute, screenshot;
    int options;
  } cases[] = {
      {sc::A, 1, 0, 0, 0, 0, 0},     {sc::D, 0, 1, 0, 0, 0, 0},       {0xC5, 0, 0, 1, 0, 0, 0},
      {0x43, 0, 0, 0, 1, 0, 0},      {0x3C, 0, 0, 0, 0, 1, 0},        {0x3D, 0, 0, 0, 0, 0, 1},
      {sc::Left, 0, 0, 0, 0, 0, 0},  {sc::Keypad6, 0, 0, 0, 0, 0, 0}, {sc::P, 0, 0, 0, 0, 0, 0},
      {sc::Space, 0, 0, 0, 0, 0, 0}, {sc::M, 0, 0, 0, 0, 0, 0},       {sc::F12, 0, 0, 0, 0, 0, 0},
      {sc::O, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    optionsOpened = 0;
    backend.KeyDown(c.key);
    // A real press shows up twice, in the keyboard's snapshot and in the record of keys pressed
    // since the last poll, so the test sets both.
    context.keysPressedSincePoll.set(c.key);
    Poll();
    EXPECT_EQ(state.moveLeft, c.left);
    EXPECT_EQ(state.moveRight, c.right);
    EXPECT_EQ(state.pausePressed, c.pause);
    EXPECT_EQ(state.mutePressed, c.mute);
    EXPECT_EQ(state.screenshotPressed, c.screenshot);
    EXPECT_EQ(optionsOpened, c.options);
    backend.KeyUp(c.key);
    context.keysPressedSincePoll.reset();
    // This poll sees the key up, so the next case starts from a keyboard at rest.
    Poll();
    EXPECT_EQ(state.mutePressed, 0u) << "once per press";
  }
}

TEST_F(KeyBindingsTest, MuteAndOptionsAnswerOnBothScreensOncePerPress) {
  Open();
  for (bool startScreen : {true, false}) {
    SCOPED_TRACE(startScreen);
    context.onStartScreen = startScreen;
    optionsOpened = 0;
    for (uint8_t key : {sc::M, sc::O}) {
      backend.KeyDown(key);
      context.keysPressedSincePoll.set(key);
      Poll();
      // Clearing the record makes the next poll see a key that is held but not newly pressed.
      context.keysPressedSincePoll.reset();
      EXPECT_EQ(state.mutePressed, key == sc::M ? 1u : 0u);
      Poll();  // held
      EXPECT_EQ(state.mutePressed, 0u);
      backend.KeyUp(key);
    }
    // Out of four polls, only the one that saw O newly pressed asks for the dialog.
    EXPECT_EQ(optionsOpened, 1);
  }
}

}  // namespace
