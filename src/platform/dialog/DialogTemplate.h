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

// Styles of the dialog window itself.
namespace dialogstyle {
inline constexpr uint32_t Popup = 1u << 0, Caption = 1u << 1, SystemMenu = 1u << 2, ModalFrame = 1u << 3,
                          CenterOnOwner = 1u << 4, SetForeground = 1u << 5, SetFont = 1u << 6;
}
namespace dialogexstyle {
inline constexpr uint32_t ToolWindow = 1u << 0;
}

// Styles of a control. Only the ones the toolkit acts on change anything; the rest are kept so
// a template reads like its resource.
namespace controlstyle {
inline constexpr uint32_t TabStop = 1u << 0,      // Tab and Shift+Tab stop here
    Group = 1u << 1,                              // starts a group of controls
    ReadOnly = 1u << 2,                           // edit: the user cannot change the text
    CenterText = 1u << 3,                         // text centred horizontally
    Border = 1u << 4,                             // a thin frame around the control
    AutoCheck = 1u << 5,                          // check box: toggles itself when clicked
    NoTicks = 1u << 6,                            // trackbar: no tick marks
    BothSides = 1u << 7,                          // trackbar: a rectangular thumb
    AutoHScroll = 1u << 8,                        // edit: text scrolls instead of wrapping
    CenterVertically = 1u << 9,                   // text (or image) centred vertically
    LeftText = 1u << 10;                          // static: text aligned left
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
  uint32_t styles = 0;
  uint32_t exStyles = 0;
  std::vector<ControlTemplate> controls;  // template order, which is also the tab order
};

}  // namespace platform
