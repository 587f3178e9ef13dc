// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The one road to data files. Reads open without blocking and accept only regular files of a
// bounded size, so a FIFO, a device or a huge file named as data cannot hang the game or fill its
// memory. Replacing a file writes a new one beside it and renames it over the old, so a crash, a
// full disk or a second copy of the game saving at the same moment never leaves a file half
// written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/status/Status.h"

namespace platform::files {

// Why an operation failed, empty when it did not. `error` is 0 when the file itself was refused
// (not a regular file, too large).
using Failure = platform::Failure;

// A regular file opened for reading; closes itself.
class ReadableFile {
 public:
  ReadableFile() = default;
  explicit ReadableFile(int fd) : fd_(fd) {}
  // A file held in memory (see MemoryFolder).
  explicit ReadableFile(std::shared_ptr<const std::string> held) : held_(std::move(held)) {}
  ReadableFile(ReadableFile&& other) noexcept;
  ReadableFile& operator=(ReadableFile&& other) noexcept;
  ~ReadableFile();

  // -1 for a file held in memory.
  int Descriptor() const { return fd_; }
  // Reads up to `size` bytes, fewer only at the end of the file; -1 on a read error.
  long Read(void* into, size_t size);

 private:
  int fd_ = -1;
  std::shared_ptr<const std::string> held_;
  size_t heldOffset_ = 0;
};

struct OpenResult {
  ReadableFile file;
  Failure failure;
};

struct ReadResult {
  std::string bytes;
  Failure failure;
};

// Opens `path` for reading (links are followed); anything but a regular file is refused. The
// reason of a failed read is about the file itself; the caller names the path.
OpenResult OpenForReading(const std::string& path);

// The whole of `path`; a file of more than `maxBytes` is refused before anything is read.
ReadResult ReadWholeFile(const std::string& path, size_t maxBytes);

// What tells that a file changed since it was read, without reading it again.
struct FileStamp {
  std::filesystem::file_time_type modified;
  uintmax_t size = 0;
};
Result<FileStamp> StampOf(const std::string& path);

// Makes `path` hold exactly `bytes`, durably: a uniquely named temporary beside the file is
// written, flushed and renamed over it, then the folder is flushed. A symbolic link at `path` is
// kept and the file it leads to is replaced, when that is a regular file or not there yet;
// anything else a link leads to (a device, a FIFO, a folder) is refused and left as it is. A new file gets
// 0644 less the umask, a file there keeps its mode. Temporaries that earlier saves were killed
// with are removed. The reason of a failure names the path that failed;
// nothing is left behind then and the old file is untouched. The first call makes the process
// ignore SIGXFSZ, so a write past a file-size limit fails instead of killing it.
Failure ReplaceFile(const std::string& path, std::string_view bytes);

// What the disk does at the steps of a durable replace where a real one can fail. The real disk
// fails at none of them; a stand-in (the headless backend's, for the scripted runner and the
// tests) is installed in the platform context in force and fails there as a real one would.
class Disk {
 public:
  virtual ~Disk();
  // An errno value when no temporary can be created beside the file (EACCES), else 0.
  virtual int RefusesCreating() const { return 0; }
  // An errno value when the temporary cannot be written (ENOSPC), else 0.
  virtual int RefusesWriting() const { return 0; }
  // The new file is written in full and flushed beside the old one, not yet in its place.
  virtual void Written() {}
};

// Installs `disk` for the replaces that follow in the context in force; null is the real disk.
void InstallDisk(Disk* disk);
Disk* InstalledDisk();

// Files held in memory in place of a folder of the disk, so that a test or a tool can give the
// game its data without writing a file or changing the working folder. While one is installed in
// the context in force, every read, stamp and replace of a path inside its folder (named as the
// game names it: "data" holds "data/images/back.png") is served from memory, and a path it does
// not hold is missing, as on a disk; every other path goes to the disk. A replace lands whole:
// an installed Disk's faults are the disk's, not the folder's. Safe to use from several threads.
class MemoryFolder {
 public:
  explicit MemoryFolder(std::string folder);

  bool Covers(const std::string& path) const;  // inside the folder, held or not
  // Holds `bytes` at `path` (inside the folder) from now on, in place of what was there.
  void Put(const std::string& path, std::string bytes);
  void Remove(const std::string& path);
  // What `path` holds, or null.
  std::shared_ptr<const std::string> Find(const std::string& path) const;
  // A stamp that changes with every Put of the path; a failure where it holds nothing.
  Result<FileStamp> StampOf(const std::string& path) const;

 private:
  struct File {
    std::shared_ptr<const std::string> bytes;
    uint64_t version = 0;
  };
  std::string folder_;
  mutable std::mutex mutex_;
  std::map<std::string, File> files_;
  uint64_t puts_ = 0;
};

// Installs `folder` for the file service's calls that follow in the context in force; null for
// none, the disk alone.
void InstallMemoryFolder(MemoryFolder* folder);

}  // namespace platform::files
