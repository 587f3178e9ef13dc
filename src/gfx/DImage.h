// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A picture decoded from one image file under data/images/, the base of every drawable.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/device/Device.h"
#include "props/PropertyNode.h"

namespace gfx {

// Which part of its picture a drawable shows, and where on the screen: the rectangle's size is the
// picture's own (DImage's width and height) unless the element says otherwise.
struct Placement {
  uint16_t sourceX = 0;
  uint16_t sourceY = 0;
  int32_t destX = 0;
  int32_t destY = 0;
};

class DImage {
 public:
  DImage() = default;
  DImage(const DImage&) = delete;
  DImage& operator=(const DImage&) = delete;
  ~DImage() { Release(); }

  // Decodes the file named by the element's "ImageFName". A null node leaves the object unloaded.
  void Load(const props::PropertyNode* node, platform::Device* device);
  void Release();
  bool Loaded() const { return !name.empty(); }

  // Decodes `path` into a new surface of the file's own size. A file that is missing or does
  // not decode gives a 0 by 0 surface and is named once on stderr.
  static std::unique_ptr<platform::Surface> LoadImageSurface(platform::Device* device, const std::string& path,
                                                             uint16_t& width, uint16_t& height);
  // Reads the element's Width, Height, SourceX, SourceY, DestX and DestY, each once; a key that is
  // absent leaves its field as it was.
  void ReadPlacement(const props::PropertyNode& node, Placement& placement);
  // The rectangle of the picture `placement` shows.
  platform::Rect SourceRect(const Placement& placement) const;
  // A texture holding `rect` of `source` at its top-left corner, transparent black elsewhere.
  std::unique_ptr<platform::Texture> CreateTextureFromRect(const platform::Surface& source, const platform::Rect& rect);

  std::string name;
  uint16_t width = 0;
  uint16_t height = 0;
  std::unique_ptr<platform::Surface> surface;
  platform::Device* device = nullptr;
  std::string path;
};

}  // namespace gfx
