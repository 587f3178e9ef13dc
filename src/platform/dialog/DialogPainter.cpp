// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog/DialogPainter.h"

#include <algorithm>

#include "platform/framework/TextFont.h"

namespace platform {

DialogPainter::DialogPainter(Surface& frame, TextFont* font, DialogBaseUnits base, Point origin)
    : frame_(frame), font_(font), base_(base), origin_(origin) {}

void DialogPainter::Fill(const Rect& rect, uint32_t color) {
  const int32_t width = static_cast<int32_t>(frame_.Width()), height = static_cast<int32_t>(frame_.Height());
  int32_t left = std::max(rect.left + origin_.x, 0), right = std::min(rect.right + origin_.x, width);
  int32_t top = std::max(rect.top + origin_.y, 0), bottom = std::min(rect.bottom + origin_.y, height);
  if (left >= right || top >= bottom) return;
  for (int32_t y = top; y < bottom; ++y) std::fill(frame_.Row(y) + left, frame_.Row(y) + right, color);
}

void DialogPainter::Outline(const Rect& rect, uint32_t color, int32_t thickness) {
  for (int32_t i = 0; i < thickness; ++i) {
    Rect r = Inset(rect, i);
    if (r.right <= r.left || r.bottom <= r.top) return;
    HorizontalLine(r.left, r.right, r.top, color);
    HorizontalLine(r.left, r.right, r.bottom - 1, color);
    VerticalLine(r.left, r.top, r.bottom, color);
    VerticalLine(r.right - 1, r.top, r.bottom, color);
  }
}

void DialogPainter::DottedOutline(const Rect& rect, uint32_t color) {
  for (int32_t x = rect.left; x < rect.right; ++x) {
    if ((x - rect.left) % 2 == 0) {
      Plot(x, rect.top, color);
      Plot(x, rect.bottom - 1, color);
    }
  }
  for (int32_t y = rect.top; y < rect.bottom; ++y) {
    if ((y - rect.top) % 2 == 0) {
      Plot(rect.left, y, color);
      Plot(rect.right - 1, y, color);
    }
  }
}

void DialogPainter::HorizontalLine(int32_t left, int32_t right, int32_t y, uint32_t color) {
  Fill({left, y, right, y + 1}, color);
}

void DialogPainter::VerticalLine(int32_t x, int32_t top, int32_t bottom, uint32_t color) {
  Fill({x, top, x + 1, bottom}, color);
}

int32_t DialogPainter::TextWidth(const std::string& text) const {
  TextSize size;
  if (font_ && font_->MeasureText(text, &size) == kOk && (size.cx > 0 || text.empty())) return size.cx;
  return static_cast<int32_t>(text.size()) * base_.x;
}

int32_t DialogPainter::LineHeight() const { return base_.y; }

void DialogPainter::Text(int32_t x, int32_t y, const std::string& text, uint32_t color) {
  if (font_ && !text.empty())
    font_->PrintText(static_cast<float>(x + origin_.x), static_cast<float>(y + origin_.y), color, text);
}

void DialogPainter::Plot(int32_t x, int32_t y, uint32_t color) {
  x += origin_.x;
  y += origin_.y;
  if (x < 0 || y < 0 || x >= static_cast<int32_t>(frame_.Width()) || y >= static_cast<int32_t>(frame_.Height())) return;
  frame_.Row(static_cast<uint32_t>(y))[x] = color;
}

}  // namespace platform
