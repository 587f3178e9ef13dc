// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Dialog templates as plain data: what a desktop dialog resource holds, in template order.
// Positions and sizes are in dialog units, converted to pixels from the dialog font when the
// dialog is created (DialogUnits.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class ControlKind : uint8_t { PushButton, DefPushButton, Static, GroupBox, Edit, Trackbar, CheckBox };

// Styles of a control: how it takes the focus, shows its text and acts on a click.
namespace controlstyle {
inline constexpr uint32_t TabStop = 1u << 0,  // Tab and Shift+Tab stop here
    ReadOnly = 1u << 1,                       // edit: the user cannot change the text
    CenterText = 1u << 2,                     // text centred horizontally
    Border = 1u << 3,                         // a thin frame around the control
    AutoCheck = 1u << 4,                      // check box: toggles itself when clicked
    CenterVertically = 1u << 5;               // text centred vertically
}

inline constexpr int32_t kNoControlId = -1;

struct ControlTemplate {
  int32_t id = kNoControlId;
  ControlKind kind = ControlKind::Static;
  std::string text;
  int32_t x = 0, y = 0, width = 0, height = 0;  // dialog units
  uint32_t styles = 0;
};

struct DialogTemplate {
  std::string caption;
  int32_t width = 0, height = 0;  // dialog units
  std::string fontFace;
  uint32_t fontPoints = 8;
  std::vector<ControlTemplate> controls;  // template order, which is also the tab order
};

}  // namespace platform
