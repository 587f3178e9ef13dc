// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog/Dialog.h"

#include "platform/keyboard/Keyboard.h"

namespace platform {

// Turns a template into pixel-sized controls and then runs them from events: the keyboard, the pad
// and the pointer move the focus, change check boxes and trackbars, and send commands to the
// procedure. The focus, the held button, the dragged thumb and the control under the pointer are
// all kept as indexes into controls_, with -1 for none. Initialize comes before the events, so
// that the procedure can fill in the controls first. Only EndDialog marks the dialog as ended,
// after which HandleEvent ignores whatever comes.
Dialog::Dialog(const DialogTemplate& dialogTemplate, DialogBaseUnits base, DialogProcedure procedure)
    : caption_(dialogTemplate.caption),
      width_(HorizontalPixels(dialogTemplate.width, base)),
      height_(VerticalPixels(dialogTemplate.height, base)),
      base_(base),
      procedure_(std::move(procedure)) {
  // The list keeps its size and order from here on, so indexes and references into it stay valid
  // while the procedure runs.
  controls_.reserve(dialogTemplate.controls.size());
  for (const ControlTemplate& layout : dialogTemplate.controls) {
    DialogControl control;
    control.layout = layout;
    control.rect = ControlRectInPixels(layout, base);
    control.text = layout.text;
    controls_.push_back(std::move(control));
  }
}

void Dialog::Initialize() {
  Send({.kind = MessageKind::DialogOpened});
  // The procedure has had its chance to call SetFocus by now, and its choice is kept. With no
  // interactive tab stop the focus stays at -1.
  if (focus_ < 0) MoveFocus(false);
}

// A dialog without a procedure answers 0, the same as a message left unhandled.
MessageResult Dialog::Send(const Message& message) { return procedure_ ? procedure_(*this, message) : 0; }

MessageResult Dialog::SendCommand(int32_t id) {
  return Send({.kind = MessageKind::DialogCommand, .dialogCommand = id});
}

DialogControl* Dialog::Find(int32_t id, ControlKind kind) {
  for (DialogControl& control : controls_) {
    // A search for PushButton also accepts whatever IsPushButton does, so callers need not know
    // which button is the default one.
    bool kindMatches = control.layout.kind == kind || (kind == ControlKind::PushButton && control.IsPushButton());
    // The first match in template order wins when an id is used twice. Controls without an id
    // can't be found, even by asking for kNoControlId.
    if (control.layout.id == id && id != kNoControlId && kindMatches) return &control;
  }
  return nullptr;
}

const DialogControl* Dialog::Find(int32_t id, ControlKind kind) const {
  return const_cast<Dialog*>(this)->Find(id, kind);
}

bool Dialog::SetItemText(int32_t id, const std::string& text) {
  for (DialogControl& control : controls_) {
    // Trackbars are passed over, so a label or button that shares a trackbar's id still gets the
    // text.
    if (control.layout.id == id && id != kNoControlId && control.layout.kind != ControlKind::Trackbar) {
      control.text = text;
      return true;
    }
  }
  return false;
}

std::string Dialog::GetItemText(int32_t id) const {
  for (const DialogControl& control : controls_) {
    if (control.layout.id == id && id != kNoControlId) return control.text;
  }
  return {};
}

bool Dialog::SetTrackbarRange(int32_t id, int32_t minimum, int32_t maximum) {
  DialogControl* control = Find(id, ControlKind::Trackbar);
  if (control) trackbar::SetRange(*control, minimum, maximum);
  return control != nullptr;
}

bool Dialog::SetTrackbarPos(int32_t id, int32_t position) {
  DialogControl* control = Find(id, ControlKind::Trackbar);
  if (control) trackbar::SetPosition(*control, position);
  return control != nullptr;
}

int32_t Dialog::GetTrackbarPos(int32_t id) const {
  const DialogControl* control = Find(id, ControlKind::Trackbar);
  return control ? control->position : 0;
}

bool Dialog::SetCheck(int32_t id, bool checked) {
  DialogControl* control = Find(id, ControlKind::CheckBox);
  if (control) control->checked = checked;
  return control != nullptr;
}

bool Dialog::IsChecked(int32_t id) const {
  const DialogControl* control = Find(id, ControlKind::CheckBox);
  return control && control->checked;
}

bool Dialog::SetFocus(int32_t id) {
  for (size_t i = 0; i < controls_.size(); ++i) {
    // Controls that can't take the focus are skipped, and the search goes on to a later one with
    // the same id.
    if (controls_[i].layout.id == id && id != kNoControlId && controls_[i].Interactive()) {
      focus_ = static_cast<int32_t>(i);
      return true;
    }
  }
  return false;
}

void Dialog::EndDialog(int32_t result) {
  ended_ = true;
  result_ = result;
}

int32_t Dialog::FocusedId() const { return focus_ < 0 ? kNoControlId : controls_[focus_].layout.id; }

DialogControl* Dialog::Focused() { return focus_ < 0 ? nullptr : &controls_[focus_]; }

void Dialog::MoveFocus(bool backward) {
  int32_t count = static_cast<int32_t>(controls_.size());
  if (count == 0) return;
  // With no focus yet, the start is chosen so that the first step lands on the first control going
  // forward, or on the last going backward.
  int32_t start = focus_ < 0 ? (backward ? 0 : count - 1) : focus_;
  for (int32_t step = 1; step <= count; ++step) {
    // C++ gives a negative remainder for a negative number, hence the added count: with 4
    // controls, one step back from index 0 gives -1, then 3. The last step comes round to the
    // start itself, so a lone tab stop keeps the focus.
    int32_t index = ((start + (backward ? -step : step)) % count + count) % count;
    if (controls_[index].HasStyle(controlstyle::TabStop) && controls_[index].Interactive()) {
      focus_ = index;
      return;
    }
  }
}

int32_t Dialog::DefaultCommand() const {
  // Enter presses the focused push button in preference to the default one. Without either, Ok is
  // sent even if no control has that id.
  if (focus_ >= 0 && controls_[focus_].IsPushButton()) return controls_[focus_].layout.id;
  for (const DialogControl& control : controls_) {
    if (control.layout.kind == ControlKind::DefPushButton && control.layout.id != kNoControlId) {
      return control.layout.id;
    }
  }
  return dialogcommand::Ok;
}

void Dialog::Click(DialogControl& control) {
  // The box is toggled before the command goes out, so a procedure that calls IsChecked in reply
  // reads the new state.
  if (control.layout.kind == ControlKind::CheckBox && control.HasStyle(controlstyle::AutoCheck)) {
    control.checked = !control.checked;
  }
  if (control.layout.id != kNoControlId) SendCommand(control.layout.id);
}

int32_t Dialog::HitTest(int32_t x, int32_t y) const {
  // Overlapping controls are settled by template order, the earlier one winning. The point is
  // compared with the client-area rectangles as it is, so events must come in client coordinates
  // even when Paint is given another origin.
  for (size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i].Interactive() && Contains(controls_[i].rect, x, y)) return static_cast<int32_t>(i);
  }
  return -1;
}

