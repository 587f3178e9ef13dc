// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard device over the headless backend: a snapshot of held keys, a read that fails
// once the window loses the focus, and acquiring again afterwards.
#include <gtest/gtest.h>

#include <memory>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/keyboard/Keyboard.h"

namespace {

using platform::kOk;
namespace sc = platform::scancode;

class KeyboardTest : public ::testing::Test {
 protected:
  KeyboardTest() {
    platform::InstallBackend(&backend);
    window = backend.CreateWindow("Game", 640, 480, 0);
    EXPECT_EQ(platform::KeyboardInput::Create(input), kOk);
    EXPECT_EQ(input->CreateKeyboard(window, keyboard), kOk);
    EXPECT_EQ(keyboard->SetDataFormat256(), kOk);
    EXPECT_EQ(keyboard->SetCooperativeLevel(window, true, false, true), kOk);
  }
  ~KeyboardTest() override { platform::InstallBackend(nullptr); }

  platform::HeadlessBackend backend;
  platform::WindowId window = 0;
  std::unique_ptr<platform::KeyboardInput> input;
  std::unique_ptr<platform::KeyboardDevice> keyboard;
  uint8_t keys[256] = {};
};

TEST_F(KeyboardTest, SnapshotHasBit7ForHeldKeys) {
  ASSERT_EQ(keyboard->Acquire(), kOk);
  backend.KeyDown(sc::C);
  backend.KeyDown(sc::R);
  backend.KeyDown(sc::Enter);
  backend.KeyUp(sc::Enter);
  ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), kOk);
  for (int code = 0; code < 256; ++code) {
    const bool held = code == sc::C || code == sc::R;
    EXPECT_EQ(keys[code], held ? 0x80 : 0x00) << "scan code " << code;
  }
}

TEST_F(KeyboardTest, ReadBeforeAcquireOrWithWrongSizeFails) {
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), platform::kNotAcquired);
  ASSERT_EQ(keyboard->Acquire(), kOk);
  EXPECT_LT(keyboard->GetDeviceState(128, keys), 0);
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), kOk);
}

TEST_F(KeyboardTest, FocusLossUnacquiresUntilAcquiredAgain) {
  ASSERT_EQ(keyboard->Acquire(), kOk);
  backend.KeyDown(sc::P);
  backend.LoseFocus();
  keys[0] = 0x55;
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), platform::kInputLost);
  EXPECT_EQ(keys[0], 0x55) << "a failed read leaves the buffer alone";
  EXPECT_FALSE(keyboard->Acquired());
  EXPECT_LT(keyboard->Acquire(), 0) << "no acquiring without the focus";

  backend.GainFocus();
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), platform::kNotAcquired) << "focus alone is not enough";
  ASSERT_EQ(keyboard->Acquire(), kOk);
  ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), kOk);
  EXPECT_EQ(keys[sc::P], 0) << "keys held when the focus went are released";
}

TEST_F(KeyboardTest, ADialogOverTheWindowTakesTheKeyboard) {
  ASSERT_EQ(keyboard->Acquire(), kOk);
  const platform::WindowId dialog = backend.CreateWindow("Options", 200, 200, window);
  EXPECT_LT(keyboard->GetDeviceState(sizeof keys, keys), 0);
  backend.DestroyWindow(dialog);
  EXPECT_EQ(keyboard->Acquire(), kOk);
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), kOk);
}

TEST_F(KeyboardTest, OnlyForegroundNonExclusiveIsOffered) {
  EXPECT_LT(keyboard->SetCooperativeLevel(window, false, false, false), 0);
  EXPECT_LT(keyboard->SetCooperativeLevel(window, true, true, false), 0);
  std::unique_ptr<platform::KeyboardDevice> noWindow;
  EXPECT_LT(input->CreateKeyboard(0, noWindow), 0);
  std::unique_ptr<platform::KeyboardDevice> unformatted;
  ASSERT_EQ(input->CreateKeyboard(window, unformatted), kOk);
  EXPECT_LT(unformatted->Acquire(), 0) << "the data format comes first";
}

}  // namespace
