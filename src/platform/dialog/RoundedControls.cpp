// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The controls in a program's own rounded look (DialogLook with `rounded`): pills for buttons
// and thumbs, soft fields and boxes, a glow for the focus. Same places as the plain look.
#include <algorithm>

#include "platform/dialog/DialogControls.h"

namespace platform {
namespace {

// Paints one dialog control per call through a DialogPainter, with DrawRoundedControl choosing the
// routine by the control's kind. The routines keep nothing between calls: place, text and check
// come from the control, focus, press and hover from the state, colours from the look. The order
// of painter calls is the layering, so a glow goes down before the shape it surrounds, and rims
// and text come after the fills. Push buttons, trackbar thumbs and checked or pressed check boxes
// share Pill.
constexpr int32_t kCheckBoxSize = 13;
constexpr int32_t kCheckBoxGap = 4;
constexpr Shade kGloss{0x61FFFFFF, 0x1AFFFFFF};

// When `height` is more than the rectangle has, the result lies above its top: 13 in a height of
// 10 gives top - 1.
int32_t CenteredTop(const Rect& rect, int32_t height) { return rect.top + (rect.bottom - rect.top - height) / 2; }
// Half the shorter side makes the short ends full half circles: 75 by 23 gives 11.5.
float Radius(const Rect& rect) { return static_cast<float>(std::min(rect.right - rect.left, rect.bottom - rect.top)) / 2; }
Rect Grown(const Rect& rect, int32_t by) { return Inset(rect, -by); }
Shade Flat(uint32_t color) { return {color, color}; }
Shade Upturned(Shade shade) { return {shade.bottom, shade.top}; }

void Glow(DialogPainter& painter, const Rect& rect, float radius, const DialogLook& look) {
  // The radius grows by the same 3 pixels as the rectangle, so the glow's corners stay parallel to
  // those of the control.
  painter.StrokeRounded(Grown(rect, 3), radius + 3, 2.5f, look.focusGlow);
}

// A shaded pill as the program's buttons are drawn: face, gloss on the upper half, snow on top,
// a light rim. Pushed in, it is lit from below and its gloss is gone.
void Pill(DialogPainter& painter, const Rect& rect, float radius, const ButtonColors& colors, bool lit, bool pressed,
          uint32_t snow) {
  const Shade face = lit ? colors.lit : colors.face;
  painter.FillRounded(rect, radius, pressed ? Upturned(face) : face);
  if (!pressed) {
    const Rect upperHalf{rect.left, rect.top, rect.right, (rect.top + rect.bottom) / 2};
    // The gloss has the whole pill's rectangle and radius, with the upper half as a separate
    // limit, so that it follows the same round corners as the face.
    painter.FillRounded(rect, radius, kGloss, &upperHalf);
  }
  // A snow colour of 0 means none. The cap's depth follows the height, about 5 pixels on a pill 23
  // high.
  if (snow) painter.Cap(rect, radius, static_cast<float>(rect.bottom - rect.top) * 0.22f, snow);
  // The rim comes last, so that neither gloss nor snow covers it.
  painter.StrokeRounded(rect, radius, 1.2f, lit ? colors.litBorder : colors.border);
}

void ShadowedText(DialogPainter& painter, int32_t x, int32_t y, const std::string& text, const ButtonColors& colors) {
  // The shadow lies one pixel lower and is drawn first, so the text covers it; a shadow colour of
  // 0 leaves it out.
  if (colors.textShadow) painter.Text(x, y + 1, text, colors.textShadow);
  painter.Text(x, y, text, colors.text);
}

void DrawPushButton(DialogPainter& painter, const DialogControl& control, ControlLook state, const DialogLook& look) {
  const ButtonColors& colors = control.layout.kind == ControlKind::DefPushButton ? look.defaultButton : look.button;
  if (state.focused) Glow(painter, control.rect, Radius(control.rect), look);
  // Lit under the pointer too, as the game's own buttons light up.
  Pill(painter, control.rect, Radius(control.rect), colors, state.focused || state.pressed || state.hot, state.pressed,
       look.snow);
  const int32_t x = control.rect.left + (control.rect.right - control.rect.left - painter.TextWidth(control.text)) / 2;
  // The text moves down one pixel while the button is pressed, along with the turned shading.
  const int32_t y = CenteredTop(control.rect, painter.LineHeight()) + (state.pressed ? 1 : 0);
  ShadowedText(painter, x, y, control.text, colors);
}

void DrawStatic(DialogPainter& painter, const DialogControl& control, const DialogLook& look) {
  const Rect& r = control.rect;
  // Fitted before it is measured, so that centring uses the width of the text really drawn.
  const std::string text = painter.Fitted(control.text, r.right - r.left);
  const int32_t width = painter.TextWidth(text);
  int32_t x = control.HasStyle(controlstyle::CenterText) ? r.left + (r.right - r.left - width) / 2 : r.left;
  x = std::max(x, r.left);
  const int32_t y = control.HasStyle(controlstyle::CenterVertically) ? CenteredTop(r, painter.LineHeight()) : r.top;
  painter.Text(x, y, text, look.text);
}

// A flat card with a soft rim; its caption sits in a small tab over the top edge.
void DrawGroupBox(DialogPainter& painter, const DialogControl& control, const DialogLook& look) {
  const Rect& r = control.rect;
  const int32_t lineHeight = painter.LineHeight();
  // The card starts half a line down, so its top edge runs behind the caption. With top 100 and a
  // line height of 13 the card starts at 106 and the tab spans 99 to 114.
  const Rect card{r.left, r.top + lineHeight / 2, r.right, r.bottom};
  painter.FillRounded(card, 6, Flat(look.groupFill));
  painter.StrokeRounded(card, 6, 1, look.groupLine);
  if (control.text.empty()) return;
  const int32_t width = painter.TextWidth(control.text);
  const int32_t x = control.HasStyle(controlstyle::CenterText) ? r.left + (r.right - r.left - width) / 2 : r.left + 10;
  const Rect tab{x - 7, r.top - 1, x + width + 7, r.top + lineHeight + 1};
  // Filled in the panel's colour, the tab hides the card's rim behind the caption, so it must come
  // after the card.
  painter.FillRounded(tab, Radius(tab), look.panel);
  painter.StrokeRounded(tab, Radius(tab), 1, look.groupLine);
  painter.Text(x, r.top, control.text, look.heading);
}

void DrawEdit(DialogPainter& painter, const DialogControl& control, ControlLook state, const DialogLook& look) {
  const Rect& r = control.rect;
  if (state.focused) Glow(painter, r, 4, look);
  painter.FillRounded(r, 4, Flat(look.field));
  // Focus changes the colour of a border only where the control has that style; without it the
  // glow alone marks the field.
  if (control.HasStyle(controlstyle::Border)) painter.StrokeRounded(r, 4, 1, state.focused ? look.selection : look.fieldBorder);
  const Rect inner = Inset(r, 2);
  const int32_t width = painter.TextWidth(control.text);
  int32_t x = control.HasStyle(controlstyle::CenterText) ? inner.left + (inner.right - inner.left - width) / 2 : inner.left + 1;
  // A centred text wider than the field would start left of it: 80 pixels in an inner width of 60
  // gives -10. Held at the inner edge, its beginning stays in view.
  x = std::max(x, inner.left);
  const int32_t y = CenteredTop(inner, painter.LineHeight());
  uint32_t color = look.text;
  // An empty edit gets no chip, which would otherwise show as a sliver 6 pixels wide.
  if (state.focused && !control.text.empty()) {
    // Tabbing into an edit selects its whole text.
    const Rect chip{x - 3, y, x + width + 3, y + painter.LineHeight()};
    painter.FillRounded(chip, 3, Flat(look.selection));
    color = look.selectedText;
  }
  painter.Text(x, y, control.text, color);
}

void DrawCheckBox(DialogPainter& painter, const DialogControl& control, ControlLook state, const DialogLook& look) {
  const Rect& r = control.rect;
  const int32_t boxTop = control.HasStyle(controlstyle::CenterVertically) ? CenteredTop(r, kCheckBoxSize) : r.top;
  const Rect box{r.left, boxTop, r.left + kCheckBoxSize, boxTop + kCheckBoxSize};
  if (state.focused) Glow(painter, box, 3, look);
  // A box held down is drawn as a pill even while unchecked; the mark below depends on `checked`
  // alone.
  if (control.checked || state.pressed) {
    Pill(painter, box, 3, look.button, state.pressed, state.pressed, 0);
  } else {
    painter.FillRounded(box, 3, Flat(look.field));
    painter.StrokeRounded(box, 3, 1.2f, look.button.face.bottom);
  }
  if (control.checked) {
    const float left = static_cast<float>(box.left), top = static_cast<float>(box.top);
    // The two strokes meet at (5.5, 9.5) from the box's corner. Their offsets are fixed for a 13
    // pixel box and do not follow kCheckBoxSize.
    painter.Stroke(left + 3.0f, top + 6.5f, left + 5.5f, top + 9.5f, 2.0f, look.checkMark);
    painter.Stroke(left + 5.5f, top + 9.5f, left + 10.0f, top + 3.5f, 2.0f, look.checkMark);
  }
  const Rect textArea{box.right + kCheckBoxGap, r.top, r.right, r.bottom};
  const int32_t width = painter.TextWidth(control.text);
  int32_t x = control.HasStyle(controlstyle::CenterText) ? textArea.left + (textArea.right - textArea.left - width) / 2
                                                          : textArea.left;
  // Keeps a centred text that is too wide from running over the box.
  x = std::max(x, textArea.left);
  const int32_t y = control.HasStyle(controlstyle::CenterVertically) ? CenteredTop(textArea, painter.LineHeight()) : r.top;
  painter.Text(x, y, control.text, state.focused ? look.heading : look.text);
}

// A groove filled up to the thumb, and a small upright pill for the thumb.
void DrawTrackbar(DialogPainter& painter, const DialogControl& control, ControlLook state, const DialogLook& look) {
  const trackbar::Layout layout = trackbar::LayoutOf(control);
  // The groove reaches a little past both ends of the channel, and its height of 6 makes the
  // radius of 3 a full half circle.
  const Rect channel{layout.channelLeft - 4, layout.centerY - 3, layout.channelRight + 5, layout.centerY + 3};
  painter.FillRounded(channel, 3, Flat(look.channel));
  const int32_t thumbCenter = (layout.thumb.left + layout.thumb.right) / 2;
  // The filled part ends at the thumb's centre, so the thumb drawn later covers its right end.
  painter.FillRounded({channel.left, channel.top, thumbCenter, channel.bottom}, 3, look.button.face);
  painter.StrokeRounded(channel, 3, 1, look.channelBorder);
  if (state.focused) Glow(painter, layout.thumb, Radius(layout.thumb), look);
  // The thumb has no pressed look: it lights up for focus or hover and keeps its gloss.
  Pill(painter, layout.thumb, Radius(layout.thumb), look.button, state.focused || state.hot, false, 0);  // too small for snow
}

}  // namespace

void DrawRoundedControl(DialogPainter& painter, const DialogControl& control, ControlLook state, const DialogLook& look) {
  // There is no default case, so a new ControlKind draws nothing until it gets a line here.
  switch (control.layout.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: DrawPushButton(painter, control, state, look); break;
    case ControlKind::Static: DrawStatic(painter, control, look); break;
    case ControlKind::GroupBox: DrawGroupBox(painter, control, look); break;
    case ControlKind::Edit: DrawEdit(painter, control, state, look); break;
    case ControlKind::CheckBox: DrawCheckBox(painter, control, state, look); break;
    case ControlKind::Trackbar: DrawTrackbar(painter, control, state, look); break;
  }
}

}  // namespace platform
