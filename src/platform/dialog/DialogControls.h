// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The controls of a dialog: their state, their layout in pixels and how each kind is drawn.
// The dialog (Dialog.h) owns them and routes focus, keys and the pointer to them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/device/Surface.h"
#include "platform/dialog/DialogPainter.h"
#include "platform/dialog/DialogTemplate.h"

namespace platform {

struct DialogControl {
  ControlTemplate layout;
  Rect rect;  // pixels in the dialog's client area
  std::string text;
  int32_t rangeMin = 0, rangeMax = 100, position = 0;  // trackbar
  bool checked = false;                                // check box

  bool IsPushButton() const { return layout.kind == ControlKind::PushButton || layout.kind == ControlKind::DefPushButton; }
  bool HasStyle(uint32_t style) const { return (layout.styles & style) != 0; }
  // Statics and group boxes let the pointer through to whatever lies under them.
  bool Interactive() const { return layout.kind != ControlKind::Static && layout.kind != ControlKind::GroupBox; }
};

// How the control looks at the moment it is drawn.
struct ControlLook {
  bool focused = false;
  bool pressed = false;  // pushed in by the pointer (buttons and check boxes)
  bool hot = false;      // under the pointer
};

// Draws the control in the dialog's look.
void DrawControl(DialogPainter& painter, const DialogControl& control, ControlLook state, const DialogLook& look);
// The rounded look's drawing (RoundedControls.cpp).
void DrawRoundedControl(DialogPainter& painter, const DialogControl& control, ControlLook state, const DialogLook& look);

namespace trackbar {

struct Layout {
  int32_t channelLeft = 0, channelRight = 0;  // thumb centres at the range's ends
  int32_t centerY = 0;
  Rect thumb;
};

Layout LayoutOf(const DialogControl& control);
int32_t PageSize(const DialogControl& control);
// The position whose thumb centre lies nearest to pixel column x.
int32_t PositionAt(const DialogControl& control, int32_t x);
void SetRange(DialogControl& control, int32_t minimum, int32_t maximum);
// Clamped to the range.
void SetPosition(DialogControl& control, int64_t position);
// Arrow keys, Home, End, PageUp and PageDown; returns false for any other key.
bool HandleKey(DialogControl& control, uint8_t scanCode);

}  // namespace trackbar

}  // namespace platform
