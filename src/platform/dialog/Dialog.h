// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A modal dialog built from a template: its controls, the keyboard focus, the pointer, and the
// dialog procedure that is told of DialogOpened and DialogCommand and ends the dialog with a result.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/dialog/DialogControls.h"
#include "platform/dialog/DialogTemplate.h"
#include "platform/dialog/DialogUnits.h"
#include "platform/os/Messages.h"
#include "platform/status/Status.h"

namespace platform {

class Dialog;
class TextFont;

// A dialog's commands beside its controls' ids: accepted (Enter where no push button takes it)
// and cancelled (Esc, the close box, a pad's B, the session ending). A control given the id Ok
// accepts the dialog when chosen; procedures commonly end the dialog with the command itself.
namespace dialogcommand {
inline constexpr int32_t Ok = 1, Cancel = 2;
}  // namespace dialogcommand

// Returns nonzero for a message it handled. Whatever it returns for DialogOpened, a procedure that
// did not call SetFocus finds the focus on the first tab stop, where a desktop dialog's focus
// lands once the dialog is activated.
using DialogProcedure = std::function<MessageResult(Dialog& dialog, const Message& message)>;

class Dialog {
 public:
  Dialog(const DialogTemplate& dialogTemplate, DialogBaseUnits base, DialogProcedure procedure);

  // Sends DialogOpened, then settles the focus.
  void Initialize();

  // The handle's operations, as the procedure uses them. Each returns false when no control of
  // the right kind has the id.
  bool SetItemText(int32_t id, const std::string& text);
  std::string GetItemText(int32_t id) const;
  bool SetTrackbarRange(int32_t id, int32_t minimum, int32_t maximum);
  bool SetTrackbarPos(int32_t id, int32_t position);
  int32_t GetTrackbarPos(int32_t id) const;
  bool SetCheck(int32_t id, bool checked);
  bool IsChecked(int32_t id) const;
  bool SetFocus(int32_t id);
  void EndDialog(int32_t result);

  bool Ended() const { return ended_; }
  int32_t Result() const { return result_; }
  // The id of the control with the focus; kNoControlId when none has it.
  int32_t FocusedId() const;
  // Client size in pixels.
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  const std::string& Caption() const { return caption_; }

  // An event of the dialog's own window.
  void HandleEvent(const Event& event);
  // Sends DialogCommand with `id` (a control's, or one of dialogcommand's) to the procedure.
  MessageResult SendCommand(int32_t id);
  MessageResult Send(const Message& message);

  // Draws the whole client area into the frame with its top left at `origin`, in `look`; without
  // `withPanel` the background is left as it is (someone else painted it).
  void Paint(Surface& frame, TextFont* font, const DialogLook& look = ClassicDialogLook(), Point origin = {},
             bool withPanel = true) const;

 private:
  DialogControl* Find(int32_t id, ControlKind kind);
  const DialogControl* Find(int32_t id, ControlKind kind) const;
  int32_t HitTest(int32_t x, int32_t y) const;
  void MoveFocus(bool backward);
  void HandleKeyDown(const Event& event);
  void HandlePadButton(PadButton button);
  void HandleButtonDown(int32_t x, int32_t y);
  void HandleButtonUp(int32_t x, int32_t y);
  void HandlePointerMove(int32_t x, int32_t y);
  void Click(DialogControl& control);
  int32_t DefaultCommand() const;
  DialogControl* Focused();

  std::string caption_;
  int32_t width_ = 0, height_ = 0;
  DialogBaseUnits base_;
  DialogProcedure procedure_;
  std::vector<DialogControl> controls_;
  int32_t focus_ = -1;    // index into controls_
  int32_t pressed_ = -1;  // button or check box held down by the pointer
  int32_t hot_ = -1;      // the control under the pointer
  bool pressedInside_ = false;
  int32_t dragging_ = -1;  // trackbar whose thumb follows the pointer
  int32_t dragOffset_ = 0;
  bool shiftDown_ = false;
  bool ended_ = false;
  int32_t result_ = 0;
};

// The window a dialog is shown over, and the picture that window shows now: a dialog drawn
// inside the owner's frame lies over that picture, dimmed. Without a picture it lies over black.
struct DialogOwner {
  DialogOwner(WindowId ownerWindow = 0, const Surface* shownPicture = nullptr)
      : window(ownerWindow), picture(shownPicture) {}
  WindowId window;
  const Surface* picture;
};

// Runs the dialog modally over its owner, shown the way the backend chooses for that owner
// (DialogWayFor): sends DialogOpened, then handles events until the procedure calls EndDialog,
// and returns its result. The controls, keys and pointer behave the same either way.
// - In a window of its own, centred over the owner: paint requests of other windows are passed
//   on as Paint messages, so the owner keeps showing its last frame; other input for them is
//   dropped, as for a disabled owner.
// - Inside the owner's frame: the box, with a caption bar and a close box of its own, is drawn
//   centred over the owner's dimmed picture and takes the owner's input; the owner's close box
//   closes the dialog as the dialog's own would.
// The value the dialog ended with, or why it could not be shown. The dialog is drawn in `look`,
// unless the player asked the backend for the classic one.
Result<int32_t> RunDialog(DialogOwner owner, const DialogTemplate& dialogTemplate, DialogProcedure procedure,
                           const DialogLook& look = ClassicDialogLook());

}  // namespace platform