void Dialog::HandleEvent(const Event& event) {
  if (ended_) return;
  switch (event.kind) {
    case EventKind::KeyDown: HandleKeyDown(event); break;
    case EventKind::KeyUp:
      if (event.scanCode == scancode::LeftShift || event.scanCode == scancode::RightShift) shiftDown_ = false;
      break;
    case EventKind::MouseMove: HandlePointerMove(event.x, event.y); break;
    case EventKind::ButtonDown: HandleButtonDown(event.x, event.y); break;
    case EventKind::ButtonUp: HandleButtonUp(event.x, event.y); break;
    case EventKind::FocusLost:
      shiftDown_ = false;
      // Dropping the held button here means that a later release does not click it.
      pressed_ = dragging_ = hot_ = -1;
      break;
    // Closing is only a request: the dialog stays open unless the procedure answers Cancel with
    // EndDialog.
    case EventKind::CloseRequested: SendCommand(dialogcommand::Cancel); break;
    case EventKind::PadButtonDown: HandlePadButton(event.padButton); break;
    default: break;
  }
}

void Dialog::HandleKeyDown(const Event& event) {
  DialogControl* focused = Focused();
  switch (event.scanCode) {
    case scancode::LeftShift:
    case scancode::RightShift: shiftDown_ = true; return;
    case scancode::Tab: MoveFocus(shiftDown_); return;
    case scancode::Enter:
    case scancode::KeypadEnter: SendCommand(DefaultCommand()); return;
    case scancode::Escape: SendCommand(dialogcommand::Cancel); return;
    case scancode::Space:
      // Key repeats are ignored, or holding Space would flip a check box back and forth.
      if (focused && !event.repeat && (focused->IsPushButton() || focused->layout.kind == ControlKind::CheckBox)) {
        Click(*focused);
      }
      return;
    default:
      if (focused && focused->layout.kind == ControlKind::Trackbar) trackbar::HandleKey(*focused, event.scanCode);
      return;
  }
}

