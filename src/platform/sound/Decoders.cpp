#include "platform/sound/Decoders.h"

#include <vorbis/vorbisfile.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <libopenmpt/libopenmpt.hpp>
#include <sstream>
#include <vector>

namespace platform::sound {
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

class VorbisFile {
 public:
  ~VorbisFile() {
    if (open_) ov_clear(&file_);
  }
  bool Open(const std::string& path, std::string& error) {
    FILE* stream = std::fopen(path.c_str(), "rb");
    if (!stream) {
      error = std::strerror(errno);
      return false;
    }
    if (ov_open_callbacks(stream, &file_, nullptr, 0, OV_CALLBACKS_DEFAULT) != 0) {
      std::fclose(stream);  // still ours when the open fails
      error = "not an Ogg Vorbis file";
      return false;
    }
    open_ = true;
    return true;
  }
  OggVorbis_File* Get() { return &file_; }

 private:
  OggVorbis_File file_{};
  bool open_ = false;
};

}  // namespace

std::optional<SampleData> DecodeVorbisFile(const std::string& path, std::string& error) {
  VorbisFile file;
  if (!file.Open(path, error)) return std::nullopt;
  const vorbis_info* first = ov_info(file.Get(), -1);
  if (!first || first->rate <= 0 || first->channels <= 0) {
    error = "bad Vorbis stream header";
    return std::nullopt;
  }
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
  }
  if (sample.frames.empty()) {
    error = "no audio in the file";
    return std::nullopt;
  }
  return sample;
}

std::unique_ptr<openmpt::module> LoadModuleFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::strerror(errno);
    return nullptr;
  }
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::ostringstream playerLog;  // the player's own chatter is not ours to print
  try {
    return std::make_unique<openmpt::module>(bytes, playerLog);
  } catch (const std::exception& e) {
    error = std::string("not a module the player knows: ") + e.what();
  } catch (...) {
    error = "not a module the player knows";
  }
  return nullptr;
}

}  // namespace platform::sound
