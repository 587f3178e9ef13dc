// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/Input.h"

#include <cstring>

namespace input {
namespace {

// Alt+Enter switches the display; it must not start the game as well. What Alt was doing is
// the Enter's own key event's to say, not the snapshot's: a quick Alt+Enter lets go of Alt first.
uint32_t EnterAlone(const InputState& state, const PollContext& context) {
  const bool held = KeyDown(state, platform::scancode::Enter) && context.enterCameAlone;
  return held || context.keysPressedSincePoll[platform::scancode::Enter] ? 1 : 0;
}

uint32_t MousePressed(const PollContext& context) {
  return context.mouseButtonDown || context.buttonPressedSincePoll ? 1 : 0;
}

// Tab and the arrows move the focus between Start and More (Start stands above More); Space
// presses the focused button. The first of them chooses Start.
void MoveStartFocus(InputState& state, const PollContext& context) {
  namespace sc = platform::scancode;
  const auto& pressed = context.keysPressedSincePoll;
  if (context.mouseX != state.seen.mouseX || context.mouseY != state.seen.mouseY) state.startFocus = StartFocus::None;
  const bool toStart = pressed[sc::Up] || pressed[sc::Left], toMore = pressed[sc::Down] || pressed[sc::Right];
  if (pressed[sc::Tab] || toStart || toMore) {
    if (state.startFocus == StartFocus::None || toStart)
      state.startFocus = StartFocus::Start;
    else if (toMore || state.startFocus == StartFocus::Start)
      state.startFocus = StartFocus::More;
    else
      state.startFocus = StartFocus::Start;
  }
  state.morePressed = 0;
  if (!pressed[sc::Space]) return;
  if (state.startFocus == StartFocus::Start) state.startPressed = 1;
  if (state.startFocus == StartFocus::More) state.morePressed = 1;
}

void PollStartScreen(InputState& state, const PollContext& context) {
  state.startPressed = EnterAlone(state, context);
  MoveStartFocus(state, context);
  state.mousePressed = MousePressed(context);
}

// The rabbit follows the pointer, whatever became of the keyboard.
void Steer(InputState& state, const PollContext& context) {
  state.moveLeft = 0;
  state.moveRight = 0;
  // Lanes are 64 wide and 32 reaches the middle: lane 3 with hop offset 10 gives 234. A pointer at
  // 266 is still in the dead zone; 267 moves right.
  auto centre = static_cast<uint16_t>(context.rabbitLane * 64 + context.rabbitHopOffset + 32);
  int32_t d = context.mouseX - centre;
  if (d > kDeadZone) state.moveRight = 1;
  if (d < -kDeadZone) state.moveLeft = 1;
}

void PollPlay(InputState& state, const PollContext& context) {
  Steer(state, context);
  state.pausePressed = ActionDownOrTapped(state, context, Action::Pause);
  state.startPressed = EnterAlone(state, context);
  state.showCredits = KeyDown(state, platform::scancode::C) && KeyDown(state, platform::scancode::R);
  state.mousePressed = MousePressed(context);
}

}  // namespace

platform::Result<std::unique_ptr<platform::Keyboard>> OpenInput(platform::WindowId window) {
  auto keyboard = platform::Keyboard::ForWindow(window);
  if (keyboard) (*keyboard)->Acquire();
  return keyboard;
}

void PollInput(InputState& state, platform::Keyboard* keyboard, const PollContext& context) {
  if (keyboard) std::memset(state.keys, 0, sizeof state.keys);
  const bool read = keyboard && !keyboard->Read(state.keys);
  if (!read) {
    if (keyboard) keyboard->Acquire();
    state.mousePressed = 0;
    state.optionsPressed = 0;
    // Keys or a pad that steer keep their last flags, as the keys' own flags do.
    if (!context.onStartScreen && state.steering == SteeringDevice::Mouse) Steer(state, context);
    return;
  }
  if (context.onStartScreen)
    PollStartScreen(state, context);
  else
    PollPlay(state, context);
  PollKeysAndPads(state, context);
}

}  // namespace input
