// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard as 256-byte snapshots indexed by PC set-1 scan codes, and the keys' names.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend/Backend.h"
#include "platform/status/Status.h"

namespace platform {

namespace scancode {
inline constexpr uint8_t Escape = 0x01, Num1 = 0x02, Num0 = 0x0B, Tab = 0x0F, Q = 0x10, W = 0x11, E = 0x12,
                         R = 0x13, T = 0x14, Y = 0x15, U = 0x16, I = 0x17, O = 0x18, P = 0x19, Enter = 0x1C,
                         LeftControl = 0x1D, A = 0x1E, S = 0x1F, D = 0x20, F = 0x21, G = 0x22, H = 0x23,
                         J = 0x24, K = 0x25, L = 0x26, LeftShift = 0x2A, Z = 0x2C, X = 0x2D, C = 0x2E,
                         V = 0x2F, B = 0x30, N = 0x31, M = 0x32, RightShift = 0x36, LeftAlt = 0x38,
                         Space = 0x39, Home = 0xC7, Up = 0xC8, PageUp = 0xC9, Left = 0xCB, Right = 0xCD,
                         End = 0xCF, Down = 0xD0, PageDown = 0xD1, RightAlt = 0xB8;
// The function keys; F11 and F12 do not follow F10.
inline constexpr uint8_t F1 = 0x3B, F10 = 0x44, F11 = 0x57, F12 = 0x58;
// The numeric keypad, whatever Num Lock says.
inline constexpr uint8_t Keypad7 = 0x47, Keypad8 = 0x48, Keypad9 = 0x49, KeypadMinus = 0x4A, Keypad4 = 0x4B,
                         Keypad5 = 0x4C, Keypad6 = 0x4D, KeypadPlus = 0x4E, Keypad1 = 0x4F, Keypad2 = 0x50,
                         Keypad3 = 0x51, Keypad0 = 0x52, KeypadPeriod = 0x53, KeypadMultiply = 0x37,
                         KeypadEnter = 0x9C, KeypadDivide = 0xB5;
}

// Keys by the names the player writes: the set-1 code of the key that types `name` on the
// player's layout (0 for none; case does not matter), and a key's name on that layout.
uint8_t ScanCodeOfKeyName(const std::string& name);
std::string KeyNameOf(uint8_t scanCode);

// One window's keyboard. It is read only while the window has the keyboard focus; once the
// focus has gone it must be acquired again, so that a key held when the focus went is never
// read as still held.
class Keyboard {
 public:
  // One byte per set-1 scan code, bit 7 set while the key is down.
  using Snapshot = uint8_t[256];

  // Fails without a window.
  static Result<std::unique_ptr<Keyboard>> ForWindow(WindowId window);

  // Fails while the window lacks the focus.
  Failure Acquire();
  // Fails, leaving `keys` as they were, before the keyboard is acquired and once the window has
  // lost the focus, which lets go of the keyboard.
  Failure Read(Snapshot& keys);
  bool Acquired() const { return acquired_; }

 private:
  explicit Keyboard(WindowId window) : window_(window) {}

  WindowId window_;
  bool acquired_ = false;
};

}  // namespace platform
