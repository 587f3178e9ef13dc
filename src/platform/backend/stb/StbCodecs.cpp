// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/backend/stb/StbCodecs.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>
#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

namespace platform {

namespace {

bool StartsWith(std::span<const uint8_t> bytes, std::initializer_list<uint8_t> magic) {
  return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

// Only the formats pictures are made in.
bool KnownPictureFormat(std::span<const uint8_t> bytes) {
  return StartsWith(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}) || StartsWith(bytes, {0xFF, 0xD8, 0xFF}) ||
         StartsWith(bytes, {'B', 'M'});
}

struct StbPixels {
  stbi_uc* data = nullptr;
  ~StbPixels() { stbi_image_free(data); }
};

void AppendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// The metrics follow the desktop's renderer: the size in points at 96 dots an inch names the
// em, the line's height and ascent are the font's rounded up.
class StbFace final : public GlyphFace {
 public:
  StbFace(std::string file, std::vector<unsigned char> bytes, uint32_t points)
      : file_(std::move(file)), bytes_(std::move(bytes)) {
    ok_ = stbtt_InitFont(&font_, bytes_.data(), stbtt_GetFontOffsetForIndex(bytes_.data(), 0)) != 0;
    if (!ok_) return;
    scale_ = stbtt_ScaleForMappingEmToPixels(&font_, static_cast<float>(points) * 96.0f / 72.0f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font_, &ascent, &descent, &gap);
    ascent_ = static_cast<int32_t>(std::ceil(ascent * scale_));
    lineHeight_ = static_cast<int32_t>(std::ceil((ascent - descent) * scale_));
  }

  bool Ok() const { return ok_; }
  int32_t LineHeight() const override { return lineHeight_; }
  const std::string& File() const override { return file_; }

  // The ink on a cell as tall as the line, the baseline at the ascent; the cell starts where the
  // ink does when that lies left of the pen, and reaches the advance or the ink's end.
  GlyphImage Draw(char32_t character) override {
    GlyphImage image;
    const int glyph = stbtt_FindGlyphIndex(&font_, static_cast<int>(character));
    if (glyph == 0 && character != 0) return image;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&font_, glyph, &advance, &bearing);
    image.advance = static_cast<int32_t>(std::lround(advance * scale_));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&font_, glyph, scale_, scale_, &x0, &y0, &x1, &y1);
    image.minX = std::min(0, x0);
    const int32_t width = std::max(image.advance, x1) - image.minX;
    if (width <= 0 || lineHeight_ <= 0) return image;
    image.drawn = true;
    image.width = static_cast<uint32_t>(width);
    image.height = static_cast<uint32_t>(lineHeight_);
    image.coverage.assign(static_cast<size_t>(image.width) * image.height, 0);
    const int inkW = x1 - x0, inkH = y1 - y0;
    if (inkW <= 0 || inkH <= 0) return image;
    std::vector<unsigned char> ink(static_cast<size_t>(inkW) * inkH);
    stbtt_MakeGlyphBitmap(&font_, ink.data(), inkW, inkH, inkW, scale_, scale_, glyph);
    for (int row = 0; row < inkH; ++row) {
      const int y = ascent_ + y0 + row;
      if (y < 0 || y >= lineHeight_) continue;
      for (int col = 0; col < inkW; ++col) {
        const int x = x0 - image.minX + col;
        if (x < 0 || x >= width) continue;
        image.coverage[static_cast<size_t>(y) * image.width + x] = ink[static_cast<size_t>(row) * inkW + col];
      }
    }
    return image;
  }

 private:
  std::string file_;
  std::vector<unsigned char> bytes_;
  stbtt_fontinfo font_{};
  bool ok_ = false;
  float scale_ = 1.0f;
  int32_t ascent_ = 0, lineHeight_ = 0;
};

struct VorbisStream {
  stb_vorbis* stream = nullptr;
  VorbisStream() = default;
  VorbisStream(VorbisStream&& other) noexcept : stream(std::exchange(other.stream, nullptr)) {}
  VorbisStream& operator=(VorbisStream&&) = delete;
  ~VorbisStream() {
    if (stream) stb_vorbis_close(stream);
  }
};

VorbisStream OpenVorbis(std::string_view bytes) {
  VorbisStream vorbis;
  if (bytes.size() > static_cast<size_t>(INT_MAX)) return vorbis;
  int error = 0;
  vorbis.stream = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                         static_cast<int>(bytes.size()), &error, nullptr);
  return vorbis;
}

