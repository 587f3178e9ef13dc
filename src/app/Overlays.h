// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Shapes the game draws over its pictures without an image of their own: plain filled quads in
// one colour, for the mute mark, the panels behind texts and the keyboard's focus.
#pragma once

#include <cstdint>

#include <string>

#include "platform/device/Device.h"
#include "platform/framework/TextFont.h"

namespace app {

struct Point {
  float x = 0, y = 0;
};

// A quad through four corners in order, in ARGB over what is there.
void FillQuad(platform::Device& device, const Point (&corners)[4], uint32_t color);
void FillRect(platform::Device& device, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color);
// A frame of `thickness` pixels just inside the rectangle.
void FrameRect(platform::Device& device, int32_t x, int32_t y, int32_t width, int32_t height, int32_t thickness,
               uint32_t color);

// A panel behind texts with its corners cut by two pixels, so that it reads as soft.
void FillPanel(platform::Device& device, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color);

// Text as every text of the game is drawn: over a dark copy of itself one pixel right and down,
// which keeps light text readable over bright pictures and fades with the text.
void PrintWithShadow(platform::TextFont& font, int32_t x, int32_t y, uint32_t color, const std::string& text);
int32_t TextWidth(const platform::TextFont& font, const std::string& text);

// The mark of muted sound: a small loudspeaker with a cross, its top-left at (x, y), 22 by 16.
inline constexpr int32_t kMuteMarkWidth = 22, kMuteMarkHeight = 16;
// Where the game shows it: the top right corner, clear of the HUD and the buttons.
inline constexpr int32_t kMuteMarkX = 640 - 8 - kMuteMarkWidth, kMuteMarkY = 8;
void DrawMuteMark(platform::Device& device, int32_t x, int32_t y);

}  // namespace app
