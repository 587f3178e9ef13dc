// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>

#include "platform/codecs/Codecs.h"

namespace test {

// Turns a per-pixel callback into a picture by one of two routes. The file route fills an SDL
// surface and saves it as PNG or BMP; the memory route fills a platform::Picture and has the
// current codecs encode it. The solid-colour and PNG-only functions hand their work to these two,
// and a failure on either route is thrown.
void WriteImage(const std::filesystem::path& path, uint32_t width, uint32_t height, const PixelFn& pixel,
                ImageFormat format) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(width), static_cast<int>(height), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) throw std::runtime_error(SDL_GetError());
  for (uint32_t y = 0; y < height; ++y) {
    // Rows are found through the pitch, which counts bytes and may be more than width * 4, so the
    // step is taken on a byte pointer.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch);
    for (uint32_t x = 0; x < width; ++x) row[x] = pixel(x, y);
  }
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  const int result = format == ImageFormat::Png ? IMG_SavePNG(surface, path.string().c_str())
                                                : SDL_SaveBMP(surface, path.string().c_str());
  // Freed before the result is looked at, so a failed save does not leak the surface when it
  // throws.
  SDL_FreeSurface(surface);
  if (result != 0) throw std::runtime_error("cannot write " + path.string() + ": " + SDL_GetError());
}

void WritePng(const std::filesystem::path& path, uint32_t width, uint32_t height, const PixelFn& pixel) {
  WriteImage(path, width, height, pixel, ImageFormat::Png);
}

void WriteSolidPng(const std::filesystem::path& path, uint32_t width, uint32_t height, uint32_t argb) {
  WritePng(path, width, height, [argb](uint32_t, uint32_t) { return argb; });
}

std::string PngBytes(uint32_t width, uint32_t height, const PixelFn& pixel) {
  // Rows lie end to end without padding: in a picture 4 wide, pixel (1, 2) is at 2 * 4 + 1 = 9.
  // The cast makes the product size_t rather than 32 bits.
  platform::Picture picture{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) picture.pixels[static_cast<size_t>(y) * width + x] = pixel(x, y);
  platform::Result<std::string> png = platform::CurrentCodecs().EncodePng(picture);
  if (!png) throw std::runtime_error("cannot make a PNG: " + png.Why().reason);
  return std::move(*png);
}

std::string SolidPngBytes(uint32_t width, uint32_t height, uint32_t argb) {
  return PngBytes(width, height, [argb](uint32_t, uint32_t) { return argb; });
}

}  // namespace test
