// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A bitmap font made from a system font face: glyphs 32 to 126 rasterized once into a texture,
// drawn as one quad per glyph through the device.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/status/Status.h"

namespace platform {

class Device;

namespace fontflag { inline constexpr uint32_t Bold = 1, Italic = 2; }

struct TextSize {
  int32_t cx = 0, cy = 0;
};

class TextFont {
 public:
  TextFont(const std::string& face, uint32_t points, uint32_t flags = 0);
  ~TextFont();

  // Device stages, in the order the framework calls them.
  Status BuildDeviceObjects(Device* device);
  Status RestoreDeviceState();
  Status DropDeviceState();
  Status DestroyDeviceObjects();

  // The widest line and the total height in pixels; "\n" breaks lines.
  Status MeasureText(const std::string& text, TextSize* size) const;
  // Draws the text with its top-left at pixel (x, y) in the ARGB colour.
  Status PrintText(float x, float y, uint32_t color, const std::string& text, uint32_t flags = 0);

  const std::string& Face() const { return face_; }
  uint32_t Points() const { return points_; }
  // The font file fontconfig matched for the face (empty until built).
  const std::string& MatchedFile() const;

 private:
  struct Glyphs;
  std::string face_;
  uint32_t points_;
  uint32_t flags_;
  Device* device_ = nullptr;
  std::unique_ptr<Glyphs> glyphs_;
};

}  // namespace platform
