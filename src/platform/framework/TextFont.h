// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A bitmap font made from a system font face: the glyphs of the European alphabets (ASCII, the
// Latin supplements, Cyrillic, typographic quotes and dashes) rasterized once into a texture,
// drawn as one quad per glyph through the device. Texts are UTF-8.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/status/Status.h"

namespace platform {

class Device;

namespace fontflag {
inline constexpr uint32_t Bold = 1, Italic = 2;
inline constexpr uint32_t AsciiOnly = 4;  // glyphs 32 to 126 alone, for a large font of numbers
}  // namespace fontflag

struct TextSize {
  int32_t width = 0, height = 0;
};

// What the fonts drew while a log is kept (the scripted runner's checks of where texts land):
// each line of text with the box its glyphs' advances and the line's height cover.
struct DrawnText {
  std::string text;
  int32_t x = 0, y = 0, width = 0, height = 0;
};
void KeepTextLog(bool keep);
std::vector<DrawnText> TakeTextLog();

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
  Status PrintText(float x, float y, uint32_t color, const std::string& text);

  // The characters of `text` this font cannot draw (outside its glyphs, or not in the face).
  std::u32string MissingGlyphs(const std::string& text) const;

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
