// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fixtures for the graphics tests: small PNG files made on the fly, property elements built
// by hand, and a device set up the way the game draws.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "platform/device/Device.h"
#include "props/PropertyNode.h"
#include "support/MemoryData.h"
#include "support/Png.h"
#include "support/TestSupport.h"

namespace gfxtest {

using test::PixelFn;

// An element with a Name and attributes ("key", "value").
std::unique_ptr<props::PropertyNode> MakeNode(const std::string& element, const std::string& name,
                                              std::initializer_list<std::pair<std::string, std::string>> attributes);
// Appends `child` to `parent`, which takes ownership.
props::PropertyNode* AddChild(props::PropertyNode& parent, std::unique_ptr<props::PropertyNode> child);

// The fixed drawing state the application sets on every restore: blended, modulated, point-filtered.
void SetGameDrawingState(platform::Device& device);

// The colour channels of a frame pixel, alpha dropped (the frame's own alpha is not shown).
inline uint32_t Rgb(uint32_t argb) { return argb & 0x00FFFFFFu; }

// The data folder in memory, with data/images/ where the loaders look.
class ImageFolder {
 public:
  // Holds an image under data/images/ named after `file` and returns its "ImageFName" value.
  std::string Png(const std::string& file, uint32_t width, uint32_t height, const PixelFn& pixel);
  std::string Solid(const std::string& file, uint32_t width, uint32_t height, uint32_t argb);
  // Holds `bytes` as data/images/`file`.
  void Put(const std::string& file, std::string bytes);

 private:
  test::MemoryData data_;
};

}  // namespace gfxtest
