// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One frame's keyboard snapshot and the action flags derived from it, the mouse, the steering
// keys and the game controllers.
#pragma once

#include <cstdint>

#include "platform/backend/Backend.h"

namespace input {

// The device that steers the rabbit: the one used last.
enum class SteeringDevice : uint8_t { Mouse, Keys, Pad };

// The start screen's button that Tab and the arrows have chosen; none until they are used, and
// none again once the mouse moves.
enum class StartFocus : uint8_t { None, Start, More };

struct InputState {
  uint8_t keys[256] = {};
  uint32_t moveLeft = 0;
  uint32_t moveRight = 0;
  uint32_t pausePressed = 0;
  uint32_t startPressed = 0;
  uint32_t showCredits = 0;

  SteeringDevice steering = SteeringDevice::Mouse;
  uint32_t screenshotPressed = 0;  // F12 went down since the last poll
  uint32_t mutePressed = 0;        // M went down since the last poll
  uint32_t helpPressed = 0;        // F1 went down since the last poll
  StartFocus startFocus = StartFocus::None;
  uint32_t morePressed = 0;        // Space pressed "More" while it had the focus
  uint32_t lastPadRemoved = 0;     // the last game controller went away since the last poll
  uint32_t optionsPressed = 0;     // the Options key, or in play the pad's Back, went down since the last poll
  // The left button counts as down in this poll (held, or pressed and let go since the last
  // one), for the current screen's buttons under the pointer; 0 when the keyboard was not read.
  uint32_t mousePressed = 0;

  // What the last poll saw, to tell a new press or a move from something held.
  struct Seen {
    int32_t mouseX = 0, mouseY = 0;
    uint8_t keyDirections = 0, padDirections = 0;
    bool screenshotKey = false;
    platform::PadState pads;
  } seen;
};

}  // namespace input
