// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A file in memory reached by a path through /proc, for loaders that take a path: nothing to
// clean up after a crash, no disk in the loop, and the process never changes folder (libFuzzer
// names its corpus and crash files relative to the folder it started in).
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

class MemoryFile {
 public:
  // `name` labels the file in /proc and the target in a failure.
  explicit MemoryFile(const char* name) : name_(name), fd_(memfd_create(name, 0)) {
    Require(fd_ >= 0, "memfd_create failed");
  }
  ~MemoryFile() { close(fd_); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // Replaces the contents with the bytes given and returns the path that reads them.
  std::string Write(const uint8_t* data, size_t size) {
    Require(ftruncate(fd_, 0) == 0, "ftruncate failed");
    size_t done = 0;
    while (done < size) {
      const ssize_t written = pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
      Require(written > 0, "pwrite failed");
      done += static_cast<size_t>(written);
    }
    return "/proc/self/fd/" + std::to_string(fd_);
  }

 private:
  void Require(bool condition, const char* what) const {
    if (condition) return;
    std::fprintf(stderr, "%s: %s\n", name_, what);
    std::abort();
  }

  const char* name_;
  int fd_;
};
