// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog/DialogUnits.h"

#include <algorithm>
#include <cstdlib>

#include "platform/device/Device.h"
#include "platform/dialog/DialogLook.h"
#include "platform/framework/TextFont.h"

namespace platform {

// Converts dialog units to pixels through one rounding division, on base units measured from a
// built font. TemplateTextMeasure builds the template's font on a device of its own and takes the
// base units from it. It then measures captions in that font and, where a look names a face, in
// the look's font as well. If the template's font cannot be built, the default units stay and
// widths read as 0.
int32_t ScaleRounded(int32_t number, int32_t numerator, int32_t denominator) {
  if (denominator == 0) return 0;
  int64_t product = static_cast<int64_t>(number) * numerator;
  int64_t half = std::llabs(denominator) / 2;
  bool negative = (product < 0) != (denominator < 0);
  // Rounding works on the magnitude and the sign is put back after: 7 × 6 / 4 gives (42 + 2) / 4 =
  // 11, and -7 gives -11.
  int64_t magnitude = (std::llabs(product) + half) / std::llabs(denominator);
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

DialogBaseUnits BaseUnitsOf(const TextFont& font) {
  DialogBaseUnits base;
  TextSize size;
  if (font.MeasureText(kAverageWidthSample, &size) != kOk || size.width <= 0 || size.height <= 0) return base;
  // Half of 52 is added to round to the nearest: a sample 340 pixels wide gives 366 / 52 = 7.
  base.x = (size.width + 26) / 52;
  base.y = size.height;
  if (base.x < 1) base.x = 1;
  return base;
}

int32_t HorizontalPixels(int32_t dialogUnits, DialogBaseUnits base) { return ScaleRounded(dialogUnits, base.x, 4); }
int32_t VerticalPixels(int32_t dialogUnits, DialogBaseUnits base) { return ScaleRounded(dialogUnits, base.y, 8); }

Rect ControlRectInPixels(const ControlTemplate& control, DialogBaseUnits base) {
  Rect rect;
  rect.left = HorizontalPixels(control.x, base);
  rect.top = VerticalPixels(control.y, base);
  rect.right = rect.left + HorizontalPixels(control.width, base);
  rect.bottom = rect.top + VerticalPixels(control.height, base);
  return rect;
}

TemplateTextMeasure::TemplateTextMeasure(const DialogTemplate& dialogTemplate, const DialogLook* look)
    : device_(std::make_unique<Device>()),
      font_(std::make_unique<TextFont>(dialogTemplate.fontFace, dialogTemplate.fontPoints)) {
  built_ = font_->BuildDeviceObjects(device_.get()) == kOk;
  if (built_) base_ = BaseUnitsOf(*font_);
  if (look && !look->fontFace.empty()) {
    lookFont_ = std::make_unique<TextFont>(look->fontFace, look->fontPoints, look->fontFlags);
    // Without this font, Pixels measures in the template's font alone.
    if (lookFont_->BuildDeviceObjects(device_.get()) != kOk) lookFont_.reset();
  }
}

TemplateTextMeasure::~TemplateTextMeasure() = default;

int32_t TemplateTextMeasure::Pixels(const std::string& text) const {
  TextSize size, inLook;
  if (!built_ || font_->MeasureText(text, &size) != kOk) return 0;
  if (lookFont_ && lookFont_->MeasureText(text, &inLook) == kOk) return std::max(size.width, inLook.width);
  return size.width;
}

// With a base of 6, 10 pixels need (40 + 5) / 6 = 7 units.
int32_t TemplateTextMeasure::DialogUnitsFor(int32_t pixels) const { return (pixels * 4 + base_.x - 1) / base_.x; }

}  // namespace platform
