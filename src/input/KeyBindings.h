// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The keys the player may choose, one list per action, read from the settings file:
//
//   keys.left = Left, Keypad 4      key names as the desktop gives them, several a line
//
// Enter, Esc, Alt+Enter, Alt+X, C with R and Ctrl+Plus/Minus/0 are not among them: they stay.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/settings/Settings.h"

namespace input {

enum class Action : uint8_t { Left, Right, Pause, Options, Mute, Screenshot };
inline constexpr size_t kActionCount = 6;
inline constexpr Action kActions[kActionCount] = {Action::Left,    Action::Right, Action::Pause,
                                                  Action::Options, Action::Mute,  Action::Screenshot};

// The settings key of an action: "keys.left", "keys.right", "keys.pause", "keys.options",
// "keys.mute", "keys.screenshot".
const char* SettingOf(Action action);

struct KeyBindings {
  // Set-1 scan codes, in the order the player gave them.
  std::array<std::vector<uint8_t>, kActionCount> keys;

  // Left and Keypad 4, Right and Keypad 6, P and Space, O, M, F12.
  static KeyBindings Defaults();
  const std::vector<uint8_t>& Of(Action action) const { return keys[static_cast<size_t>(action)]; }
  bool Is(Action action, uint8_t scanCode) const;
};

// The chosen keys of `file`; a line with a name no key has, or none at all, leaves its action at
// the default and is said on stderr once, with the file's path and the line.
KeyBindings ReadKeyBindings(const platform::settings::SettingsFile& file, const std::string& path);

// The keys of an action by their names on the player's layout: "Left, Keypad 4".
std::string KeyNames(const KeyBindings& bindings, Action action);

}  // namespace input
