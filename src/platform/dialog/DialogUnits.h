// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Dialog units to pixels, the way desktop dialogs convert them: a horizontal unit is a quarter
// of the dialog font's average character width, a vertical unit an eighth of its height.
#pragma once

#include <cstdint>

#include "platform/device/Surface.h"
#include "platform/dialog/DialogTemplate.h"

namespace platform {

class TextFont;

struct DialogBaseUnits {
  int32_t x = 6;   // average character width in pixels
  int32_t y = 13;  // character height in pixels
};

// The sample whose width, divided by its 52 letters, gives the average character width.
inline constexpr const char* kAverageWidthSample = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// number × numerator / denominator, rounded half away from zero; 0 for a zero denominator.
int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator);

// Base units measured from a built font; a font that measures nothing keeps the defaults.
DialogBaseUnits BaseUnitsOf(const TextFont& font);

int32_t HorizontalPixels(int32_t dialogUnits, DialogBaseUnits base);
int32_t VerticalPixels(int32_t dialogUnits, DialogBaseUnits base);
// Position and size convert separately, as the desktop does when it creates the controls.
Rect ControlRectInPixels(const ControlTemplate& control, DialogBaseUnits base);

}  // namespace platform
