// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding image files into surfaces, through a cache: the game loads the same small pictures
// again every time a gift or a smile appears, and a copy is far cheaper than a decode.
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
#include <utility>
#include <vector>

#include "platform/codecs/Codecs.h"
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

using DecodedImage = Picture;

std::shared_ptr<const DecodedImage> Decode(const std::string& path) {
  files::ReadResult read = files::ReadWholeFile(path, kMaxFileBytes);
  if (read.failure) return nullptr;
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(read.bytes.data()), read.bytes.size());
  Result<Picture> picture = CurrentCodecs().DecodePicture(bytes, {Device::kMaxSurfaceSide, kMaxPixels});
  return picture ? std::make_shared<const DecodedImage>(std::move(*picture)) : nullptr;
}

// Decoded files (and files that failed to decode, as null) by path, trusted while the file's
// modification time and size are unchanged. A file modified shortly before it was decoded may
// change again within the same tick of the file system's clock, so such an entry is only trusted
// once the file is older than kRacyWindow. A picture too large to keep is remembered by its size
// alone, which is what a loader asks first: a picture the device then has no room for is turned
// away without another decode.
class DecodeCache {
 public:
  struct Found {
    std::shared_ptr<const DecodedImage> image;  // null when the file failed or was too large to keep
    ImageInfo info;                             // 0 by 0 when the file failed
  };

  // The file's size, decoding it only when it is not known yet.
  Found Info(const std::string& path) { return Get(path, false); }
  // The file's pixels, decoding it when they are not kept.
  Found Pixels(const std::string& path) { return Get(path, true); }

  uint64_t Decodes() {
    std::lock_guard lock(mutex_);
    return decodes_;
  }

 private:
  // One picture at the largest size taken (4096 by 4096, 64 MiB) beside the game's own (some
  // 8 MB decoded), so that even a picture that large is decoded once however often it is loaded.
  static constexpr size_t kBudget = 80u << 20;
  static constexpr std::chrono::seconds kRacyWindow{2};

  struct Entry {
    std::string path;
    fs::file_time_type modified;
    uintmax_t size;
    fs::file_time_type decodedAt;
    std::shared_ptr<const DecodedImage> image;
    ImageInfo info;
    size_t bytes;
  };

  Found Get(const std::string& path, bool pixels) {
    const Result<files::FileStamp> stamp = files::StampOf(path);
    std::lock_guard lock(mutex_);
    auto entry = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.path == path; });
    if (stamp && entry != entries_.end() && entry->modified == stamp->modified && entry->size == stamp->size &&
        stamp->modified + kRacyWindow < entry->decodedAt && (entry->image || entry->info.width == 0 || !pixels)) {
      entries_.splice(entries_.begin(), entries_, entry);
      return {entry->image, entry->info};
    }
    if (entry != entries_.end()) Remove(entry);
    if (!stamp) return {};
    auto image = Decode(path);
    ++decodes_;
    const ImageInfo info = image ? ImageInfo{image->width, image->height} : ImageInfo{};
    // A file that fails is remembered as failing, so the next gift made from it costs no read.
    const size_t pixelBytes = image ? image->pixels.size() * sizeof(uint32_t) : 0;
    const size_t overhead = sizeof(Entry) + path.size();
    const bool keep = pixelBytes + overhead <= kBudget;
    const size_t bytes = (keep ? pixelBytes : 0) + overhead;
    entries_.push_front(
        {path, stamp->modified, stamp->size, fs::file_time_type::clock::now(), keep ? image : nullptr, info, bytes});
    bytes_ += bytes;
    while (bytes_ > kBudget) Remove(std::prev(entries_.end()));
    return {image, info};
  }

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
  const std::shared_ptr<const DecodedImage> image = Cache().Pixels(path).image;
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

Status ReadImageInfo(const std::string& path, ImageInfo* info) {
  const ImageInfo found = Cache().Info(path).info;
  if (info) *info = found;
  return found.width > 0 ? kOk : kFail;
}

uint64_t ImageDecodeCount() { return Cache().Decodes(); }

}  // namespace platform
