// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog/BoxFrame.h"

#include <algorithm>

namespace platform {
namespace {

constexpr int32_t kBorder = 2;

}  // namespace

BoxFrame PlaceBoxFrame(int32_t clientWidth, int32_t clientHeight, int32_t lineHeight, int32_t areaWidth,
                       int32_t areaHeight) {
  const int32_t captionHeight = lineHeight + 8;
  const int32_t width = clientWidth + 2 * kBorder, height = clientHeight + captionHeight + 2 * kBorder;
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
  const uint32_t width = picture ? std::min(picture->Width(), frame.Width()) : 0;
  const uint32_t height = picture ? std::min(picture->Height(), frame.Height()) : 0;
  for (uint32_t y = 0; y < frame.Height(); ++y) {
    uint32_t* row = frame.Row(y);
    const uint32_t* from = y < height ? picture->Row(y) : nullptr;
    for (uint32_t x = 0; x < frame.Width(); ++x)
      row[x] = from && x < width ? 0xFF000000u | ((from[x] >> 1) & 0x007F7F7Fu) : 0xFF000000u;
  }
}

void DrawBoxFrame(DialogPainter& painter, const BoxFrame& box, const std::string& caption, bool closePressed) {
  painter.Outline(box.outer, dialogcolor::DarkShadow);
  painter.Outline(Inset(box.outer, 1), dialogcolor::Face);
  painter.Fill(box.caption, dialogcolor::Face);
  painter.HorizontalLine(box.caption.left, box.caption.right, box.caption.bottom - 1, dialogcolor::ButtonBorder);
  painter.Text(box.caption.left + 6, box.caption.top + (box.caption.bottom - box.caption.top - painter.LineHeight()) / 2,
               caption, dialogcolor::Text);
  const Rect& close = box.closeBox;
  painter.Fill(close, closePressed ? dialogcolor::PressedFace : dialogcolor::Face);
  if (closePressed) painter.Outline(close, dialogcolor::PressedBorder);
  // A cross of two diagonals, two pixels thick, inside the close box.
  const int32_t size = close.right - close.left, inset = size / 4;
  for (int32_t i = inset; i < size - inset; ++i) {
    painter.Fill({close.left + i, close.top + i, close.left + i + 2, close.top + i + 1}, dialogcolor::Text);
    painter.Fill({close.right - i - 2, close.top + i, close.right - i, close.top + i + 1}, dialogcolor::Text);
  }
}

}  // namespace platform
