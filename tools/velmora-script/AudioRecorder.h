// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a player would hear, written to a WAV file: the mixer's output from the moment the
// recording starts, rendered as the headless clock moves on, as 44.1 kHz stereo 16-bit PCM.
// The header is brought up to date after every piece, so the file is whole wherever the run stops.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "platform/backend/headless/HeadlessBackend.h"

namespace script {

class AudioRecorder {
 public:
  explicit AudioRecorder(platform::HeadlessBackend& backend) : backend_(backend) {}

  // Starts (or restarts) a recording into `path` at the clock's present time.
  bool Start(const std::string& path);
  // Renders the output up to the clock's present time.
  void CatchUp();
  void Stop();
  bool Recording() const { return out_.is_open(); }

 private:
  void WriteHeader();

  platform::HeadlessBackend& backend_;
  std::ofstream out_;
  double startSeconds_ = 0;
  uint64_t framesWritten_ = 0;
};

}  // namespace script
