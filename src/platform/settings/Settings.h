// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player's settings file: one `key = value` a line, `#` starts a comment. Several parts of
// the program keep their own keys in it (the window's size, the sound, the keys), so each
// changes only its own lines and leaves every other line, comments included, as it found it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::settings {

struct Setting {
  std::string key, value;
  int line = 0;  // counted from 1
};

class SettingsFile {
 public:
  SettingsFile() = default;
  explicit SettingsFile(std::string_view text);

  // The last line that sets `key`, or null.
  const Setting* Find(std::string_view key) const;
  // The lines that are neither empty, a comment, nor `key = value`.
  const std::vector<Setting>& Unreadable() const { return unreadable_; }

  // Changes the last line that sets `key`, or adds one at the end.
  void Set(std::string_view key, std::string_view value);
  std::string Text() const;

 private:
  std::vector<std::string> lines_;
  std::vector<Setting> settings_;
  std::vector<Setting> unreadable_;
};

// Where the settings file of this run lives, as the program that starts the run says (the
// desktop game: DefaultPath()); empty until then, in which case nothing is read and nothing is
// kept (the scripted runner, the browser build, the tests that do not name one).
std::string Path();
void UsePath(std::string path);

// $XDG_CONFIG_HOME/velmora/settings (~/.config/velmora/settings where that is unset or not
// absolute); empty when neither XDG_CONFIG_HOME nor HOME is set.
std::string DefaultPath();

// The file's text, read whole within the bound a settings file has; empty where the path is
// empty or the file is missing, silently, or cannot be read, which is said on stderr in the
// words of `cannotRead` ("cannot read %s (%s); using …", the path and the reason), unless that
// is null.
std::string ReadText(const std::string& path, const char* cannotRead);

// A missing file reads as empty, silently; one that cannot be read is said on stderr.
SettingsFile Load(const std::string& path);

// Reads the file afresh, sets each of `changes` and replaces the file durably, making its folder
// when needed. `what` names what is lost in the report of a failure ("the window size").
bool Store(const std::string& path, const std::vector<std::pair<std::string, std::string>>& changes,
           std::string_view what);

bool ReadYesNo(std::string_view text, bool& value);

// Text from the file as a report shows it: its first 80 bytes, each control byte (a NUL among
// them) as \xNN, "..." where it was cut, so a damaged file can neither flood the terminal nor
// cut the message short.
std::string Shown(std::string_view text);

}  // namespace platform::settings
