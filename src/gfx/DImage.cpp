// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/DImage.h"

#include <cstring>

#include "gfx/PropertyKeys.h"
#include "platform/device/ImageFile.h"
#include "platform/files/Files.h"
#include "platform/language/Language.h"
#include "platform/report/Report.h"

namespace gfx {

namespace {

// Turns an element's image name into a decoded surface and cuts device textures from it for the
// drawables built on it. Load resolves the name to a path, preferring the folder of the language
// in force, and LoadImageSurface decodes it there. A derived Load then calls ReadPlacement, which
// may replace the file's size with the element's, before SourceRect and CreateTextureFromRect cut
// the part to show. A failed decode leaves a 0 by 0 surface, from which CreateTextureFromRect
// makes no texture, so drawing needs no error path of its own.
std::unique_ptr<platform::Surface> NewSurface(platform::Device* device, uint32_t width, uint32_t height) {
  if (device) return device->CreateImageSurface(width, height, platform::PixelFormat::A8R8G8B8);
  return std::make_unique<platform::Surface>(width, height, platform::PixelFormat::A8R8G8B8);
}

void ReportUnloadable(const std::string& path) {
  platform::Report(platform::ReportKind::UnloadableImage, path, platform::Printf(platform::Tr("cannot load image \"%s\""), path.c_str()));
}

// A picture with words comes from the player's language's folder where it has one.
std::string PicturePath(const std::string& file) {
  // The trial open is made for each picture, so a language folder may hold only some of them; the
  // rest come from data/images/.
  if (const std::string language = platform::LanguageInForce(); !language.empty()) {
    const std::string translated = "data/lang/" + language + "/images/" + file;
    if (!platform::files::OpenForReading(translated).failure) return translated;
  }
  return "data/images/" + file;
}

}  // namespace

void DImage::Load(const props::PropertyNode* node, platform::Device* dev) {
  if (!node) return;
  name = node->GetString("Name");
  device = dev;
  // The path is kept in the object because CreateTextureFromRect names it when a texture cannot be
  // made.
  path = PicturePath(node->GetString("ImageFName"));
  surface = LoadImageSurface(device, path, width, height);
}

// Loaded() looks at the name, so clearing it makes a second call return at once. Derived classes
// rely on this: they reset their own fields first and call this last, and the base destructors can
// then call Release again without effect.
void DImage::Release() {
  if (!Loaded()) return;
  name.clear();
  width = 0;
  height = 0;
  surface.reset();
  device = nullptr;
  path.clear();
}

std::unique_ptr<platform::Surface> DImage::LoadImageSurface(platform::Device* device, const std::string& path,
                                                            uint16_t& width, uint16_t& height) {
  // Both sizes are zeroed first and set again only after a full decode, so each failure return
  // leaves them at 0 to match the empty surface.
  width = 0;
  height = 0;
  // The first look only learns the file's size (decoded once, and kept, by the decode cache).
  platform::ImageInfo info;
  if (platform::ReadImageInfo(path, &info) != platform::kOk) {
    ReportUnloadable(path);
    return NewSurface(device, 0, 0);
  }
  auto result = NewSurface(device, info.width, info.height);
  // A null surface for a picture within the side limit means its size was not what the device
  // refused, so memory is reported. A picture over the limit falls through to the general message
  // below.
  if (!result && info.width <= platform::Device::kMaxSurfaceSide && info.height <= platform::Device::kMaxSurfaceSide) {
    const std::string size = std::to_string(info.width) + " by " + std::to_string(info.height);
    platform::Report(platform::ReportKind::UnloadableImage, path,
                     "cannot load image \"" + path + "\": its " + size +
                         " pixels do not fit in what is left of the memory for pictures");
    return NewSurface(device, 0, 0);
  }
  // The device refuses surfaces beyond its largest side.
  if (!result || platform::LoadSurfaceFromFile(*result, path, &info) != platform::kOk || info.width != result->Width() ||
      info.height != result->Height()) {
    // Too large, or the file changed between the two reads.
    ReportUnloadable(path);
    return NewSurface(device, 0, 0);
  }
  width = static_cast<uint16_t>(info.width);
  height = static_cast<uint16_t>(info.height);
  return result;
}

std::unique_ptr<platform::Texture> DImage::CreateTextureFromRect(const platform::Surface& source,
                                                                 const platform::Rect& rect) {
  // The right and bottom edges are exclusive: left 10 and right 74 give a width of 64. An empty or
  // inverted rectangle gives no texture.
  const int32_t w = rect.right - rect.left;
  const int32_t h = rect.bottom - rect.top;
  // An image that did not load has no pixels to show: no texture, so nothing is drawn.
  if (!device || w <= 0 || h <= 0 || source.Width() == 0 || source.Height() == 0) return nullptr;

  const platform::PixelFormat format = source.GetDesc().format;
  auto texture = device->CreateTexture(static_cast<uint32_t>(w), static_cast<uint32_t>(h), format);
  platform::Surface* level = texture ? texture->GetSurfaceLevel(0) : nullptr;
  // The texture's level may be larger than the w by h asked for, so the scratch surface takes the
  // level's real size and format and clears all of it.
  const platform::Surface::Description real = level ? texture->GetLevelDesc(0) : platform::Surface::Description{};
  // Whatever the rectangle does not cover must be transparent black.
  auto scratch = level ? device->CreateImageSurface(real.width, real.height, real.format) : nullptr;
  if (!scratch) {
    const std::string wanted = std::to_string(w) + " by " + std::to_string(h) + " texture from image \"" + path + "\"";
    platform::Report(platform::ReportKind::NoTexture, wanted,
                     platform::Printf(platform::Tr("cannot make a %s: the device is out of texture memory or refuses the size"),
                                      wanted.c_str()));
    return nullptr;
  }
  const platform::Surface::LockedRect locked = scratch->LockRect();
  // Clearing by pitch rather than by width covers any padding at the end of the rows too.
  std::memset(locked.bits, 0, static_cast<size_t>(locked.pitch) * real.height);
  scratch->UnlockRect();
  // This must come before the picture is copied in; afterwards it would wipe the pixels just
  // placed.
  device->CopyRects(*scratch, nullptr, *level, 0, 0);

  device->CopyRects(source, &rect, *level, 0, 0);
  return texture;
}

// Width and height already hold a size when this runs, the file's own or the halved one of
// GUIButton. For a 300 by 200 file, an element with only Width 64 ends up 64 by 200.
void DImage::ReadPlacement(const props::PropertyNode& node, Placement& placement) {
  ReadIntKey(node, "Width", width);
  ReadIntKey(node, "Height", height);
  ReadIntKey(node, "SourceX", placement.sourceX);
  ReadIntKey(node, "SourceY", placement.sourceY);
  ReadIntKey(node, "DestX", placement.destX);
  ReadIntKey(node, "DestY", placement.destY);
}

platform::Rect DImage::SourceRect(const Placement& placement) const {
  return {placement.sourceX, placement.sourceY, int32_t{placement.sourceX} + width, int32_t{placement.sourceY} + height};
}

}  // namespace gfx
