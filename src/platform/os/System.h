// Desktop services the game uses, routed to the installed backend.
#pragma once

#include <cstdint>
#include <string>

#include "platform/backend/Backend.h"

namespace platform {

void ShowMessageBox(WindowId owner, const std::string& caption, const std::string& text);
void OpenUrl(const std::string& url);
[[noreturn]] void ExitProcess(int code);
uint32_t TickCount();
Date CurrentUtcDate();
DateTime CurrentLocalTime();
// Where the player keeps pictures: $XDG_PICTURES_DIR, else the desktop's user-dirs.dirs entry,
// else ~/Pictures when it exists, else the working folder (".").
std::string PicturesFolder();

}  // namespace platform
