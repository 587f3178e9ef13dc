#include "platform/os/System.h"

namespace platform {

void ShowMessageBox(WindowId owner, const std::string& caption, const std::string& text) {
  CurrentBackend().ShowMessageBox(owner, caption, text);
}
void OpenUrl(const std::string& url) { CurrentBackend().OpenUrl(url); }
void ExitProcess(int code) { CurrentBackend().ExitProcess(code); }
uint32_t TickCount() { return CurrentBackend().TickCount(); }
Date CurrentUtcDate() { return CurrentBackend().UtcDate(); }

}  // namespace platform
