// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// SDL's scancodes (USB usage codes) to the PC set-1 scan codes the keyboard device reports.
#pragma once

#include <cstdint>

namespace platform::sdl {

// The set-1 code of an SDL scancode; 0 for keys without one.
uint8_t SetOneScanCode(int sdlScancode);
// The SDL scancode of a set-1 code; 0 (SDL_SCANCODE_UNKNOWN) for none.
int SdlScancodeOf(uint8_t setOneCode);

}  // namespace platform::sdl
