// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The application framework: one window, the graphics device, the frame loop with its timer,
// display switching, error boxes. The game derives from it and fills the callback slots.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend/Backend.h"
#include "platform/device/Device.h"
#include "platform/os/Messages.h"
#include "platform/language/Language.h"

namespace platform {

// Seconds between frames; stops while the application is paused.
class FrameTimer {
 public:
  void Start();
  void Stop();
  // Seconds since the previous call (0 while stopped).
  float Elapsed();

 private:
  bool running_ = false;
  double last_ = 0.0;
};

class AppFramework {
 public:
  // The most elapsed time one frame hands to AdvanceFrame.
  static constexpr float kMaxFrameSeconds = 1.0f;

  AppFramework();
  virtual ~AppFramework();

  // Callback slots, in this order. Each returns a status: 0 success, negative failure.
  virtual Status ApplyWindowStyle();
  virtual Status AcceptDevice(const DeviceCaps& caps);
  virtual Status InitOnce() { return kOk; }
  virtual Status BuildDeviceObjects() { return kOk; }
  virtual Status RestoreDeviceState() { return kOk; }
  virtual Status AdvanceFrame() { return kOk; }
  virtual Status DrawFrame() { return kOk; }
  virtual Status DropDeviceState() { return kOk; }
  virtual Status DestroyDeviceObjects() { return kOk; }
  virtual Status CleanupOnce() { return kOk; }
  virtual Status CreateWindowAndDevice();
  virtual int RunLoop();
  virtual MessageResult HandleMessage(const Message& message);
  virtual void SetPaused(bool on);

  // One turn of the loop: every pending event, then one frame when active and ready.
  // Returns false once the window has been closed.
  bool RunOneFrame();

  // Switches between windowed and full-screen display (drop, reset, restore).
  Status ToggleFullscreen();
  // Shows an error box captioned windowTitle, and the game goes on.
  void ShowError(const std::string& text);
  // Shows an error box captioned windowTitle with the exit notice appended, then closes.
  void ShowFatalError(const std::string& text);

  // Fields the game uses.
  WindowId windowHandle = 0;
  Device* device = nullptr;
  bool windowed = true;
  bool active = false;
  bool ready = false;
  float elapsedTime = 0.0f;
  int32_t mouseX = 0, mouseY = 0;
  std::string windowTitle = "Application";
  // A picture file for the window's icon, set before CreateWindowAndDevice; empty for none.
  std::string iconPath;
  uint32_t creationWidth = 640, creationHeight = 480;

  // Set by the entry point or the scripted runner before CreateWindowAndDevice.
  DeviceCaps deviceCaps;
  bool Closed() const { return closed_; }
  int ExitCode() const { return exitCode_; }

 protected:
  void Close();

 private:
  // What a fatal error ends with: the application, by its title, closes.
  std::string ExitNotice() const { return "\n\n" + Printf(Tr("%s will now close."), windowTitle.c_str()); }
  // Presents the device's frame in the window.
  void Present();
  void ApplyWindowIcon();
  void DispatchEvent(const Event& event);
  bool TranslateAccelerator(const Event& event);
  void Frame();
  Status ResetDevice();
  void ReleaseDevice();
  Status FailStart(Status code, const char* text);

  std::unique_ptr<Device> ownedDevice_;
  FrameTimer timer_;
  int pauseCount_ = 0;
  bool initDone_ = false;
  bool closed_ = false;
  bool altDown_ = false;
  int exitCode_ = 0;
};

// Shown (with the exit notice) when a display switch fails.
inline constexpr const char* kDisplaySwitchFailedText =
    TrMark("Could not switch the display between a window and full screen.");

}  // namespace platform
