// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A backend with only what the audio layer uses: an output that keeps the render callback so
// a test can pull frames from it, a lock that counts, and recorded message boxes.
#pragma once

#include <cassert>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/Backend.h"

namespace test {

class FakeAudioBackend : public platform::Backend {
 public:
  bool audioAvailable = true;
  // `opens` counts attempts, refused ones included. `locks` only grows, while `lockDepth` is back
  // at 0 once every lock is released.
  int opens = 0, closes = 0, lockDepth = 0, locks = 0;
  std::vector<std::pair<std::string, std::string>> messageBoxes;  // caption, text
  std::vector<platform::WindowId> messageBoxOwners;

  FakeAudioBackend() { platform::InstallBackend(this); }
  ~FakeAudioBackend() override { platform::InstallBackend(nullptr); }

  bool OutputOpen() const { return static_cast<bool>(callback_); }
  // Pulls `frames` stereo frames from the output, as the audio thread would.
  std::vector<float> Render(uint32_t frames) {
    // Starts as zeros, so a closed output gives silence.
    std::vector<float> out(2 * static_cast<size_t>(frames), 0.0f);
    // The real audio thread would wait here for the lock; a test rendering with it held has left a
    // lock open.
    assert(lockDepth == 0);
    if (callback_) callback_(out.data(), frames);
    return out;
  }

  bool OpenAudio(platform::AudioRenderCallback callback) override {
    ++opens;
    // Refusing keeps no callback, so OutputOpen stays false.
    if (!audioAvailable) return false;
    callback_ = std::move(callback);
    return true;
  }
  void CloseAudio() override {
    ++closes;
    // Drops whatever the callback holds, so nothing can render from it after closing.
    callback_ = nullptr;
  }
  void LockAudio() override {
    ++lockDepth;
    ++locks;
  }
  void UnlockAudio() override { --lockDepth; }
  void ShowMessageBox(platform::WindowId owner, const std::string& caption, const std::string& text) override {
    messageBoxOwners.push_back(owner);
    messageBoxes.emplace_back(caption, text);
  }

  platform::WindowId CreateWindow(const std::string&, uint32_t, uint32_t, platform::WindowId) override { return 1; }
  platform::DialogWay DialogWayFor(platform::WindowId) override { return platform::DialogWay::OwnWindow; }
  void DestroyWindow(platform::WindowId) override {}
  void SetWindowIcon(platform::WindowId, const platform::Surface&) override {}
  bool SetFullscreen(platform::WindowId, bool) override { return true; }
  void Present(platform::WindowId, const platform::Surface&) override {}
  bool PollEvent(platform::Event&) override { return false; }
  bool WaitEvent(platform::Event&, int) override { return false; }
  void WaitForNextFrame() override {}
  bool ReadKeyboard(platform::WindowId, uint8_t keys[256]) override {
    for (int i = 0; i < 256; ++i) keys[i] = 0;
    return false;
  }
  bool ReadPads(platform::WindowId, platform::PadState&) override { return false; }
  double Seconds() override { return 0; }
  uint32_t TickCount() override { return 0; }
  platform::Date UtcDate() override { return {}; }
  platform::DateTime LocalTime() override { return {}; }
  void OpenUrl(const std::string&) override {}
  [[noreturn]] void ExitProcess(int) override { std::abort(); }

 private:
  platform::AudioRenderCallback callback_;
};

}  // namespace test
