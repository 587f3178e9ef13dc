// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The modal loop of RunDialog: the dialog's device and font, where it is shown (a window of its
// own, or a box inside its owner's frame), and the events of the whole program while it is open.
#include <algorithm>
#include <memory>

#include "platform/device/Device.h"
#include "platform/dialog/BoxFrame.h"
#include "platform/dialog/Dialog.h"
#include "platform/framework/TextFont.h"

namespace platform {
namespace {

// Long enough not to wake the processor for nothing, short enough for a backend that only
// notices some events by polling.
constexpr int kWaitTimeoutMs = 100;

class ModalDialog {
 public:
  ModalDialog(DialogOwner owner, DialogWay way, const DialogTemplate& dialogTemplate, const DialogLook& look)
      : owner_(owner), way_(owner.window != 0 ? way : DialogWay::OwnWindow), look_(look),
        font_(dialogTemplate.fontFace, dialogTemplate.fontPoints) {
    font_.BuildDeviceObjects(&device_);
    font_.RestoreDeviceState();
    base_ = BaseUnitsOf(font_);
    if (!look_.fontFace.empty()) {
      lookFont_ = std::make_unique<TextFont>(look_.fontFace, look_.fontPoints, look_.fontFlags);
      lookFont_->BuildDeviceObjects(&device_);
      lookFont_->RestoreDeviceState();
    }
    UseBlendedQuads(device_);
  }

  ~ModalDialog() {
    if (window_ != 0 && way_ == DialogWay::OwnWindow) {
      RemoveMessageHandler(window_);
      CurrentBackend().DestroyWindow(window_);
    }
    if (lookFont_) {
      lookFont_->DropDeviceState();
      lookFont_->DestroyDeviceObjects();
    }
    font_.DropDeviceState();
    font_.DestroyDeviceObjects();
  }

  DialogBaseUnits Base() const { return base_; }

  bool Open(Dialog& dialog) {
    width_ = std::clamp<int32_t>(dialog.Width(), 1, Device::kFrameWidth);
    height_ = std::clamp<int32_t>(dialog.Height(), 1, Device::kFrameHeight);
    if (way_ == DialogWay::InFrame) return OpenInFrame();
    window_ = CurrentBackend().CreateWindow(dialog.Caption(), static_cast<uint32_t>(width_),
                                           static_cast<uint32_t>(height_), owner_.window);
    if (window_ == 0) return false;
    // Messages sent to the dialog's window reach its procedure.
    SetMessageHandler(window_, [&dialog](const Message& message) { return dialog.Send(message); });
    return true;
  }

  void Run(Dialog& dialog) {
    Show(dialog);
    while (!dialog.Ended()) {
      Event event;
      if (!CurrentBackend().WaitEvent(event, kWaitTimeoutMs)) continue;
      Dispatch(dialog, event);
      while (!dialog.Ended() && CurrentBackend().PollEvent(event)) Dispatch(dialog, event);
      if (!dialog.Ended()) Show(dialog);
    }
  }

 private:
  // The box takes the owner's window for its own; what the owner showed stays under it, dimmed.
  bool OpenInFrame() {
    window_ = owner_.window;
    box_ = PlaceBoxFrame(width_, height_, base_.y, Device::kFrameWidth, Device::kFrameHeight);
    backdrop_ = std::make_unique<Surface>(Device::kFrameWidth, Device::kFrameHeight);
    DimPicture(owner_.picture, *backdrop_);
    return true;
  }

  void Dispatch(Dialog& dialog, const Event& event) {
    if (event.kind == EventKind::QuitRequested) {
      // The session is ending: leave as Cancel would, and let the game close behind the dialog
      // the usual way, record and all.
      PostQuitRequest();
      dialog.SendCommand(dialogcommand::Cancel);
      if (!dialog.Ended()) dialog.EndDialog(dialogcommand::Cancel);
      return;
    }
    if (event.window == window_) {
      if (way_ == DialogWay::InFrame)
        DispatchInFrame(dialog, event);
      else
        dialog.HandleEvent(event);
    } else if (event.kind == EventKind::Exposed && event.window != 0) {
      SendWindowMessage(event.window, {.kind = MessageKind::Paint});
    }
    // Anything else is for a window the dialog keeps disabled while it is open.
  }

