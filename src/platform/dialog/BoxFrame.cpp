// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog/BoxFrame.h"

#include <algorithm>

namespace platform {
namespace {

// Lays out, dims and paints the window dressing of a dialog drawn inside its owner's frame.
// PlaceBoxFrame works out the rectangles from the client size and the line height, and
// DrawBoxFrame paints from those same rectangles, in the flat or the rounded style as the look
// says. DimPicture writes every pixel of the frame, so it has to run before the box is drawn.
constexpr int32_t kBorder = 2;
constexpr float kRoundedCorner = 8;

// The cross in a close box, two pixels thick.
void DrawCross(DialogPainter& painter, const Rect& close, uint32_t color) {
  const float inset = static_cast<float>(close.right - close.left) * 0.3f;
  const float left = static_cast<float>(close.left) + inset, right = static_cast<float>(close.right) - inset;
  const float top = static_cast<float>(close.top) + inset, bottom = static_cast<float>(close.bottom) - inset;
  painter.Stroke(left, top, right, bottom, 2, color);
  painter.Stroke(right, top, left, bottom, 2, color);
}

// A card with soft corners and a shadow under it; a shaded caption bar with snow along its top;
// a round close box in the default button's colours.
void DrawRoundedBoxFrame(DialogPainter& painter, const BoxFrame& box, const std::string& caption, bool closePressed,
                         const DialogLook& look) {
  // The shadow goes down first, 2 pixels right and 4 down, so that the card painted over it leaves
  // only a rim showing.
  const Rect shadow{box.outer.left + 2, box.outer.top + 4, box.outer.right + 2, box.outer.bottom + 4};
  painter.FillRounded(shadow, kRoundedCorner + 2, {0x70000000, 0x70000000});
  painter.FillRounded(box.outer, kRoundedCorner, look.panel);
  const Rect bar{box.outer.left, box.outer.top, box.outer.right, box.caption.bottom};
  painter.FillRounded(bar, kRoundedCorner, look.caption, &bar);
  // Square lower corners for the bar: it runs into the panel below.
  painter.FillRounded({bar.left, bar.bottom - static_cast<int32_t>(kRoundedCorner), bar.right, bar.bottom}, 0,
                      {look.caption.bottom, look.caption.bottom});
  if (look.snow) painter.Cap(bar, kRoundedCorner, 4, look.snow);
  // Stroked after the panel and the bar, which both reach the edge of the outer box and would
  // cover the border.
  painter.StrokeRounded(box.outer, kRoundedCorner, 1.5f, look.panelBorder);
  const int32_t textTop = box.caption.top + (box.caption.bottom - box.caption.top - painter.LineHeight()) / 2 + 1;
  painter.Text(box.caption.left + 8, textTop + 1, caption, look.button.textShadow);
  painter.Text(box.caption.left + 8, textTop, caption, look.captionText);
  const Rect& close = box.closeBox;
  // While pressed, the lit shade is also turned upside down, so the round button looks pushed in.
  const Shade face = closePressed ? look.defaultButton.lit : look.defaultButton.face;
  painter.FillRounded(close, static_cast<float>(close.right - close.left) / 2, closePressed ? Shade{face.bottom, face.top} : face);
  painter.StrokeRounded(close, static_cast<float>(close.right - close.left) / 2, 1.2f, look.defaultButton.border);
  DrawCross(painter, close, look.defaultButton.text);
}


}  // namespace

BoxFrame PlaceBoxFrame(int32_t clientWidth, int32_t clientHeight, int32_t lineHeight, int32_t areaWidth,
                       int32_t areaHeight) {
  // With a line height of 16 and a 300 by 200 client in a 640 by 480 area, the caption is 24 high
  // and the box 304 by 228, placed at (168, 126). The close box is then 18 square, from (449,
  // 131), and the client starts at (170, 152).
  const int32_t captionHeight = lineHeight + 8;
  const int32_t width = clientWidth + 2 * kBorder, height = clientHeight + captionHeight + 2 * kBorder;
  // A box larger than the area is pinned to 0 and runs over at the right or bottom, which keeps
  // the start of the caption in view.
  const int32_t left = std::max((areaWidth - width) / 2, 0), top = std::max((areaHeight - height) / 2, 0);
  BoxFrame box;
  box.outer = {left, top, left + width, top + height};
  box.caption = {left + kBorder, top + kBorder, left + width - kBorder, top + kBorder + captionHeight};
  const int32_t closeSize = captionHeight - 6;
  box.closeBox = {box.caption.right - 3 - closeSize, box.caption.top + 3, box.caption.right - 3,
                  box.caption.top + 3 + closeSize};
  box.client = {left + kBorder, box.caption.bottom, left + kBorder + clientWidth, box.caption.bottom + clientHeight};
  return box;
}

void DimPicture(const Surface* picture, Surface& frame) {
  // A null picture counts as 0 by 0, so the row test below fails before the pointer is used.
  const uint32_t width = picture ? std::min(picture->Width(), frame.Width()) : 0;
  const uint32_t height = picture ? std::min(picture->Height(), frame.Height()) : 0;
  for (uint32_t y = 0; y < frame.Height(); ++y) {
    uint32_t* row = frame.Row(y);
    const uint32_t* from = y < height ? picture->Row(y) : nullptr;
    // The shift halves the three colour channels at once, and the mask drops the bit each one
    // passes to its neighbour: 0xFF804020 becomes 0xFF402010. Pixels beyond the picture turn
    // opaque black.
    for (uint32_t x = 0; x < frame.Width(); ++x)
      row[x] = from && x < width ? 0xFF000000u | ((from[x] >> 1) & 0x007F7F7Fu) : 0xFF000000u;
  }
}

void DrawBoxFrame(DialogPainter& painter, const BoxFrame& box, const std::string& caption, bool closePressed,
                  const DialogLook& look) {
  if (look.rounded) return DrawRoundedBoxFrame(painter, box, caption, closePressed, look);
  painter.Fill(box.client, dialogcolor::Face);
  painter.Outline(box.outer, dialogcolor::DarkShadow);
  // This outline lies one pixel inside the first, within the kBorder pixels left around the
  // caption and client.
  painter.Outline(Inset(box.outer, 1), dialogcolor::Face);
  painter.Fill(box.caption, dialogcolor::Face);
  painter.HorizontalLine(box.caption.left, box.caption.right, box.caption.bottom - 1, dialogcolor::ButtonBorder);
  painter.Text(box.caption.left + 6, box.caption.top + (box.caption.bottom - box.caption.top - painter.LineHeight()) / 2,
               caption, dialogcolor::Text);
  const Rect& close = box.closeBox;
  painter.Fill(close, closePressed ? dialogcolor::PressedFace : dialogcolor::Face);
  if (closePressed) painter.Outline(close, dialogcolor::PressedBorder);
  DrawCross(painter, close, dialogcolor::Text);
}

}  // namespace platform
