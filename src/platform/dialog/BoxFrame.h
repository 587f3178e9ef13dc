// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a desktop draws around a dialog window, for a dialog drawn inside its owner's frame
// instead: a border, a caption bar with the title, and a close box.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dialog/DialogPainter.h"

namespace platform {

struct BoxFrame {
  Rect outer;     // the whole box, border included, in the owner's frame
  Rect caption;   // the caption bar
  Rect closeBox;  // inside the caption bar, at its right
  Rect client;    // the dialog's client area
};

// The box around a client area of clientWidth × clientHeight, centred in an area of
// areaWidth × areaHeight (and kept inside it where it fits), for text lineHeight high.
BoxFrame PlaceBoxFrame(int32_t clientWidth, int32_t clientHeight, int32_t lineHeight, int32_t areaWidth,
                       int32_t areaHeight);

// The owner's picture darkened to half into `frame`, so the box stands out and the picture
// still shows; black where there is none.
void DimPicture(const Surface* picture, Surface& frame);

// Draws the box in `look`: its border, the caption bar, the close box (pushed in while
// `closePressed`) and the client area's background, which the dialog's controls go on.
void DrawBoxFrame(DialogPainter& painter, const BoxFrame& box, const std::string& caption, bool closePressed,
                  const DialogLook& look);

}  // namespace platform
