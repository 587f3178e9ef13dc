// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The input tests' fixture: a headless window with its keyboard and a poll context.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <utility>

#include "input/Input.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/keyboard/Keyboard.h"

namespace inputtest {

namespace sc = platform::scancode;
using input::InputState;

// The five action flags, for comparing polls at a glance.
struct Flags {
  uint32_t moveLeft, moveRight, pausePressed, startPressed, showCredits;
  bool operator==(const Flags&) const = default;
};
inline Flags FlagsOf(const InputState& s) { return {s.moveLeft, s.moveRight, s.pausePressed, s.startPressed, s.showCredits}; }
inline void PrintTo(const Flags& f, std::ostream* os) {
  *os << "{left " << f.moveLeft << ", right " << f.moveRight << ", pause " << f.pausePressed << ", start "
      << f.startPressed << ", credits " << f.showCredits << "}";
}

class InputTest : public ::testing::Test {
 protected:
  InputTest() {
    platform::InstallBackend(&backend);
    window = backend.CreateWindow("Velmora", 640, 480, 0);
  }
  ~InputTest() override {
    keyboard.reset();
    platform::InstallBackend(nullptr);
  }

  void Open() {
    auto opened = input::OpenInput(window);
    ASSERT_TRUE(opened) << opened.Why().reason;
    keyboard = std::move(*opened);
  }
  // Counts the polls that ask for the Options dialog, as the game opens it once for each.
  void Poll() {
    input::PollInput(state, keyboard.get(), context);
    optionsOpened += static_cast<int>(state.optionsPressed);
  }
  void InPlay() { context.onStartScreen = false; }

  platform::HeadlessBackend backend;
  platform::WindowId window = 0;
  std::unique_ptr<platform::Keyboard> keyboard;
  InputState state;
  input::PollContext context;
  int optionsOpened = 0;
};

}  // namespace inputtest
