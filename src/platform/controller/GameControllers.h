// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game controllers as one device: every pad plugged in, read together each frame. Like the
// keyboard it serves the window in front only, and a read while the window lacks the focus
// fails. Pads may be plugged in and out at any time; a read always tells how many there are.
#pragma once

#include "platform/backend/Backend.h"

namespace platform {

class GameControllers {
 public:
  explicit GameControllers(WindowId window) : window_(window) {}
  // Fills `pads`; false (and `pads` untouched) while the window does not have the focus.
  bool Read(PadState& pads) const { return CurrentBackend().ReadPads(window_, pads); }

 private:
  WindowId window_;
};

}  // namespace platform
