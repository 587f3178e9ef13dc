// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Dialog units to pixels, the way desktop dialogs convert them: a horizontal unit is a quarter
// of the dialog font's average character width, a vertical unit an eighth of its height.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/device/Surface.h"
#include "platform/dialog/DialogTemplate.h"

namespace platform {

class Device;
class TextFont;
struct DialogLook;

// A check box's square and the gap before its text, in pixels.
inline constexpr int32_t kCheckBoxSize = 13, kCheckBoxGap = 4;

struct DialogBaseUnits {
  int32_t x = 6;   // average character width in pixels
  int32_t y = 13;  // character height in pixels
};

// The sample whose width, divided by its 52 letters, gives the average character width.
inline constexpr const char* kAverageWidthSample = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// number × numerator / denominator, rounded half away from zero; 0 for a zero denominator.
int32_t ScaleRounded(int32_t number, int32_t numerator, int32_t denominator);

// Base units measured from a built font; a font that measures nothing keeps the defaults.
DialogBaseUnits BaseUnitsOf(const TextFont& font);

int32_t HorizontalPixels(int32_t dialogUnits, DialogBaseUnits base);
int32_t VerticalPixels(int32_t dialogUnits, DialogBaseUnits base);
// Position and size convert separately, as the desktop does when it creates the controls.
Rect ControlRectInPixels(const ControlTemplate& control, DialogBaseUnits base);

// Texts measured in a template's font and in a look's (the wider of the two), for laying a
// template out around its captions before the dialog is made; the units are the template's.
class TemplateTextMeasure {
 public:
  explicit TemplateTextMeasure(const DialogTemplate& dialogTemplate, const DialogLook* look = nullptr);
  ~TemplateTextMeasure();
  TemplateTextMeasure(const TemplateTextMeasure&) = delete;
  TemplateTextMeasure& operator=(const TemplateTextMeasure&) = delete;

  // The text's width in pixels; 0 when the font could not be made.
  int32_t Pixels(const std::string& text) const;
  // The dialog units that hold `pixels`, rounded up.
  int32_t DialogUnitsFor(int32_t pixels) const;
  DialogBaseUnits Base() const { return base_; }

 private:
  std::unique_ptr<Device> device_;
  std::unique_ptr<TextFont> font_;
  std::unique_ptr<TextFont> lookFont_;
  bool built_ = false;
  DialogBaseUnits base_;
};

}  // namespace platform
