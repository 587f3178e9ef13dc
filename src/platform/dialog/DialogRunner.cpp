// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The modal loop of RunDialog: the dialog's own window, device and font, and the events of the
// whole program while the dialog is open.
#include <algorithm>
#include <memory>

#include "platform/device/Device.h"
#include "platform/framework/TextFont.h"
#include "platform/dialog/Dialog.h"

namespace platform {
namespace {

// Long enough not to wake the processor for nothing, short enough for a backend that only
// notices some events by polling.
constexpr int kWaitTimeoutMs = 100;

class DialogWindow {
 public:
  DialogWindow(WindowId owner, const DialogTemplate& dialogTemplate)
      : owner_(owner), font_(dialogTemplate.fontFace, dialogTemplate.fontPoints) {
    font_.BuildDeviceObjects(&device_);
    font_.RestoreDeviceState();
    base_ = BaseUnitsOf(font_);
    PrepareDevice();
  }

  ~DialogWindow() {
    if (window_ != 0) {
      RemoveMessageHandler(window_);
      CurrentBackend().DestroyWindow(window_);
    }
    font_.DropDeviceState();
    font_.DestroyDeviceObjects();
  }

  DialogBaseUnits Base() const { return base_; }

  bool Open(Dialog& dialog) {
    width_ = std::clamp<int32_t>(dialog.Width(), 1, Device::kFrameWidth);
    height_ = std::clamp<int32_t>(dialog.Height(), 1, Device::kFrameHeight);
    window_ = CurrentBackend().CreateWindow(dialog.Caption(), static_cast<uint32_t>(width_),
                                           static_cast<uint32_t>(height_), owner_);
    if (window_ == 0) return false;
    // Messages sent to the dialog's window reach its procedure.
    SetMessageHandler(window_, [&dialog](WindowId, Message message, uintptr_t wParam, intptr_t lParam) {
      return dialog.Send(message, wParam, lParam);
    });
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
  void PrepareDevice() { UseBlendedQuads(device_); }

  void Dispatch(Dialog& dialog, const Event& event) {
    if (event.kind == EventKind::QuitRequested) {
      // The session is ending: leave as Cancel would, and let the game close behind the dialog
      // the usual way, record and all.
      PostQuitRequest();
      dialog.SendCommand(command::Cancel);
      if (!dialog.Ended()) dialog.EndDialog(command::Cancel);
      return;
    }
    if (event.window == window_) {
      dialog.HandleEvent(event);
    } else if (event.kind == EventKind::Exposed && event.window != 0) {
      SendWindowMessage(event.window, Message::Paint, 0, 0);
    }
    // Anything else is for a window the dialog keeps disabled while it is open.
  }

  // Draws the dialog into the device's frame and presents the part it covers.
  void Show(const Dialog& dialog) {
    device_.BeginScene();
    dialog.Paint(device_.Frame(), &font_);
    device_.EndScene();
    Surface client(static_cast<uint32_t>(width_), static_cast<uint32_t>(height_));
    Rect area{0, 0, width_, height_};
    device_.CopyRects(device_.Frame(), &area, client);
    CurrentBackend().Present(window_, client);
  }

  WindowId owner_;
  Device device_;
  TextFont font_;
  DialogBaseUnits base_;
  WindowId window_ = 0;
  int32_t width_ = 0, height_ = 0;
};

}  // namespace

intptr_t RunDialog(WindowId owner, const DialogTemplate& dialogTemplate, DialogProcedure procedure,
                   intptr_t initParam) {
  DialogWindow window(owner, dialogTemplate);
  Dialog dialog(dialogTemplate, window.Base(), std::move(procedure));
  if (!window.Open(dialog)) return kDialogFailed;
  dialog.Initialize(initParam);
  if (!dialog.Ended()) window.Run(dialog);
  return dialog.Result();
}

}  // namespace platform
