// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A framework application of any kind with its loop callbacks noted by name, in the order the
// framework enters them; the one named in failOn reports a failure in place of running.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/status/Status.h"

namespace test {

template <class App>
class RecordingCallbacks : public App {
 public:
  platform::Status InitOnce() override { return Noted("InitOnce", [this] { return App::InitOnce(); }); }
  platform::Status BuildDeviceObjects() override {
    return Noted("BuildDeviceObjects", [this] { return App::BuildDeviceObjects(); });
  }
  platform::Status RestoreDeviceState() override {
    return Noted("RestoreDeviceState", [this] { return App::RestoreDeviceState(); });
  }
  platform::Status AdvanceFrame() override { return Noted("AdvanceFrame", [this] { return App::AdvanceFrame(); }); }
  platform::Status DrawFrame() override { return Noted("DrawFrame", [this] { return App::DrawFrame(); }); }
  platform::Status DropDeviceState() override {
    return Noted("DropDeviceState", [this] { return App::DropDeviceState(); });
  }
  platform::Status DestroyDeviceObjects() override {
    return Noted("DestroyDeviceObjects", [this] { return App::DestroyDeviceObjects(); });
  }
  platform::Status CleanupOnce() override { return Noted("CleanupOnce", [this] { return App::CleanupOnce(); }); }

  std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

  std::vector<std::string> calls;
  std::string failOn;

 protected:
  template <class Callback>
  platform::Status Noted(const char* name, Callback callback) {
    calls.push_back(name);
    return failOn == name ? platform::kFail : callback();
  }
};

}  // namespace test
