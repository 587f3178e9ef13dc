// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The few drawing operations a plain desktop dialog needs: filled and outlined rectangles,
// dotted focus rectangles, lines, and text through a TextFont. Rectangles are written straight
// into the frame (clipped to it); text goes through the device the font was built for. All
// positions are the dialog's own, counted from `origin` in the frame: the top left of its own
// window, or wherever the box lies in its owner's frame.
#pragma once

#include <cstdint>
#include <string>

#include "platform/device/Surface.h"
#include "platform/dialog/DialogLook.h"
#include "platform/dialog/DialogUnits.h"

namespace platform {

class TextFont;

struct Point {
  int32_t x = 0, y = 0;
};

namespace dialogcolor {
inline constexpr uint32_t Face = 0xFFF0F0F0, Text = 0xFF000000, Window = 0xFFFFFFFF, Shadow = 0xFFA0A0A0,
                          DarkShadow = 0xFF696969, Highlight = 0xFFFFFFFF, ButtonFace = 0xFFE1E1E1,
                          ButtonBorder = 0xFFADADAD, Accent = 0xFF0078D7, PressedFace = 0xFFCCE4F7,
                          PressedBorder = 0xFF005499, EditBorder = 0xFF7A7A7A, SelectedText = 0xFFFFFFFF,
                          Channel = 0xFFE7EAEA;
}

class DialogPainter {
 public:
  // `font` may be null: text is then measured from the base units and not drawn.
  DialogPainter(Surface& frame, TextFont* font, DialogBaseUnits base, Point origin = {});

  void Fill(const Rect& rect, uint32_t color);
  void Outline(const Rect& rect, uint32_t color, int32_t thickness = 1);
  // Every other pixel along the border, as desktop focus rectangles are drawn.
  void DottedOutline(const Rect& rect, uint32_t color);
  void HorizontalLine(int32_t left, int32_t right, int32_t y, uint32_t color);
  void VerticalLine(int32_t x, int32_t top, int32_t bottom, uint32_t color);

  // Smooth shapes for the rounded look, blended over what is there by their colour's alpha and
  // by how much of each pixel they cover. A gradient runs over the rows drawn, which `clip`
  // (when given) narrows.
  void FillRounded(const Rect& rect, float radius, Shade shade, const Rect* clip = nullptr);
  void StrokeRounded(const Rect& rect, float radius, float width, uint32_t color);
  // A band lying on the top edge of a rounded shape, about `depth` pixels deep, its lower edge
  // wavy like fallen snow.
  void Cap(const Rect& rect, float radius, float depth, uint32_t color);
  // A straight stroke `width` pixels wide with round ends, between points in pixels.
  void Stroke(float x0, float y0, float x1, float y1, float width, uint32_t color);

  int32_t TextWidth(const std::string& text) const;
  // The text, or as much of it as fits in `width` followed by "...".
  std::string Fitted(const std::string& text, int32_t width) const;
  int32_t LineHeight() const { return lineHeight_; }
  void Text(int32_t x, int32_t y, const std::string& text, uint32_t color);

 private:
  void Plot(int32_t x, int32_t y, uint32_t color);
  void Blend(int32_t x, int32_t y, uint32_t color, float coverage);
  // The pixels of the frame `rect` may touch, in the dialog's own positions.
  Rect Clipped(const Rect& rect) const;

  Surface& frame_;
  TextFont* font_;
  DialogBaseUnits base_;
  Point origin_;
  int32_t lineHeight_;
};

inline Rect Inset(const Rect& rect, int32_t by) {
  return {rect.left + by, rect.top + by, rect.right - by, rect.bottom - by};
}
inline bool Contains(const Rect& rect, int32_t x, int32_t y) {
  return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

}  // namespace platform
