// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The script's lines, read as they come (a test may write them down a pipe while the game runs),
// in a way a request to end can interrupt.
#pragma once

#include <csignal>
#include <string>

namespace script {

class ScriptLines {
 public:
  // Opens `path` without waiting for a writer (a FIFO); Failed() says whether that worked.
  explicit ScriptLines(const std::string& path);
  ~ScriptLines();
  ScriptLines(const ScriptLines&) = delete;
  ScriptLines& operator=(const ScriptLines&) = delete;

  bool Failed() const { return fd_ < 0; }
  // The next line without its newline; false at the end of the script or once `stop` is set
  // (looked at every tenth of a second while nothing comes).
  bool Next(std::string& line, const volatile std::sig_atomic_t& stop);

 private:
  bool Fill(const volatile std::sig_atomic_t& stop);

  int fd_ = -1;
  std::string pending_;
  bool ended_ = false;
};

}  // namespace script
