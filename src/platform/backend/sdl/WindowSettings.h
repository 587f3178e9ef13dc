// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's own settings, kept between starts in a small file of ours beside nothing of the
// game's: $XDG_CONFIG_HOME/velmora/settings (~/.config/velmora/settings without it).
//
//   window = 1280x960          the windowed size the player left the window at
//   whole-factors-only = yes   scale by whole factors only, never fractionally
//   dialog = in-frame          dialogs drawn inside the game's window (or "window": their own);
//                              without the line the desktop decides
//   dialog-look = classic      dialogs in the plain desktop look instead of the program's own
//   language = de              the language of the texts, over the desktop's (read at the start)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/backend/Backend.h"

namespace platform::sdl {

struct WindowSettings {
  int32_t width = 0, height = 0;  // 0: not chosen yet
  bool wholeFactorsOnly = false;
  std::optional<DialogWay> dialogWay;  // unset: the desktop decides
  bool classicDialogLook = false;
  bool operator==(const WindowSettings&) const = default;
};

// Reads the text of a settings file. Unknown keys are left alone; a line that cannot be read is
// named in `complaints` (one line each) and keeps its default.
WindowSettings ParseSettings(std::string_view text, std::string& complaints);
std::string FormatSettings(const WindowSettings& settings);

// "in-frame" or "window", as the settings line and VELMORA_DIALOG name the ways; unset otherwise.
std::optional<DialogWay> DialogWayNamed(std::string_view name);

// A missing file gives the defaults silently; a damaged one says what is wrong on stderr.
WindowSettings LoadSettings(const std::string& path);
// The language the file names, quietly: it is wanted before anything else starts, and
// LoadSettings tells what is wrong with the file later. Empty unless a language code.
std::string LanguageSetting(const std::string& path);
// Creates the folder when needed; a failure is said on stderr and changes nothing else.
void SaveSettings(const std::string& path, const WindowSettings& settings);

// The window size of a first start on a screen of width by height: the largest whole factor of
// the frame that takes no more than about two thirds of its height. On a desktop scaled up by
// `desktopScale` (a 192-dpi screen: 2) it is never smaller than the scale times the size that
// rule gives the screen as the desktop shows it (a 3840x2160 screen at 2 shows as 1920x1080),
// where the screen has room.
void FirstWindowSize(int32_t screenWidth, int32_t screenHeight, int32_t frameWidth, int32_t frameHeight,
                     double desktopScale, int32_t& width, int32_t& height);

}  // namespace platform::sdl
