// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settings/Settings.h"

#include <cstdio>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/context/Context.h"
#include "platform/files/Files.h"
#include "platform/report/Report.h"
#include "platform/language/Language.h"

namespace platform::settings {
namespace {

// Keeps settings as "key = value" lines in a text file. SettingsFile parses them into settings_
// while lines_ holds the lines as read, so Set can rewrite one line and Text gives back comments
// and unreadable lines as they stood. Load parses what ReadText returns; Store reads the file
// again, applies its changes and writes the whole text. The path in use lives in the current
// Context, where UsePath puts it and Path finds it.
constexpr size_t kMaxSettingsBytes = 64 * 1024;

struct PathPart {
  std::string path;
};

// Taking '\r' off as well lets files with CRLF line ends parse; '\n' is gone once the text is
// split into lines.
std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Makes only what stands before a slash, never the last part: for "/a/b/settings" it makes "/a"
// and "/a/b". The search starts at 1 to pass over the root's slash.
bool MakeFolders(const std::string& path, std::string_view what) {
  // Each missing folder on the way, as mkdir -p makes them.
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
      Report(ReportKind::UnsavedSettings, folder,
             Printf(Tr("cannot make %s (%s); %s is not kept"), folder.c_str(), std::strerror(errno),
                    std::string(what).c_str()));
      return false;
    }
  }
  return true;
}

}  // namespace

SettingsFile::SettingsFile(std::string_view text) {
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size());
    lines_.emplace_back(text.substr(0, end));
    // The last line may lack its '\n': for "a=1" `end` is 3, and removing 4 bytes from 3 would be
    // undefined, hence the min.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  for (size_t i = 0; i < lines_.size(); ++i) {
    const std::string_view line = Trim(lines_[i]);
    // Counted from 1; Set takes 1 off again to find the line in lines_.
    const int number = static_cast<int>(i) + 1;
    if (line.empty() || line.front() == '#') continue;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos || Trim(line.substr(0, equals)).empty()) {
      unreadable_.push_back({std::string(line), "", number});
      continue;
    }
    // Split at the first '=' only, so "a = b=c" gives the key "a" and the value "b=c". An empty
    // value is accepted.
    settings_.push_back({std::string(Trim(line.substr(0, equals))), std::string(Trim(line.substr(equals + 1))), number});
  }
}

const Setting* SettingsFile::Find(std::string_view key) const {
  // From the back, so the last of several equal keys wins. Set searches the same way and so
  // changes the entry Find returns.
  for (auto it = settings_.rbegin(); it != settings_.rend(); ++it)
    if (it->key == key) return &*it;
  return nullptr;
}

void SettingsFile::Set(std::string_view key, std::string_view value) {
  const std::string line = std::string(key) + " = " + std::string(value);
  for (auto it = settings_.rbegin(); it != settings_.rend(); ++it) {
    if (it->key != key) continue;
    it->value = value;
    // Both records must change together: Find reads settings_, Text writes lines_.
    lines_[static_cast<size_t>(it->line - 1)] = line;
    return;
  }
  lines_.push_back(line);
  // Taken after the push_back, so the size is the new line's number.
  settings_.push_back({std::string(key), std::string(value), static_cast<int>(lines_.size())});
}

std::string SettingsFile::Text() const {
  std::string text;
  for (const std::string& line : lines_) text += line + "\n";
  return text;
}

std::string Path() {
  Context* context = Context::Find();
  return context ? context->Get<PathPart>().path : std::string();
}

void UsePath(std::string path) { Context::Current().Get<PathPart>().path = std::move(path); }

std::string DefaultPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative or empty XDG_CONFIG_HOME is passed over in favour of HOME.
  if (config && *config == '/') return std::string(config) + "/velmora/settings";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.config/velmora/settings";
  return {};
}

std::string ReadText(const std::string& path, const char* cannotRead) {
  if (path.empty()) return {};
  const files::ReadResult read = files::ReadWholeFile(path, kMaxSettingsBytes);
  if (!read.failure) return read.bytes;
  // A missing file is not reported, and a null `cannotRead` silences the other failures too; the
  // caller gets empty text either way.
  if (cannotRead && !read.failure.Missing())
    Report(ReportKind::UnreadableFile, path, Printf(cannotRead, path.c_str(), read.failure.reason.c_str()));
  return {};
}

SettingsFile Load(const std::string& path) {
  return SettingsFile(ReadText(path, Tr("cannot read %s (%s); using the default settings")));
}

bool Store(const std::string& path, const std::vector<std::pair<std::string, std::string>>& changes,
           std::string_view what) {
  if (path.empty()) return false;
  if (!MakeFolders(path, what)) return false;
  // Read quietly: a file that cannot be read was named when it was loaded.
  const files::ReadResult read = files::ReadWholeFile(path, kMaxSettingsBytes);
  // Going on after such a failure would replace the contents that could not be read with the
  // changes alone. A missing file is no obstacle.
  if (read.failure && !read.failure.Missing()) {
    Report(ReportKind::UnsavedSettings, path,
           Printf(Tr("%s is not kept: %s cannot be read (%s)"), std::string(what).c_str(), path.c_str(),
                  read.failure.reason.c_str()));
    return false;
  }
  SettingsFile file(read.bytes);
  for (const auto& [key, value] : changes) file.Set(key, value);
  const files::Failure failure = files::ReplaceFile(path, file.Text());
  if (failure) {
    Report(ReportKind::UnsavedSettings, path, Printf(Tr("%s is not kept: %s"), std::string(what).c_str(), failure.reason.c_str()));
    return false;
  }
  return true;
}

bool ReadYesNo(std::string_view text, bool& value) {
  // The comma sets `value` first and then returns true. Text that matches neither list, "Yes"
  // among it, leaves `value` alone.
  if (text == "yes" || text == "true" || text == "1") return value = true, true;
  if (text == "no" || text == "false" || text == "0") return value = false, true;
  return false;
}

// Keeps a message on one line: a newline becomes \x0A, while bytes from 0x80 up pass through. The
// limit counts input bytes, so escapes can make the result longer than 80.
std::string Shown(std::string_view text) {
  constexpr size_t kShownBytes = 80;
  std::string shown;
  for (const char c : text.substr(0, kShownBytes)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) {
      shown += c;
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    }
  }
  return text.size() > kShownBytes ? shown + "..." : shown;
}

}  // namespace platform::settings
