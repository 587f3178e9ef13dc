// Decoding image files into surfaces, through a cache: the game loads the same small pictures
// again every time a gift or a smile appears, and a copy is far cheaper than a decode.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/device/ImageFile.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

struct DecodedImage {
  uint32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;  // ARGB, rows packed
};

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return false;
  uint8_t block[65536];
  size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, file.get())) > 0) bytes.insert(bytes.end(), block, block + got);
  return !std::ferror(file.get());
}

uint32_t BigEndian32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// A PNG whose chunks do not all fit in the file up to IEND is cut off. The system's PNG decoder
// can spin for ever on some such files (reading past the end, warning about a chunk's checksum
// again and again), so they are turned away before it sees them.
bool IsTruncatedPng(const std::vector<uint8_t>& bytes) {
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
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes) || bytes.empty() || IsTruncatedPng(bytes)) return nullptr;
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(std::min<size_t>(bytes.size(), INT32_MAX)));
  if (!source) return nullptr;
  // Only the formats pictures are made in; the decoder's readers of rarer formats (XCF, SVG…)
  // mishandle damaged files badly enough to take the game down with them.
  const bool known = IMG_isPNG(source) || IMG_isJPG(source) || IMG_isBMP(source);
  SDL_Surface* loaded = known ? IMG_Load_RW(source, 0) : nullptr;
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

// Decoded files by path, trusted while the file's modification time and size are unchanged.
// A file modified shortly before it was decoded may change again within the same tick of the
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
    if (!image) return nullptr;
    const size_t bytes = image->pixels.size() * sizeof(uint32_t);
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

DecodeCache& Cache() {
  static DecodeCache cache;
  return cache;
}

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
