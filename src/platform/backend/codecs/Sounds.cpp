// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Sounds through libvorbisfile (effects, decoded whole) and libopenmpt (the music module).
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <libopenmpt/libopenmpt.hpp>
#include <sstream>
#include <string>

#include "platform/backend/codecs/SystemCodecs.h"

namespace platform {
namespace {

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

class ModuleTune final : public Tune {
 public:
  explicit ModuleTune(std::unique_ptr<openmpt::module> module) : module_(std::move(module)) {
    // Cubic interpolation instead of the player's eight-tap sinc: for the shipped music it
    // renders in two thirds of the time, with its loudness and its content above 10 kHz within
    // 0.1 dB of the sinc's (linear interpolation loses 1.5 dB up there).
    module_->set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH, 4);
  }

  void SetLooping(bool looping) override { module_->set_repeat_count(looping ? -1 : 0); }
  void Seek(int32_t order, int32_t row) override { module_->set_position_order_row(order, row); }
  size_t Render(uint32_t rate, size_t frames, float* out) override {
    try {
      return module_->read_interleaved_stereo(static_cast<int32_t>(rate), frames, out);
    } catch (...) {
      return 0;  // a player fault ends the music rather than the program
    }
  }

 private:
  std::unique_ptr<openmpt::module> module_;
};

}  // namespace

Result<SoundClip> SystemCodecs::DecodeSound(std::string_view bytes, uint32_t maxSeconds) {
  std::string error;
  VorbisDecoder file;
  if (!file.Open(bytes, error)) return Failure{0, error};
  const vorbis_info* first = ov_info(file.Get(), -1);
  if (!first || first->rate <= 0 || first->channels <= 0) {
    return Failure{0, "bad Vorbis stream header"};
  }
  // Decoded whole, an effect takes 8 bytes a frame: decoding stops at the bound, a minute of
  // sound at most, and the effect is refused.
  const uint64_t maxFrames = uint64_t{maxSeconds} * std::min<uint64_t>(static_cast<uint64_t>(first->rate), 192000);
  SoundClip sample;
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
      return Failure{0, "longer than " + std::to_string(maxSeconds) + " s"};
    }
  }
  if (sample.frames.empty()) {
    return Failure{0, "no audio in the file"};
  }
  return sample;
}

Result<std::unique_ptr<Tune>> SystemCodecs::LoadTune(std::string_view bytes) {
  std::string error;
  std::ostringstream playerLog;  // the player's own chatter is not ours to print
  try {
    return std::unique_ptr<Tune>(
        std::make_unique<ModuleTune>(std::make_unique<openmpt::module>(bytes.data(), bytes.size(), playerLog)));
  } catch (const std::exception& e) {
    error = std::string("not a module the player knows: ") + e.what();
  } catch (...) {
    error = "not a module the player knows";
  }
  return Failure{0, error};
}

}  // namespace platform