// A pad walks the dialog as the keyboard does: the D-pad is Tab and Shift+Tab (left and right
// move a focused trackbar instead), A is Space on the focused button, B is Esc.
void Dialog::HandlePadButton(PadButton button) {
  DialogControl* focused = Focused();
  // Up and down move the focus even from a trackbar, which lets a pad user leave it again.
  const bool onTrackbar = focused && focused->layout.kind == ControlKind::Trackbar;
  switch (button) {
    case PadButton::DpadUp: MoveFocus(true); return;
    case PadButton::DpadDown: MoveFocus(false); return;
    case PadButton::DpadLeft:
    case PadButton::DpadRight:
      if (onTrackbar)
        trackbar::HandleKey(*focused, button == PadButton::DpadLeft ? scancode::Left : scancode::Right);
      else
        MoveFocus(button == PadButton::DpadLeft);
      return;
    case PadButton::A:
      if (focused && (focused->IsPushButton() || focused->layout.kind == ControlKind::CheckBox)) Click(*focused);
      return;
    case PadButton::B: SendCommand(dialogcommand::Cancel); return;
    default: return;
  }
}

void Dialog::HandleButtonDown(int32_t x, int32_t y) {
  int32_t index = HitTest(x, y);
  hot_ = index;
  // A press on empty space leaves the focus where it was.
  if (index < 0) return;
  focus_ = index;
  DialogControl& control = controls_[index];
  if (control.IsPushButton() || control.layout.kind == ControlKind::CheckBox) {
    pressed_ = index;
    pressedInside_ = true;
  } else if (control.layout.kind == ControlKind::Trackbar) {
    trackbar::Layout layout = trackbar::LayoutOf(control);
    int32_t thumbCenter = (layout.thumb.left + layout.thumb.right) / 2;
    if (x >= layout.thumb.left && x < layout.thumb.right) {
      dragging_ = index;
      // Keeping the distance from the thumb's centre stops the thumb from jumping when grabbed.
      // Grabbed at 27 with its centre at 24, the offset is 3, and a pointer at 40 puts the centre
      // at about 37.
      dragOffset_ = x - thumbCenter;
    } else {
      // A click on the channel pages toward the pointer, as desktop trackbars do.
      int64_t step = x < thumbCenter ? -trackbar::PageSize(control) : trackbar::PageSize(control);
      trackbar::SetPosition(control, control.position + step);
    }
  }
}

void Dialog::HandlePointerMove(int32_t x, int32_t y) {
  hot_ = HitTest(x, y);
  if (dragging_ >= 0) {
    DialogControl& control = controls_[dragging_];
    // No command is sent as the thumb moves; the procedure reads the value with GetTrackbarPos
    // when it needs it.
    trackbar::SetPosition(control, trackbar::PositionAt(control, x - dragOffset_));
  }
  if (pressed_ >= 0) pressedInside_ = Contains(controls_[pressed_].rect, x, y);
}

void Dialog::HandleButtonUp(int32_t x, int32_t y) {
  // The release point counts as a last move, so a drag ends exactly where the button came up.
  HandlePointerMove(x, y);
  dragging_ = -1;
  if (pressed_ < 0) return;
  int32_t index = pressed_;
  // Cleared before the click, so the button no longer counts as held while the procedure runs.
  // Letting go outside the control cancels the click.
  pressed_ = -1;
  if (Contains(controls_[index].rect, x, y)) Click(controls_[index]);
}

void Dialog::Paint(Surface& frame, TextFont* font, const DialogLook& dialogLook, Point origin, bool withPanel) const {
  DialogPainter painter(frame, font, base_, origin);
  if (withPanel && dialogLook.rounded)
    painter.FillRounded({0, 0, width_, height_}, 0, dialogLook.panel);
  else if (withPanel)
    painter.Fill({0, 0, width_, height_}, dialogcolor::Face);
  for (size_t i = 0; i < controls_.size(); ++i) {
    ControlLook look;
    look.focused = static_cast<int32_t>(i) == focus_;
    // A held button pops up while the pointer is off it and sinks again when the pointer returns.
    look.pressed = static_cast<int32_t>(i) == pressed_ && pressedInside_;
    look.hot = static_cast<int32_t>(i) == hot_;
    DrawControl(painter, controls_[i], look, dialogLook);
  }
}

}  // namespace platform