// Mono goes to both sides; of more channels the first two are the front left and right.
Result<SoundClip> DecodeVorbis(std::string_view bytes, uint64_t maxFrames) {
  VorbisStream vorbis = OpenVorbis(bytes);
  if (!vorbis.stream) return Failure{0, "not an Ogg Vorbis file"};
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis.stream);
  if (info.channels < 1 || info.sample_rate == 0) return Failure{0, "the file holds no audio"};
  const uint64_t declared = stb_vorbis_stream_length_in_samples(vorbis.stream);
  if (declared > maxFrames) return Failure{0, "it plays too long"};
  SoundClip clip;
  clip.rate = info.sample_rate;
  clip.frames.reserve(2 * static_cast<size_t>(declared));
  int channels = 0;
  float** output = nullptr;
  int got = 0;
  while ((got = stb_vorbis_get_frame_float(vorbis.stream, &channels, &output)) > 0) {
    if (clip.frames.size() / 2 + static_cast<uint64_t>(got) > maxFrames) return Failure{0, "it plays too long"};
    const float* left = output[0];
    const float* right = channels > 1 ? output[1] : output[0];
    for (int i = 0; i < got; ++i) {
      clip.frames.push_back(left[i]);
      clip.frames.push_back(right[i]);
    }
  }
  if (clip.frames.empty()) return Failure{0, "the file holds no audio"};
  return clip;
}

// The music as the build rendered it: one pass of the module whose end runs on into its start,
// decoded as it plays (a few minutes decoded whole would take tens of megabytes).
class LoopedTune final : public Tune {
 public:
  // The stream reads from the tune's own copy of the bytes.
  explicit LoopedTune(std::string_view bytes) : bytes_(bytes), vorbis_(OpenVorbis(bytes_)) {
    if (!vorbis_.stream) return;
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis_.stream);
    rate_ = info.sample_rate;
    channels_ = info.channels > 1 ? 2 : 1;  // more than two the decoder mixes down to two
  }

  stb_vorbis* Stream() const { return vorbis_.stream; }

  void SetLooping(bool looping) override { looping_ = looping; }
  // A rendered loop knows no rows: the start of the pattern order list is its start, any other
  // place plays on from where it is.
  void Seek(int32_t order, int32_t row) override {
    if (order != 0 || row != 0) return;
    stb_vorbis_seek_start(vorbis_.stream);
    ended_ = false;
    at_ = count_ = 0;
    have_ = 0;
    draining_ = false;
    phase_ = 0.0;
  }

  size_t Render(uint32_t rate, size_t frames, float* out) override {
    if (rate == 0 || rate_ == 0) return 0;
    const double step = static_cast<double>(rate_) / rate;
    for (size_t i = 0; i < frames; ++i) {
      // Linear between the two frames around the position.
      while (have_ < 2 || phase_ >= 1.0) {
        if (have_ == 2) {
          if (draining_) return i;
          std::copy(pair_ + 2, pair_ + 4, pair_);
          have_ = 1;
          phase_ -= 1.0;
        }
        if (NextFrame(pair_ + 2 * have_)) {
          ++have_;
        } else if (have_ == 1) {
          // The last frame has none after it: it is held for its own time, then the tune ends.
          std::copy(pair_, pair_ + 2, pair_ + 2);
          have_ = 2;
          draining_ = true;
        } else {
          return i;
        }
      }
      const auto t = static_cast<float>(phase_);
      out[2 * i] = pair_[0] + (pair_[2] - pair_[0]) * t;
      out[2 * i + 1] = pair_[1] + (pair_[3] - pair_[1]) * t;
      phase_ += step;
    }
    return frames;
  }

 private:
  bool NextFrame(float* frame) {
    if (at_ == count_ && !Refill()) return false;
    frame[0] = block_[channels_ * at_];
    frame[1] = block_[channels_ * at_ + channels_ - 1];  // mono goes to both sides
    ++at_;
    return true;
  }

  bool Refill() {
    at_ = count_ = 0;
    if (ended_) return false;
    for (int tries = 0; tries < 2; ++tries) {
      count_ = static_cast<size_t>(std::max(0, stb_vorbis_get_samples_float_interleaved(
                                                   vorbis_.stream, static_cast<int>(channels_), block_,
                                                   static_cast<int>(std::size(block_)))));
      if (count_ > 0) return true;
      if (!looping_) break;
      stb_vorbis_seek_start(vorbis_.stream);
    }
    ended_ = true;
    return false;
  }

  const std::string bytes_;
  VorbisStream vorbis_;
  uint32_t rate_ = 0;
  size_t channels_ = 2;
  bool looping_ = false, ended_ = false, draining_ = false;
  float block_[2 * 1024] = {};
  size_t at_ = 0, count_ = 0;
  float pair_[4] = {};
  int have_ = 0;
  double phase_ = 0.0;
};

