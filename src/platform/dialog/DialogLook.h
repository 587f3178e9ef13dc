// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How a dialog is drawn: the plain desktop look, or a program's own, in which buttons are
// rounded, shaded pills in the program's colours, fields and boxes have soft corners, and the
// focus glows. The controls, their places and their behaviour are the same in every look.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// A vertical gradient, top to bottom.
struct Shade {
  uint32_t top = 0, bottom = 0;
};

// The colours of one kind of button in each state.
struct ButtonColors {
  Shade face, lit;  // lit: focused, or under a held pointer
  uint32_t border = 0, litBorder = 0;
  uint32_t text = 0, textShadow = 0;
};

struct DialogLook {
  bool rounded = false;  // false: the plain desktop look (dialogcolor in DialogPainter.h)
  // The font the controls' texts are drawn in; empty: the template's own. The layout is always
  // the template font's, so every look puts each control in the same place.
  std::string fontFace;
  uint32_t fontPoints = 0, fontFlags = 0;

  Shade panel;
  uint32_t panelBorder = 0;
  uint32_t text = 0, heading = 0;  // labels; group captions and the box's title
  uint32_t groupFill = 0, groupLine = 0;
  ButtonColors button, defaultButton;
  uint32_t snow = 0;  // lies on the top edge of buttons and the caption bar; 0 for none
  uint32_t field = 0, fieldBorder = 0, selection = 0, selectedText = 0;
  uint32_t channel = 0, channelBorder = 0;
  uint32_t checkMark = 0;
  uint32_t focusGlow = 0;  // with its alpha
  Shade caption;           // the caption bar of a box drawn inside its owner's frame
  uint32_t captionText = 0;
};

// The plain desktop look.
const DialogLook& ClassicDialogLook();

}  // namespace platform
