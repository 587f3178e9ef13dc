// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Desktop services the game uses, routed to the installed backend.
#pragma once

#include <cstdint>
#include <string>

#include "platform/backend/Backend.h"

namespace platform {

void ShowMessageBox(WindowId owner, const std::string& caption, const std::string& text);
void OpenUrl(const std::string& url);
// The file:// address of the file at `path` (relative to the working folder), through any
// symbolic links, with every byte but letters, digits, "-._~" and "/" percent-encoded; empty
// when there is no such file.
std::string FileUrl(const std::string& path);
[[noreturn]] void ExitProcess(int code);
uint32_t TickCount();
Date CurrentUtcDate();
DateTime CurrentLocalTime();
// Where the player keeps pictures: $XDG_PICTURES_DIR, else the desktop's user-dirs.dirs entry,
// else ~/Pictures when it exists, else the working folder (".").
std::string PicturesFolder();

}  // namespace platform