// Long enough for any loop the build renders; far below what would fill the page's memory.
constexpr uint64_t kMaxTuneSeconds = 15 * 60;

}  // namespace

StbCodecs::StbCodecs(std::string fontFolder) : fontFolder_(std::move(fontFolder)) {}

Result<Picture> StbCodecs::DecodePicture(std::span<const uint8_t> bytes, const PictureLimits& limits) {
  if (!KnownPictureFormat(bytes) || bytes.size() > static_cast<size_t>(INT_MAX))
    return Failure{0, "not a PNG, JPEG or BMP picture"};
  const int length = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  // The header's size is checked before any pixel is decoded.
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels))
    return Failure{0, "the picture's header does not read"};
  if (width <= 0 || height <= 0 || static_cast<uint32_t>(width) > limits.maxSide ||
      static_cast<uint32_t>(height) > limits.maxSide ||
      static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > limits.maxPixels)
    return Failure{0, "the picture says it is " + std::to_string(width) + " by " + std::to_string(height) +
                          " pixels, beyond what the game takes"};
  StbPixels rgba;
  rgba.data = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
  if (!rgba.data) return Failure{0, std::string("the picture does not decode: ") + stbi_failure_reason()};
  Picture picture;
  picture.width = static_cast<uint32_t>(width);
  picture.height = static_cast<uint32_t>(height);
  picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
  const stbi_uc* p = rgba.data;
  for (uint32_t& pixel : picture.pixels) {
    pixel = static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    p += 4;
  }
  return picture;
}

Result<std::string> StbCodecs::EncodePng(const Picture& picture) {
  if (picture.width == 0 || picture.height == 0 || picture.width > INT_MAX / 4 ||
      picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height)
    return Failure{0, "the picture has no size"};
  std::vector<uint8_t> rgba(picture.pixels.size() * 4);
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    const uint32_t argb = picture.pixels[i];
    rgba[4 * i] = static_cast<uint8_t>(argb >> 16);
    rgba[4 * i + 1] = static_cast<uint8_t>(argb >> 8);
    rgba[4 * i + 2] = static_cast<uint8_t>(argb);
    rgba[4 * i + 3] = static_cast<uint8_t>(argb >> 24);
  }
  std::string bytes;
  const int w = static_cast<int>(picture.width), h = static_cast<int>(picture.height);
  if (!stbi_write_png_to_func(AppendBytes, &bytes, w, h, 4, rgba.data(), w * 4))
    return Failure{0, "cannot encode the picture"};
  return bytes;
}

// Every family is drawn in DejaVu Sans, the face shipped with the page; italic is not shipped
// and comes out upright.
Result<std::unique_ptr<GlyphFace>> StbCodecs::OpenFace(const std::string&, uint32_t points, bool bold, bool) {
  const std::string file = fontFolder_ + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) return Failure{ENOENT, "cannot read the font " + file};
  auto face = std::make_unique<StbFace>(file, std::move(bytes), points);
  if (!face->Ok()) return Failure{0, "the font " + file + " does not load"};
  return std::unique_ptr<GlyphFace>(std::move(face));
}

Result<SoundClip> StbCodecs::DecodeSound(std::string_view bytes, uint32_t maxSeconds) {
  // The rate is not known before the stream opens; the bound is checked at the highest rate
  // Vorbis files are made at, then again once decoded.
  Result<SoundClip> clip = DecodeVorbis(bytes, uint64_t{maxSeconds} * 192000);
  if (clip && clip->FrameCount() > uint64_t{maxSeconds} * clip->rate) return Failure{0, "it plays too long"};
  return clip;
}

Result<std::unique_ptr<Tune>> StbCodecs::LoadTune(std::string_view bytes) {
  auto tune = std::make_unique<LoopedTune>(bytes);
  if (!tune->Stream()) return Failure{0, "not music this build plays (an Ogg Vorbis loop)"};
  const stb_vorbis_info info = stb_vorbis_get_info(tune->Stream());
  if (info.channels < 1 || info.sample_rate == 0 ||
      stb_vorbis_stream_length_in_samples(tune->Stream()) > kMaxTuneSeconds * info.sample_rate)
    return Failure{0, "the music holds no audio or plays too long"};
  return std::unique_ptr<Tune>(std::move(tune));
}

}  // namespace platform
