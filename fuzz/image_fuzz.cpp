// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the game as a picture file, loads it the way every sprite is loaded
// (the decode into a surface of the file's size, then the texture cut from it) and draws it once.
// Besides the sanitizers, checks that the cut textures hold exactly the surface's pixels.
#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gfx/DSprite.h"
#include "platform/backend/codecs/SystemCodecs.h"
#include "platform/context/Context.h"
#include "platform/device/Device.h"
#include "MemoryFile.h"

namespace {

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "image_fuzz: %s\n", what);
  std::abort();
}

void SetUpLikeTheGame(platform::Device& device) {
  using namespace platform;
  device.SetRenderState(RenderState::CullMode, cull::None);
  UseBlendedQuads(device);
}

struct Cut {
  int32_t width, height;  // 0: the picture's own size
  uint16_t sourceX, sourceY;
};

// What DSprite::Load does once the element is read: decode the file, then cut the texture.
void LoadSprite(gfx::DSprite& sprite, platform::Device& device, const std::string& path, const Cut& cut) {
  sprite.name = "fuzz";
  sprite.device = &device;
  sprite.path = path;
  sprite.surface = gfx::DImage::LoadImageSurface(&device, path, sprite.width, sprite.height);
  Require(sprite.surface != nullptr, "no surface, not even an empty one");
  if (cut.width > 0) sprite.width = static_cast<uint16_t>(cut.width);
  if (cut.height > 0) sprite.height = static_cast<uint16_t>(cut.height);
  sprite.sourceX = cut.sourceX;
  sprite.sourceY = cut.sourceY;
  const platform::Rect rect{sprite.sourceX, sprite.sourceY, int32_t{sprite.sourceX} + sprite.width,
                            int32_t{sprite.sourceY} + sprite.height};
  sprite.texture = sprite.CreateTextureFromRect(*sprite.surface, rect);
}

// The texture's pixel (x, y) is the surface's (sourceX + x, sourceY + y), or transparent black
// where that lies outside the surface.
void CheckCut(const gfx::DSprite& sprite) {
  const platform::Surface& surface = *sprite.surface;
  if (surface.Width() == 0 || surface.Height() == 0) {
    Require(!sprite.texture, "a texture cut from a picture that did not load");
    return;
  }
  Require(sprite.texture != nullptr, "no texture from a picture that loaded");
  const platform::Surface& level = sprite.texture->Level0();
  Require(level.Width() == sprite.width && level.Height() == sprite.height, "the texture is not the sprite's size");
  for (uint32_t y = 0; y < level.Height(); ++y) {
    for (uint32_t x = 0; x < level.Width(); ++x) {
      const uint32_t sx = sprite.sourceX + x, sy = sprite.sourceY + y;
      const uint32_t expected = sx < surface.Width() && sy < surface.Height() ? surface.Pixel(sx, sy) : 0u;
      Require(level.Pixel(x, y) == expected, "a texel differs from its surface pixel");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::Context context;  // each input meets the platform as a fresh start would
  platform::SystemCodecs codecs;
  context.InstallCodecs(&codecs);
  // SDL_image 2.6's SVG reader (chosen by content: "<svg" in the first 4 KB) loses 16 bytes on
  // some malformed files. The leak is the system library's, and the game ships no SVG pictures,
  // so such inputs are left out rather than every leak check weakened.
  SDL_RWops* probe = SDL_RWFromConstMem(data, static_cast<int>(size));
  const bool svg = probe && IMG_isSVG(probe);
  if (probe) SDL_RWclose(probe);
  if (svg) return -1;  // not added to the corpus

  // By path rather than through a property element, whose file names are relative to the
  // working folder's data/images/. Written anew for every input: the decode cache does not trust
  // a file this fresh, so each load decodes it.
  static MemoryFile file("image_fuzz");
  static platform::Device device;
  SetUpLikeTheGame(device);
  const std::string path = file.Write(data, size);

  // The whole picture at 1:1, as a background part is drawn.
  gfx::DSprite whole;
  LoadSprite(whole, device, path, {0, 0, 0, 0});
  whole.SetPosition(10, 20);
  // A cut partly off the picture, turned, scaled and faded, as a frame of an animation may be.
  gfx::DSprite cut;
  LoadSprite(cut, device, path, {48, 40, 8, 4});
  cut.SetPosition(300, 200);
  cut.angle = 0.3f;
  cut.scaleX = 1.5f;
  cut.SetAlpha(128);

  Require(whole.surface->Width() == cut.surface->Width() && whole.surface->Height() == cut.surface->Height(),
          "two loads of one file differ in size");
  CheckCut(whole);
  CheckCut(cut);

  device.Clear(0);
  device.BeginScene();
  whole.Draw();
  cut.Draw();
  device.EndScene();
  return 0;
}
