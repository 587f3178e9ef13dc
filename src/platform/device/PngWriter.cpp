#include "platform/device/PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform {
namespace {

bool Encode(const Surface& frame, std::FILE* file) {
  std::vector<uint32_t> opaque(frame.Pixels());
  for (uint32_t& pixel : opaque) pixel |= 0xFF000000u;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      opaque.data(), static_cast<int>(frame.Width()), static_cast<int>(frame.Height()), 32,
      static_cast<int>(frame.Width() * 4), SDL_PIXELFORMAT_ARGB8888);
  SDL_RWops* out = surface ? SDL_RWFromFP(file, SDL_FALSE) : nullptr;
  const bool encoded = out && IMG_SavePNG_RW(surface, out, 0) == 0;
  if (out) SDL_RWclose(out);  // leaves the file open
  SDL_FreeSurface(surface);
  return encoded;
}

}  // namespace

PngWrite WriteOpaquePng(const Surface& frame, const std::string& path, bool keepExisting, std::string* why) {
  std::FILE* file = std::fopen(path.c_str(), keepExisting ? "wbx" : "wb");
  if (!file) {
    const int error = errno;
    if (why) *why = std::strerror(error);
    return keepExisting && error == EEXIST ? PngWrite::Exists : PngWrite::Failed;
  }
  const bool encoded = Encode(frame, file);
  errno = 0;
  const bool flushed = std::fflush(file) == 0 && std::ferror(file) == 0;
  const int error = errno;
  const bool closed = std::fclose(file) == 0;
  if (encoded && flushed && closed) return PngWrite::Written;
  if (why) *why = error != 0 ? std::strerror(error) : (encoded ? "cannot finish the file" : IMG_GetError());
  // Only a file this call created is ours to take away again; a path that was there may be
  // anything, a device among them.
  if (keepExisting) std::remove(path.c_str());
  return PngWrite::Failed;
}

}  // namespace platform