  // The owner's events in the box's own terms: the pointer counted from the client area, the
  // close box pressed and let go as a desktop's is, and a picture again whenever one is needed.
  void DispatchInFrame(Dialog& dialog, const Event& event) {
    Event inside = event;
    inside.x -= box_.client.left;
    inside.y -= box_.client.top;
    switch (event.kind) {
      case EventKind::ButtonDown:
        if (Contains(box_.closeBox, event.x, event.y)) {
          closePressed_ = closeInside_ = true;
          return;
        }
        break;
      case EventKind::MouseMove:
        if (closePressed_) closeInside_ = Contains(box_.closeBox, event.x, event.y);
        break;
      case EventKind::ButtonUp:
        if (closePressed_) {
          closePressed_ = false;
          if (Contains(box_.closeBox, event.x, event.y)) inside.kind = EventKind::CloseRequested;
        }
        break;
      case EventKind::FocusLost: closePressed_ = false; break;
      case EventKind::Exposed:
      case EventKind::FocusGained:
      case EventKind::Minimized:
      case EventKind::Restored: return;  // nothing for the dialog: the picture follows each turn anyway
      default: break;
    }
    dialog.HandleEvent(inside);
  }

  // Draws the dialog and presents it: the client area alone into its own window, or the whole
  // owner's frame with the box over the dimmed picture.
  void Show(const Dialog& dialog) {
    if (way_ == DialogWay::InFrame) {
      Surface& frame = device_.Frame();
      std::copy(backdrop_->Pixels().begin(), backdrop_->Pixels().end(), frame.Pixels().begin());
      device_.BeginScene();
      DialogPainter chrome(frame, TextFontOfLook(), base_);
      DrawBoxFrame(chrome, box_, dialog.Caption(), closePressed_ && closeInside_, look_);
      dialog.Paint(frame, TextFontOfLook(), look_, {box_.client.left, box_.client.top}, false);
      device_.EndScene();
      CurrentBackend().Present(window_, device_.Frame());
      return;
    }
    // The frame is taken before the scene begins, so that the texts, drawn at the scene's end,
    // lie over every shape whatever the order the controls come in.
    Surface& frame = device_.Frame();
    device_.BeginScene();
    dialog.Paint(frame, TextFontOfLook(), look_);
    device_.EndScene();
    Surface client(static_cast<uint32_t>(width_), static_cast<uint32_t>(height_));
    Rect area{0, 0, width_, height_};
    device_.CopyRects(device_.Frame(), &area, client);
    CurrentBackend().Present(window_, client);
  }

  TextFont* TextFontOfLook() { return lookFont_ ? lookFont_.get() : &font_; }

  DialogOwner owner_;
  DialogWay way_;
  const DialogLook& look_;
  Device device_;
  TextFont font_;                      // the template's: it gives the layout
  std::unique_ptr<TextFont> lookFont_;  // the look's own, when it has one
  DialogBaseUnits base_;
  WindowId window_ = 0;
  int32_t width_ = 0, height_ = 0;
  // In the owner's frame only.
  BoxFrame box_;
  std::unique_ptr<Surface> backdrop_;
  bool closePressed_ = false, closeInside_ = false;
};

}  // namespace

Result<int32_t> RunDialog(DialogOwner owner, const DialogTemplate& dialogTemplate, DialogProcedure procedure,
                           const DialogLook& look) {
  Backend& backend = CurrentBackend();
  const DialogLook& shownLook = backend.ClassicDialogLook() ? ClassicDialogLook() : look;
  ModalDialog modal(owner, backend.DialogWayFor(owner.window), dialogTemplate, shownLook);
  Dialog dialog(dialogTemplate, modal.Base(), std::move(procedure));
  if (!modal.Open(dialog)) return Failure{0, "no window could be made for the dialog"};
  dialog.Initialize();
  if (!dialog.Ended()) modal.Run(dialog);
  return dialog.Result();
}

}  // namespace platform
