// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Playing without a mouse: arrow and keypad keys (or the player's own) or a game controller
// steer, Start pauses, A starts, O or Back asks for the Options dialog, LB with RB shows the
// credits, F12 takes a screenshot, M mutes. The mouse's own flags stay as the mouse left them unless another device steers.
#include "input/Input.h"

namespace input {
namespace {

using platform::PadButton;

constexpr uint8_t kLeft = 1, kRight = 2;

const KeyBindings& Keys(const PollContext& context) {
  static const KeyBindings defaults = KeyBindings::Defaults();
  return context.keys ? *context.keys : defaults;
}

bool ActionDown(const InputState& state, const PollContext& context, Action action) {
  for (uint8_t code : Keys(context).Of(action))
    if (KeyDown(state, code)) return true;
  return false;
}

uint8_t KeyDirections(const InputState& state, const PollContext& context) {
  uint8_t directions = 0;
  if (ActionDownOrTapped(state, context, Action::Left)) directions |= kLeft;
  if (ActionDownOrTapped(state, context, Action::Right)) directions |= kRight;
  return directions;
}

uint8_t PadDirections(const platform::PadState& pads) {
  uint8_t directions = 0;
  if (pads.Held(PadButton::DpadLeft) || pads.leftX < -kStickDeadZone) directions |= kLeft;
  if (pads.Held(PadButton::DpadRight) || pads.leftX > kStickDeadZone) directions |= kRight;
  return directions;
}

bool NewlyPressed(const InputState& state, const platform::PadState& pads, PadButton button) {
  return pads.Held(button) && !state.seen.pads.Held(button);
}

// A device takes over the steering when it is used: the mouse when it moves, keys and pads
// when a direction is newly pushed. Holding a direction is not using the device anew.
void ChooseSteering(InputState& state, const PollContext& context, uint8_t keyDirections, uint8_t padDirections) {
  if (context.mouseX != state.seen.mouseX || context.mouseY != state.seen.mouseY) state.steering = SteeringDevice::Mouse;
  if ((keyDirections & ~state.seen.keyDirections) != 0) state.steering = SteeringDevice::Keys;
  if ((padDirections & ~state.seen.padDirections) != 0) state.steering = SteeringDevice::Pad;
}

void Steer(InputState& state, uint8_t keyDirections, uint8_t padDirections) {
  if (state.steering == SteeringDevice::Mouse) return;
  const uint8_t directions = state.steering == SteeringDevice::Keys ? keyDirections : padDirections;
  state.moveLeft = (directions & kLeft) != 0;
  state.moveRight = (directions & kRight) != 0;
}

void PollStartScreenPads(InputState& state, const platform::PadState& pads) {
  if (!pads.Held(PadButton::A)) return;
  state.startPressed = 1;
  state.steering = SteeringDevice::Pad;  // whoever starts with the pad plays with it
}

void PollPlayKeysAndPads(InputState& state, const PollContext& context, const platform::PadState& pads) {
  const uint8_t keyDirections = KeyDirections(state, context), padDirections = PadDirections(pads);
  ChooseSteering(state, context, keyDirections, padDirections);
  Steer(state, keyDirections, padDirections);
  if (pads.Held(PadButton::Start)) state.pausePressed = 1;
  if (pads.Held(PadButton::A)) state.startPressed = 1;
  if (pads.Held(PadButton::LeftShoulder) && pads.Held(PadButton::RightShoulder)) state.showCredits = 1;
}

void Remember(InputState& state, const PollContext& context, const platform::PadState& pads) {
  state.seen.mouseX = context.mouseX;
  state.seen.mouseY = context.mouseY;
  state.seen.keyDirections = KeyDirections(state, context);
  state.seen.padDirections = PadDirections(pads);
  state.seen.screenshotKey = ActionDown(state, context, Action::Screenshot);
  state.seen.pads = pads;
}

}  // namespace

bool KeyDownOrTapped(const InputState& state, const PollContext& context, uint8_t scanCode) {
  return KeyDown(state, scanCode) || context.keysPressedSincePoll[scanCode];
}

bool ActionDownOrTapped(const InputState& state, const PollContext& context, Action action) {
  for (uint8_t code : Keys(context).Of(action))
    if (KeyDownOrTapped(state, context, code)) return true;
  return false;
}

bool ActionPressed(const PollContext& context, Action action) {
  for (uint8_t code : Keys(context).Of(action))
    if (context.keysPressedSincePoll[code]) return true;
  return false;
}

void PollKeysAndPads(InputState& state, const PollContext& context) {
  const platform::PadState pads = context.padsRead ? context.pads : state.seen.pads;
  state.screenshotPressed = ActionPressed(context, Action::Screenshot) ||
                            (ActionDown(state, context, Action::Screenshot) && !state.seen.screenshotKey);
  state.mutePressed = ActionPressed(context, Action::Mute);
  state.helpPressed = context.keysPressedSincePoll[platform::scancode::F1];
  state.lastPadRemoved = pads.connected == 0 && state.seen.pads.connected > 0;
  state.optionsPressed =
      (!context.onStartScreen && NewlyPressed(state, pads, PadButton::Back)) || ActionPressed(context, Action::Options);
  if (context.onStartScreen)
    PollStartScreenPads(state, pads);
  else
    PollPlayKeysAndPads(state, context, pads);
  Remember(state, context, pads);
}

}  // namespace input
