// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The backend for tests and the scripted runner: no display, no sound card, no real clock.
// Time advances by a fixed step per frame, input is pushed in through the methods below,
// every presented frame is kept for read-back, audio is rendered on demand, and message
// boxes, opened addresses and the date are recorded or fixed.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/backend/headless/StandInDisk.h"
#include "platform/device/Surface.h"

namespace platform {

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend();
  ~HeadlessBackend() override;

  // Backend.
  WindowId CreateWindow(const std::string& title, uint32_t width, uint32_t height, WindowId owner) override;
  void DestroyWindow(WindowId window) override;
  void SetWindowIcon(WindowId window, const Surface& icon) override;
  bool SetFullscreen(WindowId window, bool fullscreen) override;
  void Present(WindowId window, const Surface& frame) override;
  DialogWay DialogWayFor(WindowId) override { return dialogWay_; }
  bool ClassicDialogLook() override { return classicDialogLook_; }
  bool PollEvent(Event& event) override;
  bool WaitEvent(Event& event, int timeoutMs) override;
  void WaitForNextFrame() override;
  bool ReadKeyboard(WindowId window, uint8_t keys[256]) override;
  bool ReadPads(WindowId window, PadState& pads) override;
  double Seconds() override { return clock_; }
  uint32_t TickCount() override;
  Date UtcDate() override { return date_; }
  DateTime LocalTime() override { return {date_, time_.hour, time_.minute, time_.second}; }
  bool OpenAudio(AudioRenderCallback callback) override;
  void CloseAudio() override;
  void LockAudio() override { audioMutex_.lock(); }
  void UnlockAudio() override { audioMutex_.unlock(); }
  void ShowMessageBox(WindowId owner, const std::string& caption, const std::string& text) override;
  void OpenUrl(const std::string& url) override;
  [[noreturn]] void ExitProcess(int code) override;

  // A stand-in disk for the saves that follow in the context in force: full, read-only, or a
  // kill in the middle of one. Until the first call the saves meet the real disk.
  void SetDisk(DiskFault fault);

  // The clock: each WaitForNextFrame adds the frame time (default 0.016 s); WaitEvent without
  // an event adds its timeout. TickCount is the clock in milliseconds plus a base.
  void SetFrameTime(double seconds) { frameTime_ = seconds; }
  double FrameTime() const { return frameTime_; }
  void AdvanceClock(double seconds) { clock_ += seconds; }
  void SetTickBase(uint32_t milliseconds) { tickBase_ = milliseconds; }
  uint64_t FramesWaited() const { return framesWaited_; }

  // Scripted input. Window 0 means the window that has the focus (the newest window: a dialog
  // while one is open, else the main window). Key presses are ignored while the application
  // is unfocused, and losing the focus releases every key, as on the desktop.
  void MoveMouse(int32_t x, int32_t y, WindowId window = 0);
  void PressButton(WindowId window = 0);
  void ReleaseButton(WindowId window = 0);
  void KeyDown(uint8_t scanCode, WindowId window = 0, bool repeat = false);
  void KeyUp(uint8_t scanCode, WindowId window = 0);
  void LoseFocus();
  void GainFocus();
  void Minimize(WindowId window = 0);
  void Restore(WindowId window = 0);
  void RequestClose(WindowId window = 0);
  // The process asked to end, as SIGTERM asks the SDL backend.
  void RequestQuit(WindowId window = 0);
  void Expose(WindowId window = 0);
  void PushEvent(const Event& event) { events_.push_back(event); }
  size_t PendingEvents() const { return events_.size(); }
  bool Focused() const { return focused_; }
  bool KeyHeld(uint8_t scanCode) const { return keys_[scanCode] != 0; }

  // The game controller stand-in: pads plugged in and out, and one set of buttons and one left
  // stick shared by all of them. Pressing needs a plugged pad and the focus, as keys do;
  // unplugging the last pad lets go of everything.
  void PlugPad() { ++pads_.connected; }
  void UnplugPad();
  void PadButtonDown(PadButton button, WindowId window = 0);
  void PadButtonUp(PadButton button, WindowId window = 0);
  void SetLeftStickX(float x);
  const PadState& Pads() const { return pads_; }

