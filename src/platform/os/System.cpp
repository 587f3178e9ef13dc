#include "platform/os/System.h"

#include <cstdlib>

namespace platform {

void ShowMessageBox(WindowId owner, const std::string& caption, const std::string& text) {
  CurrentBackend().ShowMessageBox(owner, caption, text);
}
void OpenUrl(const std::string& url) { CurrentBackend().OpenUrl(url); }
void ExitProcess(int code) {
  CurrentBackend().ExitProcess(code);
  std::abort();  // the backend ends the process; this only tells the compiler so
}
uint32_t TickCount() { return CurrentBackend().TickCount(); }
Date CurrentUtcDate() { return CurrentBackend().UtcDate(); }
DateTime CurrentLocalTime() { return CurrentBackend().LocalTime(); }

}  // namespace platform
