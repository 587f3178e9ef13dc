// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game controllers, through SDL's game controller API: its mapping database gives every
// known pad the same standard layout. Pads are opened as SDL reports them plugged in and
// closed as they go, so hot-plugging works both ways while the program runs.
#pragma once

#include <SDL.h>

#include <map>
#include <optional>

#include "platform/backend/Backend.h"

namespace platform::sdl {

class SdlPads {
 public:
  SdlPads();
  ~SdlPads();
  SdlPads(const SdlPads&) = delete;
  SdlPads& operator=(const SdlPads&) = delete;

  // Opens or closes a pad on SDL's device events; true when the event was one of those.
  bool HandleDeviceEvent(const SDL_Event& event);
  // The pad button of a controller button event, if it is one the program knows.
  static std::optional<PadButton> ButtonOf(const SDL_Event& event);
  PadState Read() const;

 private:
  bool ready_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> open_;
};

}  // namespace platform::sdl
