// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The input tests' fixture: a headless window with its keyboard, the four buttons placed by
// hand and a poll context wired to them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "gfx/GUIButton.h"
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
    // Buttons placed by hand: only their rectangles matter to a poll.
    Place(more, 400, 20);
    Place(start, 100, 20);
    Place(pause, 8, 440);
    Place(options, 140, 440);
    context.mouseButtonDown = &mouseButtonDown;
    context.moreButton = &more;
    context.startButton = &start;
    context.pauseButton = &pause;
    context.optionsButton = &options;
    context.openOptions = [this] { ++optionsOpened; };
  }
  ~InputTest() override {
    keyboard.reset();
    system.reset();
    platform::InstallBackend(nullptr);
  }

  static void Place(gfx::GUIButton& button, int32_t x, int32_t y) {
    button.destX = x;
    button.destY = y;
    button.width = 100;
    button.height = 32;
  }
  static void HoverOver(gfx::GUIButton& button) {
    button.UpdateHover(static_cast<uint16_t>(button.destX + 50), static_cast<uint16_t>(button.destY + 16));
  }

  void Open() { ASSERT_EQ(input::OpenInput(window, system, keyboard), platform::kOk); }
  void Poll() { input::PollInput(state, keyboard.get(), context); }
  void InPlay() { context.onStartScreen = false; }

  platform::HeadlessBackend backend;
  platform::WindowId window = 0;
  std::unique_ptr<platform::KeyboardInput> system;
  std::unique_ptr<platform::KeyboardDevice> keyboard;
  InputState state;
  input::PollContext context;
  uint32_t mouseButtonDown = 0;
  gfx::GUIButton more, start, pause, options;
  int optionsOpened = 0;
};

}  // namespace inputtest
