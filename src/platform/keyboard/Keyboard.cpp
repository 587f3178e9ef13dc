// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/keyboard/Keyboard.h"

#include <cstring>

namespace platform {

// Reads one window's keys through the current backend. ForWindow makes the object, Acquire must
// succeed before Read does, and a Read the backend refuses drops back to unacquired.
Result<std::unique_ptr<Keyboard>> Keyboard::ForWindow(WindowId window) {
  if (window == 0) return Failure{0, "there is no window to read the keyboard for"};
  return std::unique_ptr<Keyboard>(new Keyboard(window));
}

Failure Keyboard::Acquire() {
  // The contents are thrown away; only whether the backend could fill it counts.
  Snapshot probe;
  if (!CurrentBackend().ReadKeyboard(window_, probe)) return Failure{0, "the window does not have the keyboard focus"};
  acquired_ = true;
  return {};
}

Failure Keyboard::Read(Snapshot& keys) {
  if (!acquired_) return Failure{0, "the keyboard is not acquired"};
  // A local copy, so that a failed read cannot leave `keys` half written.
  Snapshot snapshot;
  if (!CurrentBackend().ReadKeyboard(window_, snapshot)) {
    acquired_ = false;
    return Failure{0, "the window lost the keyboard focus"};
  }
  std::memcpy(keys, snapshot, sizeof snapshot);
  return {};
}

uint8_t ScanCodeOfKeyName(const std::string& name) { return CurrentBackend().ScanCodeOfKeyName(name); }

std::string KeyNameOf(uint8_t scanCode) { return CurrentBackend().KeyNameOf(scanCode); }

}  // namespace platform
