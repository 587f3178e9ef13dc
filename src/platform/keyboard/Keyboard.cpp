// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/keyboard/Keyboard.h"

#include <cstring>

namespace platform {

KeyboardDevice::KeyboardDevice(WindowId window) : window_(window) {}

Status KeyboardDevice::SetDataFormat256() {
  if (acquired_) return kFail;  // the format is fixed while acquired
  formatSet_ = true;
  return kOk;
}

Status KeyboardDevice::SetCooperativeLevel(WindowId window, bool foreground, bool exclusive, bool) {
  // The backend reads the keyboard only for a focused window of our own; that is exactly the
  // foreground, non-exclusive level. The Windows key has no meaning here.
  if (!foreground || exclusive || window == 0) return kFail;
  window_ = window;
  return kOk;
}

Status KeyboardDevice::Acquire() {
  if (!formatSet_) return kFail;
  uint8_t probe[256];
  if (!CurrentBackend().ReadKeyboard(window_, probe)) return kOtherAppHasPriority;
  acquired_ = true;
  return kOk;
}

Status KeyboardDevice::Unacquire() {
  acquired_ = false;
  return kOk;
}

Status KeyboardDevice::GetDeviceState(uint32_t size, uint8_t* keys) {
  if (size != 256 || keys == nullptr) return kFail;
  if (!acquired_) return kNotAcquired;
  uint8_t snapshot[256];
  if (!CurrentBackend().ReadKeyboard(window_, snapshot)) {
    acquired_ = false;
    return kInputLost;
  }
  std::memcpy(keys, snapshot, sizeof snapshot);
  return kOk;
}

Status KeyboardInput::Create(std::unique_ptr<KeyboardInput>& out) {
  out = std::make_unique<KeyboardInput>();
  return kOk;
}

Status KeyboardInput::CreateKeyboard(WindowId window, std::unique_ptr<KeyboardDevice>& out) {
  if (window == 0) return kFail;
  out = std::make_unique<KeyboardDevice>(window);
  return kOk;
}

uint8_t ScanCodeOfKeyName(const std::string& name) { return CurrentBackend().ScanCodeOfKeyName(name); }

std::string KeyNameOf(uint8_t scanCode) { return CurrentBackend().KeyNameOf(scanCode); }

}  // namespace platform
