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

bool TakeQuitRequest() { return std::exchange(TheRouting().quitPosted, false); }

void SetMessageHandler(WindowId window, MessageHandler handler) { Handlers()[window] = std::move(handler); }
void RemoveMessageHandler(WindowId window) { Handlers().erase(window); }

MessageResult SendWindowMessage(WindowId window, Message message, uintptr_t wParam, intptr_t lParam) {
  auto found = Handlers().find(window);
  if (found == Handlers().end()) return 0;
  MessageHandler handler = found->second;  // a copy: the handler may unregister itself
  return handler(window, message, wParam, lParam);
}

void BroadcastWindowMessage(Message message, uintptr_t wParam, intptr_t lParam) {
  // Handlers may come and go while the message travels; take the list first and skip the
  // windows that have gone in the meantime.
  std::vector<WindowId> windows;
  for (const auto& entry : Handlers()) windows.push_back(entry.first);
  for (WindowId window : windows) SendWindowMessage(window, message, wParam, lParam);
}

void DeliverEvent(const Event& event, bool altHeld) {
  const WindowId w = event.window;
  switch (event.kind) {
    case EventKind::MouseMove:
      SendWindowMessage(w, Message::MouseMove, 0, PackPoint(event.x, event.y));
      break;
    case EventKind::ButtonDown:
      SendWindowMessage(w, Message::LButtonDown, 0, PackPoint(event.x, event.y));
      break;
    case EventKind::ButtonUp:
      SendWindowMessage(w, Message::LButtonUp, 0, PackPoint(event.x, event.y));
      break;
    case EventKind::KeyDown:
      SendWindowMessage(w, altHeld ? Message::SysKeyDown : Message::KeyDown, event.scanCode, event.repeat ? 1 : 0);
      break;
    case EventKind::KeyUp:
      SendWindowMessage(w, Message::KeyUp, event.scanCode, 0);
      break;
    case EventKind::FocusGained:
      BroadcastWindowMessage(Message::ActivateApp, 1, 0);
      break;
    case EventKind::FocusLost:
      BroadcastWindowMessage(Message::ActivateApp, 0, 0);
      break;
    case EventKind::Minimized:
      SendWindowMessage(w, Message::Size, sizekind::Minimized, 0);
      break;
    case EventKind::Restored:
      SendWindowMessage(w, Message::Size, sizekind::Restored, 0);
      break;
    case EventKind::CloseRequested:
    case EventKind::QuitRequested:
      SendWindowMessage(w, Message::Close, 0, 0);
      break;
    case EventKind::Exposed:
      SendWindowMessage(w, Message::Paint, 0, 0);
      break;
    case EventKind::PadButtonDown:
    case EventKind::PadButtonUp:
      break;  // play reads the pads' state each frame; only a dialog takes the presses themselves
  }
}

}  // namespace platform
