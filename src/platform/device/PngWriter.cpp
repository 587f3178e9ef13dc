// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/device/PngWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/codecs/Codecs.h"

namespace platform {
namespace {

// Writes the picture into `file` and closes it; false with `why` set when it could not.
bool WriteFile(const Surface& frame, std::FILE* file, std::string* why) {
  Picture opaque{frame.Width(), frame.Height(), frame.Pixels()};
  for (uint32_t& pixel : opaque.pixels) pixel |= 0xFF000000u;
  const Result<std::string> png = CurrentCodecs().EncodePng(opaque);
  const bool encoded = png.Ok();
  errno = 0;
  const bool flushed = (!encoded || std::fwrite(png->data(), 1, png->size(), file) == png->size()) &&
                       std::fflush(file) == 0 && std::ferror(file) == 0;
  const int error = errno;
  const bool closed = std::fclose(file) == 0;
  if (encoded && flushed && closed) return true;
  if (why) *why = error != 0 ? std::strerror(error) : (encoded ? "cannot finish the file" : png.Why().reason);
  return false;
}

std::FILE* CreateNew(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  std::FILE* file = fd >= 0 ? fdopen(fd, "wb") : nullptr;
  if (fd >= 0 && !file) close(fd);
  return file;
}

PngWrite LinkIn(const std::string& part, const std::string& path, std::string* why) {
  if (link(part.c_str(), path.c_str()) == 0) return PngWrite::Written;
  if (errno == EEXIST) return PngWrite::Exists;
  // Some file systems (FAT on a memory stick) have no links; a rename there replaces, so look first.
  if (access(path.c_str(), F_OK) == 0) return PngWrite::Exists;
  if (rename(part.c_str(), path.c_str()) == 0) return PngWrite::Written;
  if (why) *why = std::strerror(errno);
  return PngWrite::Failed;
}

// A hidden name of this process's own beside `path`, so that a file manager does not show the
// unfinished picture.
std::string PartName(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, nameAt) + "." + path.substr(nameAt) + ".part-" + std::to_string(getpid());
}

bool Taken(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// A new file appears whole or not at all: it is written once under a name of its own and then
// linked in under the first free name, which fails rather than replace a file that came meanwhile.
PngWrite WriteNew(const Surface& frame, const std::vector<std::string>& paths, std::string* savedAs, std::string* why) {
  size_t next = 0;
  while (next < paths.size() && Taken(paths[next])) ++next;
  if (next == paths.size()) return PngWrite::Exists;
  const std::string part = PartName(paths[next]);
  std::FILE* file = CreateNew(part);
  if (!file) {
    if (why) *why = std::strerror(errno);
    return PngWrite::Failed;
  }
  PngWrite result = PngWrite::Failed;
  if (WriteFile(frame, file, why)) {
    for (result = PngWrite::Exists; next < paths.size() && result == PngWrite::Exists; ++next) {
      result = LinkIn(part, paths[next], why);
      if (result == PngWrite::Written && savedAs) *savedAs = paths[next];
    }
  }
  unlink(part.c_str());
  return result;
}

}  // namespace

PngWrite WriteOpaquePng(const Surface& frame, const std::string& path, bool keepExisting, std::string* why) {
  if (keepExisting) return WriteNew(frame, {path}, nullptr, why);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    if (why) *why = std::strerror(errno);
    return PngWrite::Failed;
  }
  return WriteFile(frame, file, why) ? PngWrite::Written : PngWrite::Failed;
}

PngWrite WriteOpaquePngAsNew(const Surface& frame, const std::string& folder, const std::vector<std::string>& names,
                             std::string* savedAs, std::string* why) {
  std::vector<std::string> paths;
  paths.reserve(names.size());
  for (const std::string& name : names) paths.push_back(folder + "/" + name);
  return WriteNew(frame, paths, savedAs, why);
}

}  // namespace platform
