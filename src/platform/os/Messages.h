// Window messages, delivered synchronously to the handler registered for a window.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/backend/Backend.h"

namespace platform {

enum class Message : uint32_t {
  ActivateApp,   // wParam: 1 activating, 0 deactivating
  Size,          // wParam: one of the size kinds below
  Paint,
  MouseMove,     // lParam: x in the low 16 bits, y in the high 16 bits (client pixels)
  LButtonDown,   // lParam as MouseMove
  LButtonUp,
  KeyDown,       // wParam: set-1 scan code
  KeyUp,
  SysKeyDown,    // a key pressed while Alt is held
  Command,       // wParam: command identifier
  Close,
  InitDialog,
};

namespace sizekind { inline constexpr uintptr_t Restored = 0, Minimized = 1, Maximized = 2, MaxShow = 3, MaxHide = 4; }
namespace command {
inline constexpr uintptr_t Ok = 1, Cancel = 2;
inline constexpr uintptr_t Options = 40001, ToggleFullscreen = 40002, Exit = 40003;
}

using MessageResult = intptr_t;
using MessageHandler = std::function<MessageResult(WindowId, Message, uintptr_t wParam, intptr_t lParam)>;

inline intptr_t PackPoint(int32_t x, int32_t y) {
  return static_cast<intptr_t>((static_cast<uint32_t>(y) & 0xFFFF) << 16 | (static_cast<uint32_t>(x) & 0xFFFF));
}
inline int32_t PointX(intptr_t lParam) { return static_cast<int16_t>(lParam & 0xFFFF); }
inline int32_t PointY(intptr_t lParam) { return static_cast<int16_t>((lParam >> 16) & 0xFFFF); }

void SetMessageHandler(WindowId window, MessageHandler handler);
void RemoveMessageHandler(WindowId window);
// Delivers the message to the window's handler and returns its result (0 without a handler).
MessageResult SendWindowMessage(WindowId window, Message message, uintptr_t wParam, intptr_t lParam);

}  // namespace platform
