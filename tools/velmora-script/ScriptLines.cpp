// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptLines.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace script {

ScriptLines::ScriptLines(const std::string& path) {
  fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

ScriptLines::~ScriptLines() {
  if (fd_ >= 0) close(fd_);
}

bool ScriptLines::Fill(const volatile std::sig_atomic_t& stop) {
  char block[4096];
  for (;;) {
    if (stop) return false;
    // A FIFO whose writer has not come yet polls as not ready (a read would say it ended); one
    // whose writer has gone polls as hung up, and then its read's end is the script's.
    pollfd wait{fd_, POLLIN, 0};
    if (poll(&wait, 1, 100) <= 0) continue;
    const ssize_t got = read(fd_, block, sizeof block);
    if (got > 0) {
      pending_.append(block, static_cast<size_t>(got));
      return true;
    }
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    ended_ = true;
    return false;
  }
}

bool ScriptLines::Next(std::string& line, const volatile std::sig_atomic_t& stop) {
  for (;;) {
    if (const size_t end = pending_.find('\n'); end != std::string::npos) {
      line.assign(pending_, 0, end);
      pending_.erase(0, end + 1);
      return true;
    }
    if (ended_ || !Fill(stop)) {
      if (!ended_ || pending_.empty()) return false;
      line = std::move(pending_);  // a last line without its newline
      pending_.clear();
      return true;
    }
  }
}

}  // namespace script
