// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog/DialogControls.h"

#include <algorithm>

#include "platform/keyboard/Keyboard.h"

namespace platform {
namespace {


// a × b / c rounded to nearest, for non-negative a and b and positive c; wide enough for any
// int32 range.
int64_t Scale(int64_t a, int64_t b, int64_t c) { return (a * b + c / 2) / c; }

// A height greater than the rectangle's gives a top above it, so tall text sticks out on both
// sides.
int32_t CenteredTop(const Rect& rect, int32_t height) { return rect.top + (rect.bottom - rect.top - height) / 2; }

// Where a line of text starts inside `rect`, by the control's alignment styles.
void PlaceText(const DialogPainter& painter, const DialogControl& control, const Rect& rect, int32_t& x, int32_t& y) {
  int32_t width = painter.TextWidth(control.text);
  x = control.HasStyle(controlstyle::CenterText) ? rect.left + (rect.right - rect.left - width) / 2 : rect.left;
  // Centred text wider than the rectangle would start left of it; this keeps its beginning in
  // view.
  x = std::max(x, rect.left);
  y = control.HasStyle(controlstyle::CenterVertically) ? CenteredTop(rect, painter.LineHeight()) : rect.top;
}

Rect TextBounds(const DialogPainter& painter, const std::string& text, int32_t x, int32_t y) {
  return {x, y, x + painter.TextWidth(text), y + painter.LineHeight()};
}

void DrawPushButton(DialogPainter& painter, const DialogControl& control, ControlLook look) {
  bool isDefault = control.layout.kind == ControlKind::DefPushButton;
  painter.Fill(control.rect, look.pressed ? dialogcolor::PressedFace : dialogcolor::ButtonFace);
  // The pressed outline takes precedence over the heavier one that a default or focused button
  // gets.
  if (look.pressed) {
    painter.Outline(control.rect, dialogcolor::PressedBorder);
  } else if (isDefault || look.focused) {
    painter.Outline(control.rect, dialogcolor::Accent, 2);  // the default button's heavier frame
  } else {
    painter.Outline(control.rect, dialogcolor::ButtonBorder);
  }
  int32_t width = painter.TextWidth(control.text);
  int32_t x = control.rect.left + (control.rect.right - control.rect.left - width) / 2;
  int32_t y = CenteredTop(control.rect, painter.LineHeight());
  painter.Text(x, y, control.text, dialogcolor::Text);
  if (look.focused) painter.DottedOutline(Inset(control.rect, 3), dialogcolor::Text);
}

void DrawStatic(DialogPainter& painter, const DialogControl& control) {
  // A copy is shortened, so the control keeps its full text for GetItemText, and PlaceText centres
  // by the width of what is really drawn.
  DialogControl shown = control;
  shown.text = painter.Fitted(control.text, control.rect.right - control.rect.left);
  int32_t x = 0, y = 0;
  PlaceText(painter, shown, shown.rect, x, y);
  painter.Text(x, y, shown.text, dialogcolor::Text);
}

void DrawGroupBox(DialogPainter& painter, const DialogControl& control) {
  const Rect& r = control.rect;
  int32_t lineHeight = painter.LineHeight();
  // The frame starts half a line down so that its top edge runs through the middle of the title:
  // with a top of 40 and 16-pixel lines, the edge is at 48 and the text covers 40 to 56.
  Rect frame{r.left, r.top + lineHeight / 2, r.right, r.bottom};
  // An etched frame: a shadow line with a highlight just inside it.
  painter.Outline({frame.left + 1, frame.top + 1, frame.right, frame.bottom}, dialogcolor::Highlight);
  // Drawn after the highlight, which lies one pixel down and to the right, so the shadow line wins
  // where the two cross.
  painter.Outline({frame.left, frame.top, frame.right - 1, frame.bottom - 1}, dialogcolor::Shadow);
  // Without a title the top edge stays unbroken.
  if (control.text.empty()) return;
  int32_t width = painter.TextWidth(control.text);
  int32_t x = control.HasStyle(controlstyle::CenterText) ? r.left + (r.right - r.left - width) / 2 : r.left + 8;
  // Wipes out the stretch of frame behind the title, with 2 pixels to spare on either side, so it
  // must follow both outlines.
  painter.Fill({x - 2, r.top, x + width + 2, r.top + lineHeight}, dialogcolor::Face);
  painter.Text(x, r.top, control.text, dialogcolor::Text);
}

void DrawEdit(DialogPainter& painter, const DialogControl& control, ControlLook look) {
  bool readOnly = control.HasStyle(controlstyle::ReadOnly);
  painter.Fill(control.rect, readOnly ? dialogcolor::Face : dialogcolor::Window);
  // Without a border the text may use the whole rectangle; with one it keeps 2 pixels away from
  // the edge.
  Rect inner = control.rect;
  if (control.HasStyle(controlstyle::Border)) {
    painter.Outline(control.rect, look.focused ? dialogcolor::Accent : dialogcolor::EditBorder);
    inner = Inset(control.rect, 2);
  }
  int32_t width = painter.TextWidth(control.text);
  int32_t x = control.HasStyle(controlstyle::CenterText) ? inner.left + (inner.right - inner.left - width) / 2
                                                          : inner.left + 1;
  x = std::max(x, inner.left);
  int32_t y = CenteredTop(inner, painter.LineHeight());
  uint32_t color = dialogcolor::Text;
  // The selection is not stored anywhere: it is shown whenever a focused edit has text.
  if (look.focused && !control.text.empty()) {
    // Tabbing into an edit selects its whole text.
    painter.Fill({x - 1, y, x + width + 1, y + painter.LineHeight()}, dialogcolor::Accent);
    color = dialogcolor::SelectedText;
  }
  painter.Text(x, y, control.text, color);
}

void DrawCheckMark(DialogPainter& painter, const Rect& box) {
  // The classic seven-column tick, three pixels thick: each column's top row below the box top.
  constexpr int32_t kColumnTops[] = {5, 6, 7, 6, 5, 4, 3};
  // The columns run from 3 to 9 pixels right of the box's left edge. The third is the lowest,
  // covering rows 7 to 9 below the box top, and the long arm rises from there to row 3.
  for (int32_t i = 0; i < 7; ++i) {
    int32_t x = box.left + 3 + i, y = box.top + kColumnTops[i];
    painter.Fill({x, y, x + 1, y + 3}, dialogcolor::Text);
  }
}

void DrawCheckBox(DialogPainter& painter, const DialogControl& control, ControlLook look) {
  const Rect& r = control.rect;
  // The box and its label are centred separately, each by its own height, so they line up even
  // when the text is taller than the box.
  int32_t boxTop = control.HasStyle(controlstyle::CenterVertically) ? CenteredTop(r, kCheckBoxSize) : r.top;
  Rect box{r.left, boxTop, r.left + kCheckBoxSize, boxTop + kCheckBoxSize};
  painter.Fill(box, look.pressed ? dialogcolor::PressedFace : dialogcolor::Window);
  painter.Outline(box, look.pressed ? dialogcolor::PressedBorder : dialogcolor::DarkShadow);
  if (control.checked) DrawCheckMark(painter, box);
  Rect textArea{box.right + kCheckBoxGap, r.top, r.right, r.bottom};
  int32_t x = 0, y = 0;
  PlaceText(painter, control, textArea, x, y);
  painter.Text(x, y, control.text, dialogcolor::Text);
  if (look.focused) {
    Rect bounds = TextBounds(painter, control.text, x, y);
    // The focus mark goes round the label and not the box, measured from where PlaceText put the
    // words.
    painter.DottedOutline({bounds.left - 2, bounds.top - 1, bounds.right + 2, bounds.bottom + 1}, dialogcolor::Text);
  }
}

void DrawTrackbar(DialogPainter& painter, const DialogControl& control, ControlLook look) {
  trackbar::Layout layout = trackbar::LayoutOf(control);
  // The groove reaches 4 pixels past the outermost thumb centres on both sides. The right side
  // adds 5 because a rectangle's right edge is exclusive.
  Rect channel{layout.channelLeft - 4, layout.centerY - 2, layout.channelRight + 5, layout.centerY + 2};
  painter.Fill(channel, dialogcolor::Channel);
  painter.Outline(channel, dialogcolor::ButtonBorder);
  painter.Fill(layout.thumb, look.focused ? dialogcolor::Accent : dialogcolor::ButtonFace);
  painter.Outline(layout.thumb, look.focused ? dialogcolor::PressedBorder : dialogcolor::DarkShadow);
  if (look.focused) painter.DottedOutline(control.rect, dialogcolor::Text);
}

}  // namespace

const DialogLook& ClassicDialogLook() {
  // Built on the first call and shared from then on, so the returned reference stays valid for
  // callers that keep it.
  static const DialogLook classic;
  return classic;
}

void DrawControl(DialogPainter& painter, const DialogControl& control, ControlLook look, const DialogLook& dialogLook) {
  // The rounded look takes over every kind of control, so the flat drawing below is for the
  // classic look alone.
  if (dialogLook.rounded) return DrawRoundedControl(painter, control, look, dialogLook);
  switch (control.layout.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: DrawPushButton(painter, control, look); break;
    case ControlKind::Static: DrawStatic(painter, control); break;
    case ControlKind::GroupBox: DrawGroupBox(painter, control); break;
    case ControlKind::Edit: DrawEdit(painter, control, look); break;
    case ControlKind::CheckBox: DrawCheckBox(painter, control, look); break;
    case ControlKind::Trackbar: DrawTrackbar(painter, control, look); break;
  }
}

namespace trackbar {

// Painting, hit testing and dragging all take their geometry from here, which keeps the thumb on
// screen and the thumb under the pointer the same. A control at (10, 20) to (210, 44) has a thumb
// 11 by 20 and a channel from 18 to 201. At position 50 of 0 to 100 the centre is 18 + 92 = 110,
// so the thumb spans 105 to 116.
Layout LayoutOf(const DialogControl& control) {
  const Rect& r = control.rect;
  int32_t height = r.bottom - r.top;
  int32_t thumbHeight = std::max(height - 4, 6);
  int32_t thumbWidth = std::max(thumbHeight / 2 + 1, 5);
  Layout layout;
  layout.centerY = r.top + height / 2;
  layout.channelLeft = r.left + thumbWidth / 2 + 3;
  // In a control too narrow for the thumb the channel shrinks to a single point instead of turning
  // negative.
  layout.channelRight = std::max(r.right - 1 - thumbWidth / 2 - 3, layout.channelLeft);
  // Widened before subtracting, since the distance between two int32 limits can exceed an int32.
  int64_t span = int64_t{control.rangeMax} - control.rangeMin;
  int32_t center = layout.channelLeft;
  // An empty range leaves the thumb at the left end and avoids dividing by zero.
  if (span > 0) {
    center += static_cast<int32_t>(
        Scale(int64_t{control.position} - control.rangeMin, layout.channelRight - layout.channelLeft, span));
  }
  int32_t top = layout.centerY - thumbHeight / 2;
  layout.thumb = {center - thumbWidth / 2, top, center - thumbWidth / 2 + thumbWidth, top + thumbHeight};
  return layout;
}

int32_t PageSize(const DialogControl& control) {
  // A page is a fifth of the range but at least 1, so a short range still moves: 0 to 100 pages by
  // 20, 0 to 3 by 1. A fifth of the widest range still fits an int32.
  return static_cast<int32_t>(std::max<int64_t>((int64_t{control.rangeMax} - control.rangeMin) / 5, 1));
}

// The inverse of LayoutOf, to the nearest position. In the example there, x = 110 is 92 pixels
// along a channel of 183, which gives position 50 again.
int32_t PositionAt(const DialogControl& control, int32_t x) {
  Layout layout = LayoutOf(control);
  int32_t width = layout.channelRight - layout.channelLeft;
  if (width <= 0) return control.rangeMin;
  // A pointer dragged past either end holds the thumb at that end.
  int32_t offset = std::clamp(x, layout.channelLeft, layout.channelRight) - layout.channelLeft;
  return static_cast<int32_t>(control.rangeMin + Scale(offset, int64_t{control.rangeMax} - control.rangeMin, width));
}

void SetRange(DialogControl& control, int32_t minimum, int32_t maximum) {
  control.rangeMin = minimum;
  // A reversed range collapses to its minimum, as std::clamp needs a lower bound no greater than
  // the upper: 10 to 4 becomes 10 to 10.
  control.rangeMax = std::max(minimum, maximum);
  // Pulls the present position into the new range; LayoutOf counts on it being there.
  SetPosition(control, control.position);
}

// Takes 64 bits so that callers can add a step to a position near the int32 limits and have it
// clamped instead of overflowing.
void SetPosition(DialogControl& control, int64_t position) {
  control.position = static_cast<int32_t>(std::clamp<int64_t>(position, control.rangeMin, control.rangeMax));
}

// True means that the key belongs to trackbars, even when the position was already at its end and
// did not move.
bool HandleKey(DialogControl& control, uint8_t scanCode) {
  switch (scanCode) {
    case scancode::Left:
    case scancode::Up: SetPosition(control, int64_t{control.position} - 1); return true;
    case scancode::Right:
    case scancode::Down: SetPosition(control, int64_t{control.position} + 1); return true;
    case scancode::PageUp: SetPosition(control, int64_t{control.position} - PageSize(control)); return true;
    case scancode::PageDown: SetPosition(control, int64_t{control.position} + PageSize(control)); return true;
    case scancode::Home: SetPosition(control, control.rangeMin); return true;
    case scancode::End: SetPosition(control, control.rangeMax); return true;
    default: return false;
  }
}

}  // namespace trackbar

}  // namespace platform
