// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes, the browser, ending the process, the date and time.
#include <SDL.h>
#include <spawn.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SdlSignals.h"
#include "platform/report/Report.h"
#include "platform/language/Language.h"

extern char** environ;

namespace platform {

void SdlBackend::ShowMessageBox(WindowId owner, const std::string& caption, const std::string& text) {
  Window* entry = owner != 0 ? Find(owner) : nullptr;
  SDL_Window* parent = entry ? entry->window : nullptr;
  const int shown = sdl::ShowBoxThatEndsWithTheGame(
      [&] { return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), parent); });
  if (shown == 0) return;
  // No desktop to show it on, or the box ended unread: the terminal gets the text as one line.
  std::string line;
  for (const char c : text) {
    if (c != '\n') line += c;
    else if (!line.empty() && line.back() != ' ') line += ' ';
  }
  Report(ReportKind::UnshownMessageBox, caption, line);
}

void SdlBackend::OpenUrl(const std::string& url) {
  // The desktop's own choice of browser, started without a shell so that the address is
  // never interpreted.
  std::string program = "xdg-open";
  std::string argument = url;
  std::vector<char*> argv{program.data(), argument.data(), nullptr};
  // The browser gets the standard three descriptors and nothing else of ours (the font files,
  // the audio device), whether or not each was opened close-on-exec.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) Report(ReportKind::NoUrlOpener, url, Printf(Tr("cannot start xdg-open for %s: %s"), url.c_str(), std::strerror(error)));
}

void SdlBackend::ExitProcess(int code) {
  std::fflush(nullptr);
  std::_Exit(code);
}

Date SdlBackend::UtcDate() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  if (!gmtime_r(&now, &parts)) return {};
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}

DateTime SdlBackend::LocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  if (!localtime_r(&now, &parts)) return {};
  return {{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday}, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

}  // namespace platform
