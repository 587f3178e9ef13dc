// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Overlays.h"

#include <cmath>

namespace app {
namespace {

// Draws flat coloured shapes and shadowed text over the current frame. Rectangles, frames, panels
// and the mute mark all come down to FillQuad, which hands the device two triangles in one call.
// Nothing here sets a blend state, so how a translucent colour mixes with the picture depends on
// the device as the caller left it. Texture stage 0 stays empty afterwards, so a textured draw
// that follows has to set its own.
constexpr uint32_t kMarkColor = 0xFFFFFFFF;
constexpr uint32_t kMarkShadow = 0xC0000000;
constexpr uint32_t kCrossColor = 0xFFE04040;

platform::ScreenVertex Vertex(const Point& p, uint32_t color) { return {p.x, p.y, 0.0f, 1.0f, color, 0.0f, 0.0f}; }

// A bar of `width` pixels from a to b.
void Bar(platform::Device& device, Point a, Point b, float width, uint32_t color) {
  // The quad is the segment pushed half the width to both sides along its normal. For the stroke
  // (13, 4) to (21, 12) at width 2.5, length is about 11.3 and the offset about (-0.88, 0.88).
  const float dx = b.x - a.x, dy = b.y - a.y;
  // Coinciding ends would divide by zero; with 1 instead, both offsets are 0 and the bar shrinks
  // to a point.
  const float length = dx * dx + dy * dy > 0 ? std::sqrt(dx * dx + dy * dy) : 1.0f;
  const float nx = -dy / length * width / 2, ny = dx / length * width / 2;
  FillQuad(device, {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}, color);
}

void Speaker(platform::Device& device, float x, float y, uint32_t color, uint32_t cross) {
  // The casts drop fractions while the cone keeps them, so x and y must be whole for the two to
  // meet at x + 4.
  FillRect(device, static_cast<int32_t>(x), static_cast<int32_t>(y) + 5, 4, 6, color);
  FillQuad(device, {{x + 4, y + 5}, {x + 10, y}, {x + 10, y + 16}, {x + 4, y + 11}}, color);
  Bar(device, {x + 13, y + 4}, {x + 21, y + 12}, 2.5f, cross);
  Bar(device, {x + 21, y + 4}, {x + 13, y + 12}, 2.5f, cross);
}

}  // namespace

void FillQuad(platform::Device& device, const Point (&corners)[4], uint32_t color) {
  // Triangles 0-1-2 and 0-2-3 share the diagonal 0-2, so the corners must run around the outline;
  // a crossed order would not fill the shape.
  const platform::ScreenVertex vertices[6] = {Vertex(corners[0], color), Vertex(corners[1], color),
                                              Vertex(corners[2], color), Vertex(corners[0], color),
                                              Vertex(corners[2], color), Vertex(corners[3], color)};
  device.SetTexture(0, nullptr);
  device.DrawPrimitiveUp(platform::PrimitiveType::TriangleList, 2, vertices, sizeof(platform::ScreenVertex));
}

void FillRect(platform::Device& device, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color) {
  const auto left = static_cast<float>(x), top = static_cast<float>(y);
  // Right and bottom are the far edges: x 10 with width 4 spans 10 to 14.
  const auto right = static_cast<float>(x + width), bottom = static_cast<float>(y + height);
  FillQuad(device, {{left, top}, {right, top}, {right, bottom}, {left, bottom}}, color);
}

void FrameRect(platform::Device& device, int32_t x, int32_t y, int32_t width, int32_t height, int32_t thickness,
               uint32_t color) {
  FillRect(device, x, y, width, thickness, color);
  FillRect(device, x, y + height - thickness, width, thickness, color);
  // The sides fit between the top and bottom strips, so a translucent colour is not laid twice at
  // the corners. Height 20 with thickness 2 leaves sides of 16.
  FillRect(device, x, y + thickness, thickness, height - 2 * thickness, color);
  FillRect(device, x + width - thickness, y + thickness, thickness, height - 2 * thickness, color);
}

void FillPanel(platform::Device& device, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color) {
  constexpr int32_t kCut = 2;
  // Three bands that touch but do not overlap: a 100 by 30 panel becomes 96 by 2, 100 by 26 and 96
  // by 2.
  FillRect(device, x + kCut, y, width - 2 * kCut, kCut, color);
  FillRect(device, x, y + kCut, width, height - 2 * kCut, color);
  FillRect(device, x + kCut, y + height - kCut, width - 2 * kCut, kCut, color);
}

void PrintWithShadow(platform::TextFont& font, int32_t x, int32_t y, uint32_t color, const std::string& text) {
  // Black at three quarters of the text's alpha: 0xFF gives 255 * 3 / 4 = 191, so 0xBF000000.
  const uint32_t shadow = ((color >> 24) * 3 / 4) << 24;
  font.PrintText(static_cast<float>(x + 1), static_cast<float>(y + 1), shadow, text);
  font.PrintText(static_cast<float>(x), static_cast<float>(y), color, text);
}

int32_t TextWidth(const platform::TextFont& font, const std::string& text) {
  platform::TextSize size;
  font.MeasureText(text, &size);
  return size.width;
}

void DrawMuteMark(platform::Device& device, int32_t x, int32_t y) {
  // A dark copy a pixel down and right keeps it seen over snow, as the texts' shadows do.
  Speaker(device, static_cast<float>(x + 1), static_cast<float>(y + 1), kMarkShadow, kMarkShadow);
  Speaker(device, static_cast<float>(x), static_cast<float>(y), kMarkColor, kCrossColor);
}

}  // namespace app