  // Called by WaitEvent when no event waits, so that a script can feed a modal loop.
  void SetIdleHook(std::function<void()> hook) { idleHook_ = std::move(hook); }

  // Windows, with the last frame presented in each (white until the first Present).
  struct WindowState {
    std::string title;
    uint32_t width = 0, height = 0;
    WindowId owner = 0;
    bool fullscreen = false;
    uint32_t presents = 0;
    Surface frame{1, 1};
    Surface icon{0, 0};  // empty until an icon is set
  };
  const WindowState* Window(WindowId window) const;
  std::vector<WindowId> Windows() const;
  WindowId MainWindow() const;   // the oldest window without an owner, 0 when none
  WindowId FocusWindow() const;  // the newest window, 0 when none
  const Surface* LastFrame(WindowId window = 0) const;
  // Writes the window's last frame as an opaque PNG; false when it cannot.
  bool SavePng(WindowId window, const std::string& path) const;
  // How the dialogs that follow are shown (their own window unless told).
  void SetDialogWay(DialogWay way) { dialogWay_ = way; }
  void SetClassicDialogLook(bool classic) { classicDialogLook_ = classic; }
  // Makes every following SetFullscreen fail (a display switch that cannot be made).
  void FailFullscreen(bool fail) { failFullscreen_ = fail; }

  // Audio: a null output that runs the mixer only when asked.
  void SetAudioAvailable(bool available) { audioAvailable_ = available; }
  bool AudioOpen() const { return static_cast<bool>(audioCallback_); }
  // Renders `frames` stereo frames through the open output's callback (silence when closed).
  std::vector<float> RenderAudio(uint32_t frames);

  // Desktop services, recorded; with SetPrintEvents they are also printed on stdout as
  // "message-box: CAPTION: TEXT" (newlines written as \n) and "open-url: URL".
  struct MessageBoxRecord {
    WindowId owner;
    std::string caption, text;
  };
  const std::vector<MessageBoxRecord>& MessageBoxes() const { return messageBoxes_; }
  const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
  void SetPrintEvents(bool on) { printEvents_ = on; }
  void SetDate(const Date& date) { date_ = date; }
  // The local wall clock is fixed too: the date above at this time of day.
  void SetTimeOfDay(int hour, int minute, int second) { time_ = {{}, hour, minute, second}; }
  // Runs instead of ending the process; a test's hook may throw to get control back. When
  // the hook returns (or without one) the process prints "exit: CODE" and ends.
  void SetExitHook(std::function<void(int)> hook) { exitHook_ = std::move(hook); }

 private:
  WindowId Target(WindowId window) const { return window != 0 ? window : FocusWindow(); }
  void Push(EventKind kind, WindowId window, int32_t x = 0, int32_t y = 0, uint8_t scanCode = 0, bool repeat = false);
  void PushPad(EventKind kind, PadButton button, WindowId window);

  std::map<WindowId, WindowState> windows_;
  std::vector<WindowId> order_;  // creation order of the live windows
  WindowId nextWindow_ = 1;
  bool failFullscreen_ = false;
  DialogWay dialogWay_ = DialogWay::OwnWindow;
  bool classicDialogLook_ = false;

  std::deque<Event> events_;
  std::function<void()> idleHook_;
  uint8_t keys_[256] = {};
  bool focused_ = true;
  PadState pads_;
  int32_t mouseX_ = 0, mouseY_ = 0;

  double clock_ = 0.0;
  double frameTime_ = 0.016;
  uint32_t tickBase_ = 0;
  uint64_t framesWaited_ = 0;
  Date date_{2012, 1, 1};
  DateTime time_{{}, 12, 0, 0};

  std::recursive_mutex audioMutex_;
  AudioRenderCallback audioCallback_;
  bool audioAvailable_ = true;

  std::vector<MessageBoxRecord> messageBoxes_;
  std::vector<std::string> openedUrls_;
  bool printEvents_ = false;
  std::function<void(int)> exitHook_;
  StandInDisk disk_;
};

}  // namespace platform
