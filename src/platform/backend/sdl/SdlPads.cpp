// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/backend/sdl/SdlPads.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/report/Report.h"
#include "platform/language/Language.h"

namespace platform::sdl {
namespace {

// One table serves both ways of reading a pad: ButtonOf looks up a single event in it, and Read
// polls its entries for what is held now. A button without a row here reaches the program by
// neither.
constexpr std::pair<SDL_GameControllerButton, PadButton> kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, PadButton::A},
    {SDL_CONTROLLER_BUTTON_B, PadButton::B},
    {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
    {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DpadRight},
};

// The raw axis runs from -32768 to 32767, so each side is divided by its own limit and both ends
// come to exactly -1 and 1; -16384 gives -0.5.
float StickX(SDL_GameController* pad) {
  const Sint16 raw = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
  return raw < 0 ? raw / 32768.0f : raw / 32767.0f;
}

}  // namespace

SdlPads::SdlPads() {
  // A is the south button on every pad, whatever its label says.
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Report(ReportKind::NoController, "", Printf(Tr("game controllers are not available: %s"), SDL_GetError()));
    return;
  }
  ready_ = true;  // pads already plugged in arrive as device events like later ones
}

SdlPads::~SdlPads() {
  // Pads go first, while the subsystem that owns them still runs. SDL counts its starts, so only a
  // successful one is matched by a quit.
  for (auto& [id, pad] : open_) SDL_GameControllerClose(pad);
  if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlPads::HandleDeviceEvent(const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
    if (!pad) {
      Report(ReportKind::NoController, "", Printf(Tr("cannot open a game controller: %s"), SDL_GetError()));
      return true;
    }
    // An added event carries a device index, a removed one the instance id; the map is keyed by
    // the latter so that removal finds its pad.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    // Opening an open pad again returns the same handle with its reference count raised; this
    // close drops only the extra reference.
    if (!open_.emplace(id, pad).second) SDL_GameControllerClose(pad);  // already open
    return true;
  }
  if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    auto found = open_.find(event.cdevice.which);
    if (found != open_.end()) {
      SDL_GameControllerClose(found->second);
      open_.erase(found);
    }
    return true;
  }
  return false;
}

std::optional<PadButton> SdlPads::ButtonOf(const SDL_Event& event) {
  if (event.type != SDL_CONTROLLERBUTTONDOWN && event.type != SDL_CONTROLLERBUTTONUP) return std::nullopt;
  for (const auto& [sdlButton, button] : kButtons) {
    if (event.cbutton.button == sdlButton) return button;
  }
  return std::nullopt;
}

PadState SdlPads::Read() const {
  PadState state;
  for (const auto& [id, pad] : open_) {
    ++state.connected;
    for (const auto& [sdlButton, button] : kButtons) {
      // The PadButton value is the bit's position: value 3 sets 8.
      if (SDL_GameControllerGetButton(pad, sdlButton)) state.buttons |= 1u << static_cast<unsigned>(button);
    }
    const float x = StickX(pad);
    if (std::fabs(x) > std::fabs(state.leftX)) state.leftX = x;
  }
  return state;
}

}  // namespace platform::sdl
