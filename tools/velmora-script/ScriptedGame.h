// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The real game with every framework callback noted by name, for the state dump.
#pragma once

#include "CallbackLog.h"
#include "app/GameApp.h"

namespace script {

class ScriptedGame : public app::GameApp {
 public:
  using app::GameApp::GameApp;
  platform::Status ApplyWindowStyle() override { Note("ApplyWindowStyle");
    return GameApp::ApplyWindowStyle(); }
  platform::Status AcceptDevice(const platform::DeviceCaps& caps) override {
    Note("AcceptDevice");
    return GameApp::AcceptDevice(caps);
  }
  platform::Status InitOnce() override { Note("InitOnce");
    return GameApp::InitOnce(); }
  platform::Status BuildDeviceObjects() override { Note("BuildDeviceObjects");
    return GameApp::BuildDeviceObjects(); }
  platform::Status RestoreDeviceState() override { Note("RestoreDeviceState");
    return GameApp::RestoreDeviceState(); }
  platform::Status AdvanceFrame() override { Note("AdvanceFrame");
    return GameApp::AdvanceFrame(); }
  platform::Status DrawFrame() override { Note("DrawFrame");
    return GameApp::DrawFrame(); }
  platform::Status DropDeviceState() override { Note("DropDeviceState");
    return GameApp::DropDeviceState(); }
  platform::Status DestroyDeviceObjects() override {
    Note("DestroyDeviceObjects");
    return GameApp::DestroyDeviceObjects();
  }
  platform::Status CleanupOnce() override { Note("CleanupOnce");
    return GameApp::CleanupOnce(); }

  // The callbacks in the order they were entered.
  CallbackLog callbacks;

 private:
  void Note(const char* name) { callbacks.Note(name); }
};

}  // namespace script
