// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/framework/AppFramework.h"

#include <algorithm>

#include "platform/device/ImageFile.h"
#include "platform/keyboard/Keyboard.h"
#include "platform/report/Report.h"
#include "platform/language/Language.h"

namespace platform {

void FrameTimer::Start() {
  if (running_) return;
  last_ = CurrentBackend().Seconds();
  running_ = true;
}

void FrameTimer::Stop() { running_ = false; }

float FrameTimer::Elapsed() {
  if (!running_) return 0.0f;
  const double now = CurrentBackend().Seconds();
  const double elapsed = now - last_;
  last_ = now;
  return elapsed > 0.0 ? static_cast<float>(elapsed) : 0.0f;
}

AppFramework::AppFramework() = default;

AppFramework::~AppFramework() {
  // A framework destroyed without the close sequence (a test, a failed start) still gives its
  // window back; the game's own objects are gone by now, so no callback runs here.
  if (windowHandle != 0) {
    RemoveMessageHandler(windowHandle);
    CurrentBackend().DestroyWindow(windowHandle);
  }
}

Status AppFramework::ApplyWindowStyle() {
  return CurrentBackend().SetFullscreen(windowHandle, !windowed) ? kOk : kFail;
}

Status AppFramework::AcceptDevice(const DeviceCaps&) { return kOk; }

Status AppFramework::CreateWindowAndDevice() {
  Backend& backend = CurrentBackend();
  if (AcceptDevice(deviceCaps) < 0) {
    backend.ShowMessageBox(0, windowTitle, Tr("No usable graphics device was found.") + ExitNotice());
    return kFail;
  }
  windowHandle = backend.CreateWindow(windowTitle, creationWidth, creationHeight, 0);
  if (windowHandle == 0) {
    backend.ShowMessageBox(0, windowTitle, Tr("Could not create the application window.") + ExitNotice());
    return kFail;
  }
  ApplyWindowIcon();
  SetMessageHandler(windowHandle, [this](const Message& message) { return HandleMessage(message); });
  timer_.Start();

  initDone_ = true;  // from here on, CleanupOnce belongs to the close sequence
  Status status = InitOnce();
  if (closed_) return status < 0 ? status : kFail;  // InitOnce ended the program itself
  if (status < 0) return FailStart(status, Tr("Could not initialize the application."));
  ApplyWindowStyle();

  ownedDevice_ = std::make_unique<Device>(deviceCaps);
  device = ownedDevice_.get();
  status = BuildDeviceObjects();
  if (status >= 0 && !closed_) status = RestoreDeviceState();
  if (closed_) return status < 0 ? status : kFail;
  if (status < 0) {
    DropDeviceState();
    DestroyDeviceObjects();
    ReleaseDevice();
    return FailStart(status, Tr("Could not create the graphics device objects."));
  }
  active = true;
  ready = pauseCount_ == 0;
  return kOk;
}

void AppFramework::ApplyWindowIcon() {
  if (iconPath.empty()) return;
  // The first decode tells the picture's size, the second fills a surface of that size.
  ImageInfo info;
  Surface probe(1, 1);
  if (LoadSurfaceFromFile(probe, iconPath, &info) == kOk) {
    Surface icon(info.width, info.height);
    if (LoadSurfaceFromFile(icon, iconPath, &info) == kOk && info.width == icon.Width() && info.height == icon.Height()) {
      CurrentBackend().SetWindowIcon(windowHandle, icon);
      return;
    }
  }
  Report(ReportKind::NoIcon, iconPath, Printf(Tr("cannot load the window icon %s: the window shows the desktop's own"), iconPath.c_str()));
}

Status AppFramework::FailStart(Status code, const char* text) {
  ShowFatalError(text);
  return code;
}

int AppFramework::RunLoop() {
  while (RunOneFrame()) {
  }
  return exitCode_;
}

bool AppFramework::RunOneFrame() {
  if (closed_) return false;
  Backend& backend = CurrentBackend();
  Event event;
  while (!closed_ && backend.PollEvent(event)) DispatchEvent(event);
  if (!closed_ && TakeQuitRequest()) SendWindowMessage(windowHandle, {.kind = MessageKind::CloseRequested});
  if (closed_) return false;
  if (active && ready) Frame();
  if (closed_) return false;
  backend.WaitForNextFrame();
  return !closed_;
}

void AppFramework::Frame() {
  // A stall (a suspend, a debugger) hands the game at most a second: its arithmetic is made for
  // frames, and a day-long step would reach conversions out of range.
  elapsedTime = std::min(timer_.Elapsed(), kMaxFrameSeconds);
  if (elapsedTime == 0.0f) return;
  // Any step may end the program (an error box, the close command); stop at once when it has.
  if (AdvanceFrame() < 0 && !closed_) {
    SendWindowMessage(windowHandle, {.kind = MessageKind::CloseRequested});
    return;
  }
  if (closed_ || !device) return;
  if (DrawFrame() < 0 && !closed_) {
    SendWindowMessage(windowHandle, {.kind = MessageKind::CloseRequested});
    return;
  }
  if (closed_) return;
  Present();
}

void AppFramework::DispatchEvent(const Event& event) {
  const bool mainWindow = event.window == windowHandle;
  if (mainWindow && TranslateAccelerator(event)) return;
  DeliverEvent(event, mainWindow && (altDown_ || event.alt));
}

// The accelerator table: Esc and Alt+X close, Alt+Enter switches the display. Alt is tracked
// from the key events themselves, and each key event may say it came with Alt (held since
// before the window had the focus); a focus loss forgets it, since its key-up may never come.
bool AppFramework::TranslateAccelerator(const Event& event) {
  const bool isAlt = event.scanCode == scancode::LeftAlt || event.scanCode == scancode::RightAlt;
  if (event.kind == EventKind::KeyUp && isAlt) altDown_ = false;
  if (event.kind == EventKind::FocusLost) altDown_ = false;
  if (event.kind != EventKind::KeyDown) return false;
  if (isAlt) {
    altDown_ = true;
    return false;
  }
  const bool isEnter = event.scanCode == scancode::Enter || event.scanCode == scancode::KeypadEnter;
  const bool alt = altDown_ || event.alt;
  Command command;
  if ((event.scanCode == scancode::Escape && !alt) || (event.scanCode == scancode::X && alt)) {
    command = Command::Exit;
  } else if (isEnter && alt) {
    // A held Alt+Enter must not flip the display back and forth with the key's auto-repeat.
    if (event.repeat) return true;
    command = Command::ToggleFullscreen;
  } else {
    return false;
  }
  SendWindowMessage(windowHandle, CommandMessage(command));
  return true;
}

MessageResult AppFramework::HandleMessage(const Message& message) {
  switch (message.kind) {
    case MessageKind::Command:
      if (message.command == Command::ToggleFullscreen) {
        // Only a running application switches; a paused one (a dialog is open) ignores it.
        if (active && ready && ToggleFullscreen() < 0) ShowFatalError(kDisplaySwitchFailedText);
      } else if (message.command == Command::Exit) {
        Close();
      }
      return 0;
    case MessageKind::CloseRequested:
      Close();
      return 0;
    case MessageKind::ForegroundGained:
    case MessageKind::Restored:
      active = true;
      return 0;
    case MessageKind::ForegroundLost:
    case MessageKind::Minimized:
      active = false;
      return 0;
    case MessageKind::MouseMove:
      if (active && ready) {
        mouseX = message.x;
        mouseY = message.y;
      }
      return 0;
    case MessageKind::LeftButtonDown:
      // A press acts where it happened, focused or not: the moves that brought the pointer
      // there may have come while the window was in the background (the click that gives it
      // the focus, or a Wayland desktop that hands none back after a dialog) and were not taken.
      if (ready) {
        mouseX = message.x;
        mouseY = message.y;
      }
      return 0;
    case MessageKind::Paint:
      if (!device || closed_) return 0;
      // While paused (a modal dialog is up) the frame loop does not run; keep the last scene
      // on screen behind the dialog. In the background it does not run either: a window that
      // lost its picture (a new size) gets the frame as last drawn.
      if (pauseCount_ > 0) {
        DrawFrame();
        Present();
      } else if (!active || !ready) {
        Present();
      }
      return 0;
    default:
      return 0;
  }
}

void AppFramework::SetPaused(bool on) {
  if (on) {
    if (++pauseCount_ == 1) timer_.Stop();
  } else {
    if (pauseCount_ == 0) return;  // an unmatched resume changes nothing
    if (--pauseCount_ == 0) timer_.Start();
  }
  ready = pauseCount_ == 0 && device != nullptr;
}

Status AppFramework::ToggleFullscreen() {
  if (!device || closed_) return kFail;
  SetPaused(true);
  windowed = !windowed;
  if (ApplyWindowStyle() < 0) {
    // The display did not change: keep `windowed` telling the truth.
    windowed = !windowed;
    SetPaused(false);
    return kFail;
  }
  const Status status = ResetDevice();
  SetPaused(false);
  return status;
}

Status AppFramework::ResetDevice() {
  // The software device keeps its surfaces and textures through a reset; only the drawing
  // state is dropped and set again.
  DropDeviceState();
  return RestoreDeviceState();
}

// The game's own texts come translated; the platform's shared one is translated here.
void AppFramework::ShowError(const std::string& text) {
  CurrentBackend().ShowMessageBox(windowHandle, windowTitle, text == kDisplaySwitchFailedText ? Tr(kDisplaySwitchFailedText) : text);
}

void AppFramework::ShowFatalError(const std::string& text) {
  const std::string message = text == kDisplaySwitchFailedText ? Tr(kDisplaySwitchFailedText) : text;
  CurrentBackend().ShowMessageBox(windowHandle, windowTitle, message + ExitNotice());
  if (closed_) return;
  if (windowHandle != 0) SendWindowMessage(windowHandle, {.kind = MessageKind::CloseRequested});
  if (!closed_) Close();
}

void AppFramework::Present() {
  if (device && windowHandle != 0) CurrentBackend().Present(windowHandle, device->Frame());
}

void AppFramework::ReleaseDevice() {
  ready = false;
  device = nullptr;
  ownedDevice_.reset();
}

void AppFramework::Close() {
  if (closed_) return;
  closed_ = true;  // first, so that nothing below starts a frame or a second close
  active = false;
  ready = false;
  if (device) {
    DropDeviceState();
    DestroyDeviceObjects();
    ReleaseDevice();
  }
  if (initDone_) CleanupOnce();
  if (windowHandle != 0) {
    RemoveMessageHandler(windowHandle);
    CurrentBackend().DestroyWindow(windowHandle);
    windowHandle = 0;
  }
  exitCode_ = 0;
}

}  // namespace platform
