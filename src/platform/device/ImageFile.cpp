// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding image files into surfaces, through a cache: the game loads the same small pictures
// again every time a gift or a smile appears, and a copy is far cheaper than a decode.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "platform/context/Context.h"
#include "platform/device/Device.h"
#include "platform/device/ImageFile.h"
#include "platform/files/Files.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// Far above any picture the game draws (a 640 by 480 screen is about 1 MB as PNG, 1.2 MB as BMP)
// and far below what would hurt: the decoder's own work grows with the pixel count, so that is
// bounded from the file's header before any decoding starts.
constexpr size_t kMaxFileBytes = 64u << 20;
constexpr uint64_t kMaxPixels = uint64_t{4096} * 4096;

struct DecodedImage {
  uint32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;  // ARGB, rows packed
};

uint32_t BigEndian32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}
uint32_t BigEndian16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 8 | p[1]; }
uint32_t LittleEndian16(const uint8_t* p) { return static_cast<uint32_t>(p[1]) << 8 | p[0]; }
uint32_t LittleEndian32(const uint8_t* p) { return LittleEndian16(p + 2) << 16 | LittleEndian16(p); }

struct PixelSize {
  uint64_t width = 0, height = 0;
};

// The PNG's IHDR chunk, which must come first.
std::optional<PixelSize> PngSize(std::span<const uint8_t> bytes) {
  if (bytes.size() < 24 || std::memcmp(&bytes[12], "IHDR", 4) != 0) return std::nullopt;
  return PixelSize{BigEndian32(&bytes[16]), BigEndian32(&bytes[20])};
}

// The BMP's info header: the 12-byte OS/2 kind with 16-bit sides, or a later one with 32-bit
// sides, the height negative for rows stored top down.
std::optional<PixelSize> BmpSize(std::span<const uint8_t> bytes) {
  if (bytes.size() < 26) return std::nullopt;
  if (LittleEndian32(&bytes[14]) == 12) return PixelSize{LittleEndian16(&bytes[18]), LittleEndian16(&bytes[20])};
  const auto height = static_cast<int32_t>(LittleEndian32(&bytes[22]));
  return PixelSize{static_cast<int32_t>(LittleEndian32(&bytes[18])) < 0 ? 0 : LittleEndian32(&bytes[18]),
                   height < 0 ? uint64_t{0} - static_cast<int64_t>(height) : static_cast<uint64_t>(height)};
}

// The JPEG's first start-of-frame marker (any SOFn; not DHT, JPG or DAC, which share the range).
std::optional<PixelSize> JpegSize(std::span<const uint8_t> bytes) {
  size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (bytes[at] != 0xFF) return std::nullopt;
    const uint8_t marker = bytes[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // no length follows
      at += 2;
      continue;
    }
    const uint32_t length = BigEndian16(&bytes[at + 2]);
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      if (length < 7 || at + 9 > bytes.size()) return std::nullopt;
      return PixelSize{BigEndian16(&bytes[at + 7]), BigEndian16(&bytes[at + 5])};
    }
    if (marker == 0xD9 || marker == 0xDA || length < 2) return std::nullopt;  // no frame before the data
    at += 2 + length;
  }
  return std::nullopt;
}

// Whether the file says it is a picture the device can hold and the decoder can make at a
// bounded cost; a file whose size cannot be read from its header is refused too.
bool SizeAcceptable(std::span<const uint8_t> bytes, bool png, bool jpeg) {
  const std::optional<PixelSize> size = png ? PngSize(bytes) : jpeg ? JpegSize(bytes) : BmpSize(bytes);
  return size && size->width > 0 && size->height > 0 && size->width <= Device::kMaxSurfaceSide &&
         size->height <= Device::kMaxSurfaceSide && size->width * size->height <= kMaxPixels;
}

// A PNG whose chunks do not all fit in the file up to IEND is cut off. The system's PNG decoder
// can spin for ever on some such files (reading past the end, warning about a chunk's checksum
// again and again), so they are turned away before it sees them.
bool IsTruncatedPng(std::span<const uint8_t> bytes) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return false;
  size_t at = 8;
  while (bytes.size() - at >= 12) {
    const uint64_t length = BigEndian32(&bytes[at]);
    const bool end = std::memcmp(&bytes[at + 4], "IEND", 4) == 0;
    if (length > bytes.size() - at - 12) return true;
    at += 12 + static_cast<size_t>(length);
    if (end) return false;
  }
  return true;
}

