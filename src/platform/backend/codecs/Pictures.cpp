// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures through SDL2_image: decoding PNG, JPEG and BMP files, and writing PNG files.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <span>
#include <string>
#include <vector>

#include "platform/backend/codecs/SystemCodecs.h"

namespace platform {
namespace {

struct PixelSize {
  uint64_t width = 0, height = 0;
};

uint32_t BigEndian32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}
uint32_t BigEndian16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 8 | p[1]; }
uint32_t LittleEndian16(const uint8_t* p) { return static_cast<uint32_t>(p[1]) << 8 | p[0]; }
uint32_t LittleEndian32(const uint8_t* p) { return LittleEndian16(p + 2) << 16 | LittleEndian16(p); }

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

// Whether the file says it is a picture within the limits, which the decoder makes at a bounded
// cost; a file whose size cannot be read from its header is refused too.
bool SizeAcceptable(std::span<const uint8_t> bytes, bool png, bool jpeg, const PictureLimits& limits) {
  const std::optional<PixelSize> size = png ? PngSize(bytes) : jpeg ? JpegSize(bytes) : BmpSize(bytes);
  return size && size->width > 0 && size->height > 0 && size->width <= limits.maxSide &&
         size->height <= limits.maxSide && size->width * size->height <= limits.maxPixels;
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

// A write-only SDL stream that appends to a string; it tells its position, and seeks nowhere.
std::string& Target(SDL_RWops* context) { return *static_cast<std::string*>(context->hidden.unknown.data1); }
size_t Append(SDL_RWops* context, const void* data, size_t size, size_t count) {
  Target(context).append(static_cast<const char*>(data), size * count);
  return count;
}
Sint64 Length(SDL_RWops* context) { return static_cast<Sint64>(Target(context).size()); }
Sint64 Tell(SDL_RWops* context, Sint64 offset, int whence) {
  return offset == 0 && whence != RW_SEEK_SET ? Length(context) : -1;
}
size_t ReadNothing(SDL_RWops*, void*, size_t, size_t) { return 0; }
int KeepOpen(SDL_RWops*) { return 0; }

Failure Refused(const std::string& why) { return {0, why}; }

}  // namespace

Result<Picture> SystemCodecs::DecodePicture(std::span<const uint8_t> bytes, const PictureLimits& limits) {
  if (bytes.empty()) return Refused("an empty file");
  if (IsTruncatedPng(bytes)) return Refused("a PNG cut off before its end");
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!source) return Refused(SDL_GetError());
  // Only the formats pictures are made in; the decoder's readers of rarer formats (XCF, SVG…)
  // mishandle damaged files badly enough to take the game down with them.
  const bool png = IMG_isPNG(source), jpeg = !png && IMG_isJPG(source);
  const bool known = png || jpeg || IMG_isBMP(source);
  const bool acceptable = known && SizeAcceptable(bytes, png, jpeg, limits);
  SDL_Surface* loaded = acceptable ? IMG_Load_RW(source, 0) : nullptr;
  SDL_RWclose(source);
  if (!known) return Refused("not a PNG, JPEG or BMP picture");
  if (!acceptable) return Refused("no size, or a size beyond the limits, in its header");
  if (!loaded) return Refused(IMG_GetError());
  if (loaded->w <= 0 || loaded->h <= 0) {
    SDL_FreeSurface(loaded);
    return Refused("no pixels");
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) return Refused(SDL_GetError());
  std::optional<Picture> picture(std::in_place);
  picture->width = static_cast<uint32_t>(argb->w);
  picture->height = static_cast<uint32_t>(argb->h);
  picture->pixels.resize(static_cast<size_t>(picture->width) * picture->height);
  if (SDL_LockSurface(argb) == 0) {
    for (uint32_t y = 0; y < picture->height; ++y)
      std::memcpy(picture->pixels.data() + static_cast<size_t>(y) * picture->width,
                  static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch,
                  picture->width * sizeof(uint32_t));
    SDL_UnlockSurface(argb);
  } else {
    picture.reset();
  }
  SDL_FreeSurface(argb);
  if (!picture) return Refused(SDL_GetError());
  return std::move(*picture);
}

Result<std::string> SystemCodecs::EncodePng(const Picture& picture) {
  std::string bytes;
  // SDL writes through a const-less pointer but leaves the pixels as they are.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(picture.pixels.data()), static_cast<int>(picture.width), static_cast<int>(picture.height), 32,
      static_cast<int>(picture.width * 4), SDL_PIXELFORMAT_ARGB8888);
  SDL_RWops* out = surface ? SDL_AllocRW() : nullptr;
  if (out) {
    out->type = SDL_RWOPS_UNKNOWN;
    out->size = Length;
    out->seek = Tell;
    out->read = ReadNothing;
    out->write = Append;
    out->close = KeepOpen;
    out->hidden.unknown.data1 = &bytes;
  }
  const bool encoded = out && IMG_SavePNG_RW(surface, out, 0) == 0;
  const Failure failure = encoded ? Failure{} : Refused(IMG_GetError());
  if (out) SDL_FreeRW(out);
  SDL_FreeSurface(surface);
  if (!encoded) return failure;
  return bytes;
}

}  // namespace platform
