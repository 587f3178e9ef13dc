// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Turning the keyboard snapshot, the pointer, the left button and the game controllers into one
// frame's InputState.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>

#include "input/InputState.h"
#include "input/KeyBindings.h"
#include "platform/keyboard/Keyboard.h"

namespace input {

// The keyboard for `window`, acquired if the window has the focus now (else the first poll
// that finds it back acquires it). Fails without a window.
platform::Result<std::unique_ptr<platform::Keyboard>> OpenInput(platform::WindowId window);

// What one poll looks at besides the keyboard.
struct PollContext {
  bool onStartScreen = true;
  uint8_t rabbitLane = 0;
  int32_t rabbitHopOffset = 0;
  int32_t mouseX = 0;
  int32_t mouseY = 0;
  bool mouseButtonDown = false;
  // A press and release that both came since the last poll (a quick click, a touchpad's tap)
  // counts as held for this poll.
  bool buttonPressedSincePoll = false;
  std::bitset<256> keysPressedSincePoll;  // by scan code, for keys tapped between two polls
  bool padsRead = false;              // false: the pads could not be read, the last reading holds
  platform::PadState pads;
  const KeyBindings* keys = nullptr;  // the player's keys; null for the defaults
  // The Enter held now went down without Alt, by its own key event. An Enter that came with Alt
  // switched the display, and Alt let go before this poll must not turn it into a start.
  bool enterCameAlone = true;
};

inline constexpr uint8_t kKeyDown = 0x80;
inline bool KeyDown(const InputState& state, uint8_t scanCode) { return (state.keys[scanCode] & kKeyDown) != 0; }
inline constexpr int32_t kDeadZone = 32;
inline constexpr float kStickDeadZone = 0.35f;  // of the left stick's full travel

// Reads the keyboard and sets the flags of `state`. A failed read (or a missing keyboard) keeps
// the last flags of the keys, presses no button on the screen and acquires the keyboard again;
// in play the rabbit still follows the pointer.
void PollInput(InputState& state, platform::Keyboard* keyboard, const PollContext& context);

// A key down in this poll's snapshot, or tapped (pressed and let go) since the last poll, so a
// quick tap is not lost between two frames.
bool KeyDownOrTapped(const InputState& state, const PollContext& context, uint8_t scanCode);

// One of an action's keys is down in this poll's snapshot or was tapped since the last poll.
bool ActionDownOrTapped(const InputState& state, const PollContext& context, Action action);
// One of an action's keys went down since the last poll (its repeats do not count).
bool ActionPressed(const PollContext& context, Action action);

// The devices beside the mouse, after the mouse's part of a poll: the steering keys, Space,
// F12 and the pads. Also chooses the device that steers.
void PollKeysAndPads(InputState& state, const PollContext& context);

}  // namespace input
