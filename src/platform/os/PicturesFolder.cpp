// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/stat.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/files/Files.h"
#include "platform/os/System.h"

namespace platform {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// user-dirs.dirs holds a dozen short lines; anything near this is not that file.
constexpr size_t kMaxUserDirsBytes = 64 * 1024;

bool IsFolder(const std::string& path) {
  struct stat info{};
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The pictures entry of the desktop's user-dirs.dirs: XDG_PICTURES_DIR="$HOME/Pictures". An
// entry that names the home folder itself means the desktop has no pictures folder.
std::string FromUserDirs(const std::string& home) {
  std::string config = Environment("XDG_CONFIG_HOME");
  if (config.empty() && !home.empty()) config = home + "/.config";
  if (config.empty()) return "";
  std::istringstream file(files::ReadWholeFile(config + "/user-dirs.dirs", kMaxUserDirsBytes).bytes);
  const std::string key = "XDG_PICTURES_DIR=\"";
  std::string line;
  while (std::getline(file, line)) {
    if (line.compare(0, key.size(), key) != 0 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    if (value.compare(0, 5, "$HOME") == 0) {
      if (home.empty()) return "";
      value = home + value.substr(5);
    }
    if (value.empty() || value[0] != '/' || value == home || value == home + "/") return "";
    return value;
  }
  return "";
}

}  // namespace

std::string PicturesFolder() {
  // Taken as it stands, without checking that the folder exists.
  if (std::string named = Environment("XDG_PICTURES_DIR"); !named.empty()) return named;
  const std::string home = Environment("HOME");
  if (std::string listed = FromUserDirs(home); !listed.empty()) return listed;
  if (!home.empty() && IsFolder(home + "/Pictures")) return home + "/Pictures";
  return ".";
}

}  // namespace platform
