// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/System.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace platform {

// Forwards desktop services to the current backend. FileUrl is the exception: it asks the file
// system itself and encodes the path it gets back.
void ShowMessageBox(WindowId owner, const std::string& caption, const std::string& text) {
  CurrentBackend().ShowMessageBox(owner, caption, text);
}
void OpenUrl(const std::string& url) { CurrentBackend().OpenUrl(url); }

std::string FileUrl(const std::string& path) {
  std::error_code error;
  const std::filesystem::path file = std::filesystem::canonical(path, error);
  if (error || !std::filesystem::is_regular_file(file, error)) return "";
  std::string url = "file://";
  // Unsigned, so that a byte from 0x80 up prints as two hex digits: 0xC3 becomes %C3, a space %20.
  for (const unsigned char c : file.native()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      url += static_cast<char>(c);
    } else {
      // Room for '%', two digits and the closing null.
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      url += escaped;
    }
  }
  return url;
}
void ExitProcess(int code) {
  CurrentBackend().ExitProcess(code);
  std::abort();  // the backend ends the process; this only tells the compiler so
}
uint32_t TickCount() { return CurrentBackend().TickCount(); }
Date CurrentUtcDate() { return CurrentBackend().UtcDate(); }
DateTime CurrentLocalTime() { return CurrentBackend().LocalTime(); }

}  // namespace platform
