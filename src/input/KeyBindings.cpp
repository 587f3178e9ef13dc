// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/KeyBindings.h"

#include <algorithm>
#include <string_view>

#include "platform/keyboard/Keyboard.h"
#include "platform/report/Report.h"
#include "platform/language/Language.h"

namespace input {
namespace {

namespace sc = platform::scancode;

// Turns the key lines of the settings file into lists of scan codes, and such lists back into key
// names. ReadKeyBindings starts from the defaults and goes through the actions one by one:
// SettingOf gives the key to look up, ParseKeyList splits and checks its value, and a good list
// replaces the default one whole. A single bad name rejects the entire value, which is reported
// along with the keys that stay in force.
std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The keys a value names, or the first name that names none in `bad`.
std::vector<uint8_t> ParseKeyList(std::string_view value, std::string& bad) {
  // "Q, Left" yields "Q" first, then the rest " Left", trimmed to "Left", where no comma is found
  // and the loop ends. A trailing comma as in "Q," leaves an empty last name, which rejects the
  // whole list.
  std::vector<uint8_t> keys;
  while (true) {
    const size_t comma = value.find(',');
    const std::string name(Trim(value.substr(0, comma)));
    const uint8_t code = name.empty() ? 0 : platform::ScanCodeOfKeyName(name);
    // Esc always quits: a key that never reaches the game cannot be chosen.
    if (code == 0 || code == sc::Escape) {
      bad = name;
      return {};
    }
    // A key named twice keeps its first place, so KeyNames does not show it twice.
    if (std::find(keys.begin(), keys.end(), code) == keys.end()) keys.push_back(code);
    if (comma == std::string_view::npos) return keys;
    value.remove_prefix(comma + 1);
  }
}

}  // namespace

const char* SettingOf(Action action) {
  switch (action) {
    case Action::Left:
      return "keys.left";
    case Action::Right:
      return "keys.right";
    case Action::Pause:
      return "keys.pause";
    case Action::Options:
      return "keys.options";
    case Action::Mute:
      return "keys.mute";
    case Action::Screenshot:
      return "keys.screenshot";
  }
  // Reached only by a value outside the enum.
  return "";
}

KeyBindings KeyBindings::Defaults() {
  KeyBindings bindings;
  // The lists stand in the order of the Action enum, whose values index the array; reordering one
  // without the other would swap keys between actions.
  bindings.keys = {{{sc::Left, sc::Keypad4}, {sc::Right, sc::Keypad6}, {sc::P, sc::Space}, {sc::O}, {sc::M}, {sc::F12}}};
  return bindings;
}

bool KeyBindings::Is(Action action, uint8_t scanCode) const {
  const std::vector<uint8_t>& list = Of(action);
  return std::find(list.begin(), list.end(), scanCode) != list.end();
}

KeyBindings ReadKeyBindings(const platform::settings::SettingsFile& file, const std::string& path) {
  KeyBindings bindings = KeyBindings::Defaults();
  for (Action action : kActions) {
    const platform::settings::Setting* setting = file.Find(SettingOf(action));
    if (!setting) continue;
    std::string bad;
    std::vector<uint8_t> keys = ParseKeyList(setting->value, bad);
    // An empty list can only mean failure, as a value that parses has put at least one key in it.
    if (!keys.empty()) {
      bindings.keys[static_cast<size_t>(action)] = std::move(keys);
      continue;
    }
    const std::string where = path + ":" + std::to_string(setting->line);
    // The bindings of this action are still untouched here, so `kept` names its defaults.
    const std::string name = SettingOf(action), kept = KeyNames(bindings, action), shown = platform::settings::Shown(bad);
    const std::string said =
        bad.empty() ? platform::Printf(platform::Tr("%s: %s has an empty key name so it stays %s"), where.c_str(),
                                       name.c_str(), kept.c_str())
        : platform::ScanCodeOfKeyName(bad) == sc::Escape
            ? platform::Printf(platform::Tr("%s: %s has \"%s\", which quits the game, so it stays %s"), where.c_str(),
                               name.c_str(), shown.c_str(), kept.c_str())
            : platform::Printf(platform::Tr("%s: %s has \"%s\", which names no key, so it stays %s"), where.c_str(),
                               name.c_str(), shown.c_str(), kept.c_str());
    platform::Report(platform::ReportKind::UnreadableFile, where, said);
  }
  return bindings;
}

std::string KeyNames(const KeyBindings& bindings, Action action) {
  std::string names;
  for (uint8_t code : bindings.Of(action)) {
    std::string name = platform::KeyNameOf(code);
    // A code without a name is left out, so the text may list fewer keys than are bound, or none.
    if (name.empty()) continue;
    if (!names.empty()) names += ", ";
    names += name;
  }
  return names;
}

}  // namespace input
