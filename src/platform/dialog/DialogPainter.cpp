// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog/DialogPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/framework/TextFont.h"

namespace platform {

namespace {

// How far pixel centre (px, py) lies outside a rectangle with corners rounded by `radius`
// (negative inside), in pixels.
float RoundedDistance(const Rect& rect, float radius, float px, float py) {
  const float halfWidth = static_cast<float>(rect.right - rect.left) / 2, halfHeight = static_cast<float>(rect.bottom - rect.top) / 2;
  // A radius larger than half the shorter side is cut to that half, so a 100 by 20 rectangle asked
  // for radius 50 gets 10 and becomes a pill.
  radius = std::clamp(radius, 0.0f, std::min(halfWidth, halfHeight));
  // qx and qy measure how far the point lies beyond the rectangle shrunk by `radius`. For a 100 by
  // 20 rectangle at 0,0 with radius 10, the corner pixel centre (0.5, 0.5) gives 9.5 and 9.5;
  // their hypotenuse, 13.4, less the radius is 3.4, so the pixel is outside.
  const float qx = std::fabs(px - static_cast<float>(rect.left) - halfWidth) - (halfWidth - radius);
  const float qy = std::fabs(py - static_cast<float>(rect.top) - halfHeight) - (halfHeight - radius);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Turns a distance into a ramp one pixel wide centred on the edge: -0.5 or less gives 1, 0 gives
// 0.5, and 0.5 or more gives 0.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

uint32_t Channel(uint32_t color, int shift) { return (color >> shift) & 0xFF; }

// Mixes all four bytes separately, alpha included. `t` must stay within 0 to 1, or a byte could
// spill into its neighbour. Halfway from 0xFF000000 to 0xFFFFFFFF, 127.5 rounds to 128, giving
// 0xFF808080.
uint32_t Mix(uint32_t from, uint32_t to, float t) {
  uint32_t mixed = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const float value = static_cast<float>(Channel(from, shift)) * (1 - t) + static_cast<float>(Channel(to, shift)) * t;
    mixed |= static_cast<uint32_t>(std::lround(value)) << shift;
  }
  return mixed;
}

}  // namespace

// The painter keeps a reference to the frame and the bare font pointer, so both must outlive it.
// The line height stays at the base unit unless the font can be measured.
DialogPainter::DialogPainter(Surface& frame, TextFont* font, DialogBaseUnits base, Point origin)
    : frame_(frame), font_(font), base_(base), origin_(origin), lineHeight_(base.y) {
  TextSize size;
  if (font_ && font_->MeasureText(kAverageWidthSample, &size) == kOk && size.height > 0) lineHeight_ = size.height;
}

// Moves the frame's bounds into dialog positions: with origin (100, 50), a 640 by 480 frame spans
// x -100 to 540 and y -50 to 430. The result may be empty or inverted, in which case the callers'
// loops do not run.
Rect DialogPainter::Clipped(const Rect& rect) const {
  return {std::max(rect.left, -origin_.x), std::max(rect.top, -origin_.y),
          std::min(rect.right, static_cast<int32_t>(frame_.Width()) - origin_.x),
          std::min(rect.bottom, static_cast<int32_t>(frame_.Height()) - origin_.y)};
}

// Does no bounds check of its own: callers must pass only pixels from an area returned by Clipped.
void DialogPainter::Blend(int32_t x, int32_t y, uint32_t color, float coverage) {
  const float alpha = coverage * static_cast<float>(Channel(color, 24)) / 255.0f;
  if (alpha <= 0.0f) return;
  uint32_t& pixel = frame_.Row(static_cast<uint32_t>(y + origin_.y))[x + origin_.x];
  // Mix blends the alpha byte too, so it is replaced here to keep the frame's pixel opaque.
  pixel = 0xFF000000u | (Mix(pixel, color, std::min(alpha, 1.0f)) & 0x00FFFFFFu);
}

void DialogPainter::FillRounded(const Rect& rect, float radius, Shade shade, const Rect* clip) {
  Rect area = Clipped(rect);
  // `clip` limits only the pixels visited. Distances are still taken from `rect`, so a partly
  // drawn shape keeps its true corners.
  if (clip) area = {std::max(area.left, clip->left), std::max(area.top, clip->top), std::min(area.right, clip->right),
                    std::min(area.bottom, clip->bottom)};
  // One less than the row count, so that the last row gets exactly `bottom`; at least 1, so that a
  // single row does not divide by zero.
  const float rows = static_cast<float>(std::max(area.bottom - area.top - 1, 1));
  for (int32_t y = area.top; y < area.bottom; ++y) {
    const uint32_t color = Mix(shade.top, shade.bottom, static_cast<float>(y - area.top) / rows);
    for (int32_t x = area.left; x < area.right; ++x)
      Blend(x, y, color, Coverage(RoundedDistance(rect, radius, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)));
  }
}

void DialogPainter::StrokeRounded(const Rect& rect, float radius, float width, uint32_t color) {
  const Rect area = Clipped(rect);
  for (int32_t y = area.top; y < area.bottom; ++y) {
    for (int32_t x = area.left; x < area.right; ++x) {
      const float distance = RoundedDistance(rect, radius, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      // The shape less the same shape shrunk by `width` leaves a band just inside the edge. With
      // width 1, distance -0.5 gives 1 - 0 and distance -1.5 gives 1 - 1.
      Blend(x, y, color, Coverage(distance) - Coverage(distance + width));
    }
  }
}

void DialogPainter::Cap(const Rect& rect, float radius, float depth, uint32_t color) {
  // The two waves add at most 1.8 pixels and the soft edge half a pixel, so four extra rows hold
  // the whole lower edge.
  const Rect area = Clipped({rect.left, rect.top, rect.right, rect.top + static_cast<int32_t>(std::ceil(depth)) + 4});
  for (int32_t x = area.left; x < area.right; ++x) {
    // Counted from the shape's left side, so the wave keeps its form wherever the shape is placed.
    const float at = static_cast<float>(x - rect.left);
    const float lower = static_cast<float>(rect.top) + depth + 1.2f * std::sin(at * 0.31f) + 0.6f * std::sin(at * 0.83f + 1.0f);
    for (int32_t y = area.top; y < area.bottom; ++y) {
      const float cy = static_cast<float>(y) + 0.5f;
      Blend(x, y, color, Coverage(RoundedDistance(rect, radius, static_cast<float>(x) + 0.5f, cy)) * Coverage(cy - lower));
    }
  }
}

void DialogPainter::Stroke(float x0, float y0, float x1, float y1, float width, uint32_t color) {
  const Rect area = Clipped({static_cast<int32_t>(std::floor(std::min(x0, x1) - width)),
                             static_cast<int32_t>(std::floor(std::min(y0, y1) - width)),
                             static_cast<int32_t>(std::ceil(std::max(x0, x1) + width)),
                             static_cast<int32_t>(std::ceil(std::max(y0, y1) + width))});
  // The floor keeps the division below defined when both ends coincide; the stroke is then a round
  // dot.
  const float dx = x1 - x0, dy = y1 - y0, length2 = std::max(dx * dx + dy * dy, 1e-6f);
  for (int32_t y = area.top; y < area.bottom; ++y) {
    for (int32_t x = area.left; x < area.right; ++x) {
      const float px = static_cast<float>(x) + 0.5f - x0, py = static_cast<float>(y) + 0.5f - y0;
      // The nearest point of the segment, as a fraction of its length. Clamping makes the ends
      // round: from (0, 0) to (10, 0), pixel centre (12.5, 0.5) gives 1.25, cut to 1, and is
      // measured from (10, 0).
      const float t = std::clamp((px * dx + py * dy) / length2, 0.0f, 1.0f);
      Blend(x, y, color, Coverage(std::hypot(px - t * dx, py - t * dy) - width / 2));
    }
  }
}

void DialogPainter::Fill(const Rect& rect, uint32_t color) {
  const int32_t width = static_cast<int32_t>(frame_.Width()), height = static_cast<int32_t>(frame_.Height());
  int32_t left = std::max(rect.left + origin_.x, 0), right = std::min(rect.right + origin_.x, width);
  int32_t top = std::max(rect.top + origin_.y, 0), bottom = std::min(rect.bottom + origin_.y, height);
  // std::fill needs an ordered range, so a rectangle that is empty or wholly off the frame must
  // stop here.
  if (left >= right || top >= bottom) return;
  for (int32_t y = top; y < bottom; ++y) std::fill(frame_.Row(y) + left, frame_.Row(y) + right, color);
}

// Draws one ring per pixel of thickness, working inwards, and stops once a ring has no area: a 5
// by 5 rectangle takes at most three.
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
    // Counted from the rectangle's own corner, so the dots move with it instead of following a
    // grid fixed to the frame.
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

// Drops bytes from the end until the rest fits together with the dots. When not even the dots fit,
// they are returned alone and may be wider than `width`.
std::string DialogPainter::Fitted(const std::string& text, int32_t width) const {
  if (TextWidth(text) <= width) return text;
  std::string shortened = text;
  while (!shortened.empty() && TextWidth(shortened + "...") > width) shortened.pop_back();
  return shortened + "...";
}

int32_t DialogPainter::TextWidth(const std::string& text) const {
  TextSize size;
  // A width of zero for text that isn't empty counts as a failed measurement and falls through to
  // the estimate: five bytes at a base width of 6 give 30.
  if (font_ && font_->MeasureText(text, &size) == kOk && (size.width > 0 || text.empty())) return size.width;
  return static_cast<int32_t>(text.size()) * base_.x;
}

void DialogPainter::Text(int32_t x, int32_t y, const std::string& text, uint32_t color) {
  if (font_ && !text.empty())
    font_->PrintText(static_cast<float>(x + origin_.x), static_cast<float>(y + origin_.y), color, text);
}

// Checks each pixel against the frame after adding the origin, since DottedOutline passes
// positions it has not clipped.
void DialogPainter::Plot(int32_t x, int32_t y, uint32_t color) {
  x += origin_.x;
  y += origin_.y;
  if (x < 0 || y < 0 || x >= static_cast<int32_t>(frame_.Width()) || y >= static_cast<int32_t>(frame_.Height())) return;
  frame_.Row(static_cast<uint32_t>(y))[x] = color;
}

}  // namespace platform
