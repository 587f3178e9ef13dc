#include "platform/os/Messages.h"

#include <map>

namespace platform {
namespace {
std::map<WindowId, MessageHandler>& Handlers() {
  static std::map<WindowId, MessageHandler> handlers;
  return handlers;
}
}  // namespace

void SetMessageHandler(WindowId window, MessageHandler handler) { Handlers()[window] = std::move(handler); }
void RemoveMessageHandler(WindowId window) { Handlers().erase(window); }

MessageResult SendWindowMessage(WindowId window, Message message, uintptr_t wParam, intptr_t lParam) {
  auto found = Handlers().find(window);
  if (found == Handlers().end()) return 0;
  MessageHandler handler = found->second;  // a copy: the handler may unregister itself
  return handler(window, message, wParam, lParam);
}

}  // namespace platform
