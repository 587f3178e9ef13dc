// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/Decoders.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <libopenmpt/libopenmpt.hpp>
#include <sstream>

#include "platform/files/Files.h"

namespace platform::sound {
namespace {

// A minute of effect is 21 MB decoded at 44.1 kHz; a file of 64 MB holds hours of Vorbis.
constexpr size_t kMaxSoundFileBytes = 64u << 20;

// Vorbis fixes the channel order per count: with 3, 5, 6, 7 and 8 channels the front right one
// comes third, after the centre.
int FrontRightIndex(int channels) {
  switch (channels) {
    case 1: return 0;
    case 3: case 5: case 6: case 7: case 8: return 2;
    default: return 1;
  }
}

// Reads Ogg data from memory for the decoder.
struct MemoryStream {
  std::string_view bytes;
  size_t at = 0;

  static size_t Read(void* into, size_t size, size_t count, void* self) {
    auto& stream = *static_cast<MemoryStream*>(self);
    const size_t wanted = size == 0 ? 0 : std::min(count, (stream.bytes.size() - stream.at) / size);
    std::memcpy(into, stream.bytes.data() + stream.at, wanted * size);
    stream.at += wanted * size;
    return wanted;
  }
};

class VorbisDecoder {
 public:
  ~VorbisDecoder() {
    if (open_) ov_clear(&file_);
  }
  bool Open(std::string_view bytes, std::string& error) {
    stream_.bytes = bytes;
    // Read as a stream, front to back: the seeking open scans a chained file's links ahead of
    // time and loses memory on some damaged ones; an effect is decoded in order anyway.
    const ov_callbacks callbacks{&MemoryStream::Read, nullptr, nullptr, nullptr};
    if (ov_open_callbacks(&stream_, &file_, nullptr, 0, callbacks) != 0) {
      error = "not an Ogg Vorbis file";
      return false;
    }
    open_ = true;
    return true;
  }
  OggVorbis_File* Get() { return &file_; }

 private:
  MemoryStream stream_;
  OggVorbis_File file_{};
  bool open_ = false;
};

std::optional<std::string> ReadSoundFile(const std::string& path, std::string& error) {
  files::ReadResult read = files::ReadWholeFile(path, kMaxSoundFileBytes);
  if (read.failure) {
    error = read.failure.reason;
    return std::nullopt;
  }
  return std::move(read.bytes);
}

std::string TooLong() { return "longer than " + std::to_string(kMaxEffectSeconds) + " s"; }

}  // namespace

std::optional<SampleData> DecodeVorbisFile(const std::string& path, std::string& error) {
  const std::optional<std::string> bytes = ReadSoundFile(path, error);
  return bytes ? DecodeVorbis(*bytes, error) : std::nullopt;
}

std::optional<SampleData> DecodeVorbis(std::string_view bytes, std::string& error) {
  VorbisDecoder file;
  if (!file.Open(bytes, error)) return std::nullopt;
  const vorbis_info* first = ov_info(file.Get(), -1);
  if (!first || first->rate <= 0 || first->channels <= 0) {
    error = "bad Vorbis stream header";
    return std::nullopt;
  }
  // Decoded whole, an effect takes 8 bytes a frame: decoding stops at the bound, a minute of
  // sound at most, and the effect is refused.
  const uint64_t maxFrames = uint64_t{kMaxEffectSeconds} * std::min<uint64_t>(static_cast<uint64_t>(first->rate), 192000);
  SampleData sample;
  sample.rate = static_cast<uint32_t>(first->rate);  // a chained file's later links play at this rate
  for (;;) {
    float** pcm = nullptr;
    int link = 0;
    const long frames = ov_read_float(file.Get(), &pcm, 4096, &link);
    if (frames == 0) break;
    if (frames == OV_HOLE) continue;  // a gap in the data: carry on after it
    if (frames < 0) break;            // damaged past repair: keep what decoded
    const vorbis_info* info = ov_info(file.Get(), link);
    const int channels = info ? info->channels : first->channels;
    const float* left = pcm[0];
    const float* right = pcm[FrontRightIndex(channels)];
    for (long i = 0; i < frames; ++i) {
      sample.frames.push_back(left[i]);
      sample.frames.push_back(right[i]);
    }
    if (sample.frames.size() / 2 > maxFrames) {
      error = TooLong();
      return std::nullopt;
    }
  }
  if (sample.frames.empty()) {
    error = "no audio in the file";
    return std::nullopt;
  }
  return sample;
}

std::unique_ptr<openmpt::module> LoadModuleFile(const std::string& path, std::string& error) {
  const std::optional<std::string> bytes = ReadSoundFile(path, error);
  return bytes ? LoadModule(*bytes, error) : nullptr;
}

std::unique_ptr<openmpt::module> LoadModule(std::string_view bytes, std::string& error) {
  std::ostringstream playerLog;  // the player's own chatter is not ours to print
  try {
    return std::make_unique<openmpt::module>(bytes.data(), bytes.size(), playerLog);
  } catch (const std::exception& e) {
    error = std::string("not a module the player knows: ") + e.what();
  } catch (...) {
    error = "not a module the player knows";
  }
  return nullptr;
}

}  // namespace platform::sound
