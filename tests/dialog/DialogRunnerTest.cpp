// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// RunDialog through the headless backend: its own window over the owner, InitDialog first,
// the owner's paint requests passed on, other input for the owner kept away, the result.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/keyboard/Keyboard.h"
#include "platform/dialog/Dialog.h"

namespace {

using platform::ControlKind;
using platform::HeadlessBackend;
using platform::Message;
namespace style = platform::controlstyle;

platform::DialogTemplate SampleTemplate() {
  platform::DialogTemplate t;
  t.caption = "Sample";
  t.width = 120;
  t.height = 60;
  t.fontFace = "MS Sans Serif";
  t.fontPoints = 8;
  t.controls = {
      {1, ControlKind::DefPushButton, "OK", 35, 40, 50, 14, style::TabStop},
      {5, ControlKind::CheckBox, "Box", 10, 10, 60, 12, style::AutoCheck | style::TabStop},
  };
  return t;
}

class DialogRunnerTest : public ::testing::Test {
 protected:
  DialogRunnerTest() {
    platform::InstallBackend(&backend);
    owner = backend.CreateWindow("Game", 640, 480, 0);
    platform::SetMessageHandler(owner, [this](platform::WindowId, Message message, uintptr_t, intptr_t) {
      if (message == Message::Paint) ++ownerPaints;
      return platform::MessageResult{0};
    });
    // Each time the modal loop finds nothing to do, the next step of the script runs.
    backend.SetIdleHook([this] {
      if (nextStep < script.size()) script[nextStep++]();
    });
  }
  ~DialogRunnerTest() override {
    platform::RemoveMessageHandler(owner);
    platform::InstallBackend(nullptr);
  }

  intptr_t Run() {
    return platform::RunDialog(owner, SampleTemplate(),
                               [this](platform::Dialog& dialog, Message message, uintptr_t wParam, intptr_t) {
                                 log.push_back(message == Message::InitDialog ? "init"
                                               : message == Message::Command  ? "command " + std::to_string(wParam)
                                                                              : "other");
                                 boxChecked = dialog.IsChecked(5);
                                 if (message == Message::Command && wParam <= 2) dialog.EndDialog(wParam == 1 ? 1 : 2);
                                 return platform::MessageResult{1};
                               });
  }

  HeadlessBackend backend;
  platform::WindowId owner = 0;
  int ownerPaints = 0;
  std::vector<std::function<void()>> script;
  size_t nextStep = 0;
  std::vector<std::string> log;
  bool boxChecked = false;  // as the procedure last saw it
};

TEST_F(DialogRunnerTest, RunsInItsOwnWindowOverTheOwnerUntilEnter) {
  platform::WindowId dialogWindow = 0;
  HeadlessBackend::WindowState seen;
  script = {
      [&] {
        dialogWindow = backend.FocusWindow();
        seen = *backend.Window(dialogWindow);
        backend.Expose(owner);
      },
      [&] { backend.KeyDown(platform::scancode::Enter); },
  };
  EXPECT_EQ(Run(), 1);

  ASSERT_NE(dialogWindow, owner);
  EXPECT_EQ(seen.title, "Sample");
  EXPECT_EQ(seen.owner, owner);
  EXPECT_GE(seen.presents, 1u);
  EXPECT_EQ(seen.frame.Width(), seen.width);
  EXPECT_EQ(seen.frame.Height(), seen.height);
  // 120 × 60 dialog units come out at whatever the font measures, but never as nothing.
  EXPECT_GT(seen.width, 120u);
  EXPECT_GT(seen.height, 60u);
  // The face colour fills the client area.
  EXPECT_EQ(seen.frame.Pixel(1, 1), platform::dialogcolor::Face);

  EXPECT_EQ(log, (std::vector<std::string>{"init", "command 1"}));
  EXPECT_EQ(ownerPaints, 1);
  // The window and its message route are gone afterwards.
  EXPECT_EQ(backend.Windows(), (std::vector<platform::WindowId>{owner}));
  EXPECT_EQ(platform::SendWindowMessage(dialogWindow, Message::Command, 1, 0), 0);
}

TEST_F(DialogRunnerTest, CloseBoxAndEscapeCancelWhileOwnerInputIsDropped) {
  struct Case {
    const char* name;
    std::function<void(HeadlessBackend&)> cancel;
  } cases[] = {
      {"close box", [](HeadlessBackend& b) { b.RequestClose(); }},
      {"escape", [](HeadlessBackend& b) { b.KeyDown(platform::scancode::Escape); }},
  };
  for (const Case& c : cases) {
    log.clear();
    nextStep = 0;
    script = {
        // Clicks and keys aimed at the owner do not reach the dialog.
        [&] {
          platform::Event event;
          event.window = owner;
          event.kind = platform::EventKind::KeyDown;
          event.scanCode = platform::scancode::Enter;
          backend.PushEvent(event);
          event.kind = platform::EventKind::CloseRequested;
          backend.PushEvent(event);
        },
        [&] { c.cancel(backend); },
    };
    EXPECT_EQ(Run(), 2) << c.name;
    EXPECT_EQ(log, (std::vector<std::string>{"init", "command 2"})) << c.name;
  }
}

TEST_F(DialogRunnerTest, AQuitRequestCancelsTheDialogAndIsLeftForTheMainLoop) {
  EXPECT_FALSE(platform::TakeQuitRequest());
  script = {[&] { backend.RequestQuit(owner); }};
  EXPECT_EQ(Run(), 2);
  EXPECT_EQ(log, (std::vector<std::string>{"init", "command 2"}));
  EXPECT_TRUE(platform::TakeQuitRequest());
  EXPECT_FALSE(platform::TakeQuitRequest()) << "taken once";
}

TEST_F(DialogRunnerTest, PointerReachesControlsInDialogPixels) {
  script = {
      [&] {
        // Check box at 10, 10 dialog units: a few pixels inside its left edge hits the box.
        const HeadlessBackend::WindowState* state = backend.Window(backend.FocusWindow());
        int32_t x = static_cast<int32_t>(state->width) * 10 / 120 + 4;
        int32_t y = static_cast<int32_t>(state->height) * 16 / 60;
        backend.MoveMouse(x, y);
        backend.PressButton();
        backend.ReleaseButton();
      },
      [&] { backend.KeyDown(platform::scancode::Escape); },
  };
  EXPECT_EQ(Run(), 2);
  EXPECT_TRUE(boxChecked);
  EXPECT_EQ(log, (std::vector<std::string>{"init", "command 5", "command 2"}));
}

}  // namespace
