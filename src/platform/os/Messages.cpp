// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/Messages.h"

#include <map>
#include <utility>
#include <vector>

#include "platform/context/Context.h"

namespace platform {
namespace {

struct Routing {
  std::map<WindowId, MessageHandler> handlers;
  bool quitPosted = false;
};

Routing& TheRouting() { return Context::Current().Get<Routing>(); }
std::map<WindowId, MessageHandler>& Handlers() { return TheRouting().handlers; }

}  // namespace

void PostQuitRequest() { TheRouting().quitPosted = true; }

// Reads and clears in one step, so several posts before a take count as a single request.
bool TakeQuitRequest() { return std::exchange(TheRouting().quitPosted, false); }

void SetMessageHandler(WindowId window, MessageHandler handler) { Handlers()[window] = std::move(handler); }
void RemoveMessageHandler(WindowId window) { Handlers().erase(window); }

MessageResult SendWindowMessage(WindowId window, const Message& message) {
  auto found = Handlers().find(window);
  if (found == Handlers().end()) return 0;
  MessageHandler handler = found->second;  // a copy: the handler may unregister itself
  return handler(message);
}

namespace {

// Sends the message to every window that has a handler.
void BroadcastWindowMessage(const Message& message) {
  // Handlers may come and go while the message travels; take the list first and skip the
  // windows that have gone in the meantime.
  std::vector<WindowId> windows;
  for (const auto& entry : Handlers()) windows.push_back(entry.first);
  for (WindowId window : windows) SendWindowMessage(window, message);
}

}  // namespace

void DeliverEvent(const Event& event, bool altHeld) {
  const WindowId w = event.window;
  switch (event.kind) {
    case EventKind::MouseMove:
      SendWindowMessage(w, {.kind = MessageKind::MouseMove, .x = event.x, .y = event.y});
      break;
    case EventKind::ButtonDown:
      SendWindowMessage(w, {.kind = MessageKind::LeftButtonDown, .x = event.x, .y = event.y});
      break;
    case EventKind::ButtonUp:
      SendWindowMessage(w, {.kind = MessageKind::LeftButtonUp, .x = event.x, .y = event.y});
      break;
    case EventKind::KeyDown:
      SendWindowMessage(w, {.kind = altHeld ? MessageKind::AltKeyDown : MessageKind::KeyDown,
                            .scanCode = event.scanCode,
                            .repeat = event.repeat});
      break;
    case EventKind::KeyUp:
      SendWindowMessage(w, {.kind = MessageKind::KeyUp, .scanCode = event.scanCode});
      break;
    case EventKind::FocusGained:
    case EventKind::FocusLost:
      BroadcastWindowMessage({.kind = event.kind == EventKind::FocusGained ? MessageKind::ForegroundGained
                                                                          : MessageKind::ForegroundLost});
      break;
    case EventKind::Minimized:
      SendWindowMessage(w, {.kind = MessageKind::Minimized});
      break;
    case EventKind::Restored:
      SendWindowMessage(w, {.kind = MessageKind::Restored});
      break;
    case EventKind::CloseRequested:
    case EventKind::QuitRequested:
      SendWindowMessage(w, {.kind = MessageKind::CloseRequested});
      break;
    case EventKind::Exposed:
      SendWindowMessage(w, {.kind = MessageKind::Paint});
      break;
    case EventKind::PadButtonDown:
    case EventKind::PadButtonUp:
      break;  // play reads the pads' state each frame; only a dialog takes the presses themselves
  }
}

}  // namespace platform
