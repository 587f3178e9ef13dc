// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard over the headless backend: a snapshot of held keys, a read that fails once the
// window loses the focus, and acquiring again afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/keyboard/Keyboard.h"

namespace {

namespace sc = platform::scancode;

// A Failure tests true when something went wrong, so success is its negation.
bool Ok(const platform::Failure& failure) { return !failure; }

class KeyboardTest : public ::testing::Test {
 protected:
  // The backend is installed before the keyboard is asked for. The check is an EXPECT because
  // gtest's ASSERT macros return from the function, which a constructor does not allow.
  KeyboardTest() {
    platform::InstallBackend(&backend);
    window = backend.CreateWindow("Game", 640, 480, 0);
    auto made = platform::Keyboard::ForWindow(window);
    EXPECT_TRUE(made);
    if (made) keyboard = std::move(*made);
  }
  // Runs before the members are destroyed, so the installed pointer is cleared while the backend
  // it refers to still exists.
  ~KeyboardTest() override { platform::InstallBackend(nullptr); }

  platform::HeadlessBackend backend;
  platform::WindowId window = 0;
  // Declared after the backend and therefore destroyed before it.
  std::unique_ptr<platform::Keyboard> keyboard;
  uint8_t keys[256] = {};
};

TEST_F(KeyboardTest, SnapshotHasBit7ForHeldKeys) {
  ASSERT_TRUE(Ok(keyboard->Acquire()));
  backend.KeyDown(sc::C);
  backend.KeyDown(sc::R);
  // Pressed and released before the read: the snapshot shows the state at the time of reading, so
  // Enter must come out as 0.
  backend.KeyDown(sc::Enter);
  backend.KeyUp(sc::Enter);
  ASSERT_TRUE(Ok(keyboard->Read(keys)));
  // Goes through all 256 codes with exact values, so a stray key or an extra bit beside 0x80 fails
  // too.
  for (int code = 0; code < 256; ++code) {
    const bool held = code == sc::C || code == sc::R;
    EXPECT_EQ(keys[code], held ? 0x80 : 0x00) << "scan code " << code;
  }
}

TEST_F(KeyboardTest, OnlyAWindowHasAKeyboardAndOnlyAnAcquiredOneIsRead) {
  EXPECT_FALSE(platform::Keyboard::ForWindow(0));
  EXPECT_FALSE(Ok(keyboard->Read(keys))) << "not acquired yet";
  ASSERT_TRUE(Ok(keyboard->Acquire()));
  EXPECT_TRUE(Ok(keyboard->Read(keys)));
}

TEST_F(KeyboardTest, FocusLossUnacquiresUntilAcquiredAgain) {
  ASSERT_TRUE(Ok(keyboard->Acquire()));
  // No KeyUp follows for this key, so the zero expected at the end can only come from the loss of
  // focus.
  backend.KeyDown(sc::P);
  backend.LoseFocus();
  // A marker that is neither 0x00 nor 0x80, the two values a successful read is expected to store,
  // so an overwritten buffer would show.
  keys[0] = 0x55;
  EXPECT_FALSE(Ok(keyboard->Read(keys)));
  EXPECT_EQ(keys[0], 0x55) << "a failed read leaves the buffer alone";
  EXPECT_FALSE(keyboard->Acquired());
  EXPECT_FALSE(Ok(keyboard->Acquire())) << "no acquiring without the focus";

  backend.GainFocus();
  EXPECT_FALSE(Ok(keyboard->Read(keys))) << "focus alone is not enough";
  ASSERT_TRUE(Ok(keyboard->Acquire()));
  ASSERT_TRUE(Ok(keyboard->Read(keys)));
  EXPECT_EQ(keys[sc::P], 0) << "keys held when the focus went are released";
}

TEST_F(KeyboardTest, ADialogOverTheWindowTakesTheKeyboard) {
  ASSERT_TRUE(Ok(keyboard->Acquire()));
  // The new window has the game's window as its parent, and creating it is enough to make the next
  // read fail. Destroying it lets Acquire succeed again without a call to GainFocus.
  const platform::WindowId dialog = backend.CreateWindow("Options", 200, 200, window);
  EXPECT_FALSE(Ok(keyboard->Read(keys)));
  backend.DestroyWindow(dialog);
  EXPECT_TRUE(Ok(keyboard->Acquire()));
  EXPECT_TRUE(Ok(keyboard->Read(keys)));
}

}  // namespace