std::shared_ptr<const DecodedImage> Decode(const std::string& path) {
  files::ReadResult read = files::ReadWholeFile(path, kMaxFileBytes);
  if (read.failure) return nullptr;
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(read.bytes.data()), read.bytes.size());
  if (bytes.empty() || IsTruncatedPng(bytes)) return nullptr;
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!source) return nullptr;
  // Only the formats pictures are made in; the decoder's readers of rarer formats (XCF, SVG…)
  // mishandle damaged files badly enough to take the game down with them.
  const bool png = IMG_isPNG(source), jpeg = !png && IMG_isJPG(source);
  const bool known = png || jpeg || IMG_isBMP(source);
  SDL_Surface* loaded = known && SizeAcceptable(bytes, png, jpeg) ? IMG_Load_RW(source, 0) : nullptr;
  SDL_RWclose(source);
  if (!loaded) return nullptr;
  if (loaded->w <= 0 || loaded->h <= 0) {
    SDL_FreeSurface(loaded);
    return nullptr;
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) return nullptr;
  auto image = std::make_shared<DecodedImage>();
  image->width = static_cast<uint32_t>(argb->w);
  image->height = static_cast<uint32_t>(argb->h);
  image->pixels.resize(static_cast<size_t>(image->width) * image->height);
  if (SDL_LockSurface(argb) == 0) {
    for (uint32_t y = 0; y < image->height; ++y)
      std::memcpy(image->pixels.data() + static_cast<size_t>(y) * image->width,
                  static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch,
                  image->width * sizeof(uint32_t));
    SDL_UnlockSurface(argb);
  } else {
    image.reset();
  }
  SDL_FreeSurface(argb);
  return image;
}

// Decoded files (and files that failed to decode, as null) by path, trusted while the file's
// modification time and size are unchanged. A file modified shortly before it was decoded may change again within the same tick of the
// file system's clock, so such an entry is only trusted once the file is older than kRacyWindow.
class DecodeCache {
 public:
  std::shared_ptr<const DecodedImage> Get(const std::string& path) {
    std::error_code error;
    const fs::file_time_type modified = fs::last_write_time(path, error);
    const uintmax_t size = error ? 0 : fs::file_size(path, error);
    std::lock_guard lock(mutex_);
    auto entry = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.path == path; });
    if (!error && entry != entries_.end() && entry->modified == modified && entry->size == size &&
        modified + kRacyWindow < entry->decodedAt) {
      entries_.splice(entries_.begin(), entries_, entry);
      return entry->image;
    }
    if (entry != entries_.end()) Remove(entry);
    if (error) return nullptr;
    auto image = Decode(path);
    ++decodes_;
    // A file that fails is remembered as failing, so the next gift made from it costs no read.
    const size_t bytes = (image ? image->pixels.size() * sizeof(uint32_t) : 0) + sizeof(Entry) + path.size();
    if (bytes <= kBudget) {
      entries_.push_front({path, modified, size, fs::file_time_type::clock::now(), image, bytes});
      bytes_ += bytes;
      while (bytes_ > kBudget) Remove(std::prev(entries_.end()));
    }
    return image;
  }

  uint64_t Decodes() {
    std::lock_guard lock(mutex_);
    return decodes_;
  }

 private:
  static constexpr size_t kBudget = 16u << 20;
  static constexpr std::chrono::seconds kRacyWindow{2};

  struct Entry {
    std::string path;
    fs::file_time_type modified;
    uintmax_t size;
    fs::file_time_type decodedAt;
    std::shared_ptr<const DecodedImage> image;
    size_t bytes;
  };

  void Remove(std::list<Entry>::iterator entry) {
    bytes_ -= entry->bytes;
    entries_.erase(entry);
  }

  std::mutex mutex_;
  std::list<Entry> entries_;  // most recently used first
  size_t bytes_ = 0;
  uint64_t decodes_ = 0;
};

DecodeCache& Cache() { return Context::Current().Get<DecodeCache>(); }

}  // namespace

Status LoadSurfaceFromFile(Surface& dest, const std::string& path, ImageInfo* info) {
  if (info) *info = {};
  if (dest.GetDesc().format != PixelFormat::A8R8G8B8) return kFail;
  const auto image = Cache().Get(path);
  if (!image) return kFail;
  const uint32_t w = std::min(image->width, dest.Width()), h = std::min(image->height, dest.Height());
  for (uint32_t y = 0; y < dest.Height(); ++y) {
    uint32_t* row = dest.Row(y);
    uint32_t copied = 0;
    if (y < h) {
      std::memcpy(row, image->pixels.data() + static_cast<size_t>(y) * image->width, w * sizeof(uint32_t));
      copied = w;
    }
    std::fill(row + copied, row + dest.Width(), 0u);  // beyond the file: transparent black
  }
  if (info) *info = {image->width, image->height};
  return kOk;
}

uint64_t ImageDecodeCount() { return Cache().Decodes(); }

}  // namespace platform
