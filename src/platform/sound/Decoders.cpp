// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/Decoders.h"

#include "platform/files/Files.h"

namespace platform::sound {
namespace {

// A minute of effect is 21 MB decoded at 44.1 kHz; a file of 64 MB holds hours of Vorbis.
constexpr size_t kMaxSoundFileBytes = 64u << 20;

}  // namespace

Result<SampleData> DecodeVorbisFile(const std::string& path) {
  const files::ReadResult read = files::ReadWholeFile(path, kMaxSoundFileBytes);
  if (read.failure) return read.failure;
  return CurrentCodecs().DecodeSound(read.bytes, kMaxEffectSeconds);
}

Result<std::unique_ptr<Tune>> LoadModuleFile(const std::string& path) {
  const files::ReadResult read = files::ReadWholeFile(path, kMaxSoundFileBytes);
  if (read.failure) return read.failure;
  return CurrentCodecs().LoadTune(read.bytes);
}

}  // namespace platform::sound
