// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The backend of the browser build: each window is a canvas of the page, events come from the
// page's listeners, sound goes out through Web Audio, time is the page's performance clock.
// The game's loop and dialogs keep their blocking shape: waiting for the next frame or an event
// hands control back to the browser until it comes (Asyncify).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"

namespace platform {

// How the page asked to be run: a real game, or a stepped one for tests, with a fixed seed and
// date, whose frames pass only when the page's test hook lets them.
struct WebRunSettings {
  bool stepped = false;
  std::optional<uint32_t> seed;
  std::optional<Date> date;
  // A file the browser's storage keeps: written anew, it is handed to the storage.
  std::string keptFile;
};

class WebBackend : public Backend {
 public:
  explicit WebBackend(const WebRunSettings& settings);
  ~WebBackend() override;

  WindowId CreateWindow(const std::string& title, uint32_t width, uint32_t height, WindowId owner) override;
  void DestroyWindow(WindowId window) override;
  void SetWindowIcon(WindowId window, const Surface& icon) override;
  bool SetFullscreen(WindowId window, bool fullscreen) override;
  void Present(WindowId window, const Surface& frame) override;
  // A page has no second window to keep over the first: dialogs are drawn in the game's frame.
  DialogWay DialogWayFor(WindowId) override { return DialogWay::InFrame; }
  bool PollEvent(Event& event) override;
  bool WaitEvent(Event& event, int timeoutMs) override;
  void WaitForNextFrame() override;
  bool ReadKeyboard(WindowId window, uint8_t keys[256]) override;
  bool ReadPads(WindowId window, PadState& pads) override;
  double Seconds() override;
  uint32_t TickCount() override;
  Date UtcDate() override;
  DateTime LocalTime() override;
  bool OpenAudio(AudioRenderCallback callback) override;
  void CloseAudio() override;
  // One thread runs everything, the audio callback included.
  void LockAudio() override {}
  void UnlockAudio() override {}
  void ShowMessageBox(WindowId owner, const std::string& caption, const std::string& text) override;
  void OpenUrl(const std::string& url) override;
  [[noreturn]] void ExitProcess(int code) override;

  // Stepped, the game's loop starts at the test's first step, as the scripted runner's does.
  void WaitForFirstStep();
  // Hands the kept files to the browser's storage now.
  void KeepSavedFiles();

  // From the page: an event for `window` (0: the window with the keyboard focus).
  void Receive(Event event);
  // From the page's audio callback: `frames` stereo frames into the backend's audio buffer.
  const float* RenderAudio(uint32_t frames);

 private:
  void PollPads();
  void NoteFrameCost();
  void KeepIfWritten();
  WindowId KeyboardWindow() const;

  WebRunSettings settings_;
  std::deque<Event> events_;
  std::vector<WindowId> windows_;  // in the order made; the last one has the keyboard focus
  WindowId nextWindow_ = 1;
  std::array<uint8_t, 256> keys_{};
  bool focused_ = true;
  PadState pads_;
  AudioRenderCallback audio_;
  std::vector<float> audioBuffer_;
  std::vector<uint8_t> rgba_;
  struct Shown {
    uint64_t version = 0;
    uint32_t width = 0, height = 0;
  };
  std::map<WindowId, Shown> shown_;  // what each canvas shows
  std::vector<int32_t> sent_;        // the rectangles of a present: x, y, width, height each
  double startMs_ = 0.0;
  double frameStartMs_ = -1.0;
  std::string keptStamp_;
  double clock_ = 0.0;  // stepped runs: the virtual clock, as the scripted runner's
};

}  // namespace platform
