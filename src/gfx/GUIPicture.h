// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Screen pictures: one part cut from an image, and a picture composed of six parts.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "gfx/DImage.h"

namespace gfx {

class GUIPicture : public DImage, public Placement {
 public:
  GUIPicture() = default;
  ~GUIPicture() { Release(); }

  void Load(const props::PropertyNode* node, platform::Device* device);
  void Draw();
  void Release();

  std::unique_ptr<platform::Texture> texture;
};

class GUIBPicture {
 public:
  GUIBPicture() = default;
  GUIBPicture(const GUIBPicture&) = delete;
  GUIBPicture& operator=(const GUIBPicture&) = delete;
  ~GUIBPicture() { Release(); }

  // Loads the children "GUIPicture" named part1 … part6; a missing part stays unloaded.
  void Load(const props::PropertyNode* node, platform::Device* device);
  void Draw();
  void Release();
  bool Loaded() const { return !name.empty(); }

  std::string name;
  std::array<GUIPicture, 6> parts;
  platform::Device* device = nullptr;
};

}  // namespace gfx
