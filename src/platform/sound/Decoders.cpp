// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/Decoders.h"

#include <utility>

#include "platform/files/Files.h"

namespace platform::sound {
namespace {

// A minute of effect is 21 MB decoded at 44.1 kHz; a file of 64 MB holds hours of Vorbis.
constexpr size_t kMaxSoundFileBytes = 64u << 20;

std::optional<std::string> ReadSoundFile(const std::string& path, std::string& error) {
  files::ReadResult read = files::ReadWholeFile(path, kMaxSoundFileBytes);
  if (read.failure) {
    error = read.failure.reason;
    return std::nullopt;
  }
  return std::move(read.bytes);
}

}  // namespace

std::optional<SampleData> DecodeVorbisFile(const std::string& path, std::string& error) {
  const std::optional<std::string> bytes = ReadSoundFile(path, error);
  return bytes ? CurrentCodecs().DecodeSound(*bytes, kMaxEffectSeconds, error) : std::nullopt;
}

std::unique_ptr<Tune> LoadModuleFile(const std::string& path, std::string& error) {
  const std::optional<std::string> bytes = ReadSoundFile(path, error);
  return bytes ? CurrentCodecs().LoadTune(*bytes, error) : nullptr;
}

}  // namespace platform::sound
