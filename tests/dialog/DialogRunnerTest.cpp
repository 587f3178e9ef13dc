// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// RunDialog through the headless backend, both ways: its own window over the owner (the owner's
// paint requests passed on, other input for the owner kept away) and a box inside the owner's
// frame over its dimmed picture; DialogOpened first, the pointer in dialog pixels, the result.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/device/Device.h"
#include "platform/dialog/BoxFrame.h"
#include "platform/dialog/Dialog.h"
#include "platform/framework/TextFont.h"
#include "platform/keyboard/Keyboard.h"

namespace {

using platform::ControlKind;
using platform::DialogWay;
using platform::HeadlessBackend;
using platform::Message;
using platform::MessageKind;
namespace dialogcommand = platform::dialogcommand;
namespace style = platform::controlstyle;

platform::DialogTemplate SampleTemplate() {
  platform::DialogTemplate t;
  t.caption = "Sample";
  t.width = 120;
  t.height = 60;
  t.fontFace = "MS Sans Serif";
  t.fontPoints = 8;
  t.controls = {
      {dialogcommand::Ok, ControlKind::DefPushButton, "OK", 35, 40, 50, 14, style::TabStop},
      {5, ControlKind::CheckBox, "Box", 10, 10, 60, 12, style::AutoCheck | style::TabStop},
  };
  return t;
}

class DialogRunnerTest : public ::testing::Test {
 protected:
  DialogRunnerTest() {
    platform::InstallBackend(&backend);
    owner = backend.CreateWindow("Game", 640, 480, 0);
    platform::SetMessageHandler(owner, [this](const Message& message) {
      if (message.kind == MessageKind::Paint) ++ownerPaints;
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

  int32_t Run(platform::DialogOwner over = {}, const platform::DialogLook& look = platform::ClassicDialogLook()) {
    if (over.window == 0) over.window = owner;
    log.clear();
    nextStep = 0;
    return platform::RunDialog(over, SampleTemplate(),
                               [this](platform::Dialog& dialog, const Message& message) {
                                 const bool command = message.kind == MessageKind::DialogCommand;
                                 const int32_t id = message.dialogCommand;
                                 log.push_back(message.kind == MessageKind::DialogOpened ? "init"
                                               : !command                        ? "other"
                                               : id == dialogcommand::Ok         ? "ok"
                                               : id == dialogcommand::Cancel     ? "cancel"
                                                                                 : "command " + std::to_string(id));
                                 boxChecked = dialog.IsChecked(5);
                                 const bool ends = id == dialogcommand::Ok || id == dialogcommand::Cancel;
                                 if (command && ends) dialog.EndDialog(id);
                                 return platform::MessageResult{1};
                               },
                               look)
        .ValueOr(-1);
  }

  // Where the dialog's client area lies in the owner's frame when it is drawn there.
  static platform::BoxFrame InFrameBox() {
    platform::Device device;
    platform::TextFont font(SampleTemplate().fontFace, SampleTemplate().fontPoints);
    font.BuildDeviceObjects(&device);
    const platform::DialogBaseUnits base = platform::BaseUnitsOf(font);
    font.DestroyDeviceObjects();
    return platform::PlaceBoxFrame(platform::HorizontalPixels(SampleTemplate().width, base),
                                   platform::VerticalPixels(SampleTemplate().height, base), base.y, 640, 480);
  }

  // Moves the pointer to the point (x, y) of the dialog's client area, whichever way it is shown.
  void PointAt(DialogWay way, int32_t x, int32_t y) {
    if (way == DialogWay::InFrame) {
      const platform::BoxFrame box = InFrameBox();
      backend.MoveMouse(x + box.client.left, y + box.client.top, owner);
    } else {
      backend.MoveMouse(x, y);
    }
  }
  // The dialog's client size in pixels, whichever way it is shown.
  void ClientSize(DialogWay way, int32_t& width, int32_t& height) {
    if (way == DialogWay::InFrame) {
      const platform::BoxFrame box = InFrameBox();
      width = box.client.right - box.client.left;
      height = box.client.bottom - box.client.top;
    } else {
      const HeadlessBackend::WindowState* state = backend.Window(backend.FocusWindow());
      width = static_cast<int32_t>(state->width);
      height = static_cast<int32_t>(state->height);
    }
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
  EXPECT_EQ(Run(), dialogcommand::Ok);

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

  EXPECT_EQ(log, (std::vector<std::string>{"init", "ok"}));
  EXPECT_EQ(ownerPaints, 1);
  // The window and its message route are gone afterwards.
  EXPECT_EQ(backend.Windows(), (std::vector<platform::WindowId>{owner}));
  const Message ok{.kind = MessageKind::DialogCommand, .dialogCommand = dialogcommand::Ok};
  EXPECT_EQ(platform::SendWindowMessage(dialogWindow, ok), 0);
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
    EXPECT_EQ(Run(), dialogcommand::Cancel) << c.name;
    EXPECT_EQ(log, (std::vector<std::string>{"init", "cancel"})) << c.name;
  }
}

TEST_F(DialogRunnerTest, AQuitRequestCancelsTheDialogAndIsLeftForTheMainLoop) {
  for (DialogWay way : {DialogWay::OwnWindow, DialogWay::InFrame}) {
    backend.SetDialogWay(way);
    EXPECT_FALSE(platform::TakeQuitRequest());
    script = {[&] { backend.RequestQuit(owner); }};
    EXPECT_EQ(Run(), dialogcommand::Cancel);
    EXPECT_EQ(log, (std::vector<std::string>{"init", "cancel"}));
    EXPECT_TRUE(platform::TakeQuitRequest());
    EXPECT_FALSE(platform::TakeQuitRequest()) << "taken once";
  }
}

TEST_F(DialogRunnerTest, PointerReachesControlsInDialogPixelsEitherWay) {
  for (DialogWay way : {DialogWay::OwnWindow, DialogWay::InFrame}) {
    backend.SetDialogWay(way);
    boxChecked = false;
    script = {
        [&] {
          // Check box at 10, 10 dialog units: a few pixels inside its left edge hits the box.
          int32_t width = 0, height = 0;
          ClientSize(way, width, height);
          PointAt(way, width * 10 / 120 + 4, height * 16 / 60);
          backend.PressButton();
          backend.ReleaseButton();
        },
        // Pressed on the box, let go outside it: no click (a held click that changed its mind).
        [&] {
          int32_t width = 0, height = 0;
          ClientSize(way, width, height);
          PointAt(way, width * 10 / 120 + 4, height * 16 / 60);
          backend.PressButton();
          PointAt(way, width / 2, height - 2);
          backend.ReleaseButton();
        },
        [&] { backend.KeyDown(platform::scancode::Escape); },
    };
    EXPECT_EQ(Run(), dialogcommand::Cancel);
    EXPECT_TRUE(boxChecked) << (way == DialogWay::InFrame ? "in frame" : "own window");
    EXPECT_EQ(log, (std::vector<std::string>{"init", "command 5", "cancel"}));
  }
}

TEST_F(DialogRunnerTest, InTheOwnersFrameOverItsDimmedPictureWithoutASecondWindow) {
  backend.SetDialogWay(DialogWay::InFrame);
  platform::Surface picture(640, 480);
  for (uint32_t& pixel : picture.Pixels()) pixel = 0xFF8040C0;
  const platform::BoxFrame box = InFrameBox();
  std::vector<platform::WindowId> windowsWhileOpen;
  platform::Surface shown(1, 1);
  script = {
      [&] {
        windowsWhileOpen = backend.Windows();
        backend.Expose(owner);  // answered by the box itself: the owner is not asked to paint
      },
      [&] {
        shown = *backend.LastFrame(owner);
        backend.KeyDown(platform::scancode::Enter);
      },
  };
  const uint32_t presentsBefore = backend.Window(owner)->presents;
  EXPECT_EQ(Run({owner, &picture}), dialogcommand::Ok);

  EXPECT_EQ(windowsWhileOpen, (std::vector<platform::WindowId>{owner}));
  EXPECT_GE(backend.Window(owner)->presents, presentsBefore + 2);
  EXPECT_EQ(ownerPaints, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"init", "ok"}));
  ASSERT_EQ(shown.Width(), 640u);
  // Half the picture around the box; the dialog's face inside it, under the caption bar.
  EXPECT_EQ(shown.Pixel(5, 5), 0xFF402060u);
  EXPECT_EQ(shown.Pixel(639, 479), 0xFF402060u);
  EXPECT_EQ(shown.Pixel(static_cast<uint32_t>(box.client.left + 1), static_cast<uint32_t>(box.client.top + 1)),
            platform::dialogcolor::Face);
  EXPECT_NE(shown.Pixel(static_cast<uint32_t>(box.outer.left), static_cast<uint32_t>(box.outer.top)), 0xFF402060u);
  // The owner's messages still reach the owner.
  platform::SendWindowMessage(owner, {.kind = MessageKind::Paint});
  EXPECT_EQ(ownerPaints, 1);
}

TEST_F(DialogRunnerTest, InTheOwnersFrameTheCloseBoxesAndEscapeCancel) {
  backend.SetDialogWay(DialogWay::InFrame);
  const platform::BoxFrame box = InFrameBox();
  const int32_t closeX = (box.closeBox.left + box.closeBox.right) / 2, closeY = (box.closeBox.top + box.closeBox.bottom) / 2;
  struct Case {
    const char* name;
    std::function<void()> cancel;
  } cases[] = {
      {"the box's close box", [&] {
         backend.MoveMouse(closeX, closeY);
         backend.PressButton();
         backend.ReleaseButton();
       }},
      {"the box's close box held a while", [&] {
         backend.MoveMouse(closeX, closeY);
         backend.PressButton();
         backend.MoveMouse(closeX + 1, closeY);
         backend.AdvanceClock(1.0);
         backend.ReleaseButton();
       }},
      {"the window's close box", [&] { backend.RequestClose(owner); }},
      {"escape", [&] { backend.KeyDown(platform::scancode::Escape); }},
  };
  for (const Case& c : cases) {
    script = {[&] { c.cancel(); }};
    EXPECT_EQ(Run(), dialogcommand::Cancel) << c.name;
    EXPECT_EQ(log, (std::vector<std::string>{"init", "cancel"})) << c.name;
  }
  // Pressed on the close box and let go beside it, nothing closes: Enter ends it as Apply.
  script = {
      [&] {
        backend.MoveMouse(closeX, closeY);
        backend.PressButton();
        backend.MoveMouse(box.closeBox.left - 30, closeY);
        backend.ReleaseButton();
      },
      [&] { backend.KeyDown(platform::scancode::Enter); },
  };
  EXPECT_EQ(Run(), dialogcommand::Ok);
  EXPECT_EQ(log, (std::vector<std::string>{"init", "ok"}));
}

TEST_F(DialogRunnerTest, TheGivenLookEitherWayUnlessThePlayerAskedForTheClassicOne) {
  platform::DialogLook look;
  look.rounded = true;
  look.panel = {0xFF203040, 0xFF203040};
  for (DialogWay way : {DialogWay::OwnWindow, DialogWay::InFrame}) {
    for (bool classic : {false, true}) {
      backend.SetDialogWay(way);
      backend.SetClassicDialogLook(classic);
      uint32_t panel = 0;
      script = {
          [&] {
            const platform::Surface& shown = *backend.LastFrame(backend.FocusWindow());
            const platform::BoxFrame box = InFrameBox();
            panel = way == DialogWay::InFrame ? shown.Pixel(static_cast<uint32_t>(box.client.left + 2),
                                                            static_cast<uint32_t>(box.client.top + 2))
                                              : shown.Pixel(2, 2);
            backend.KeyDown(platform::scancode::Escape);
          },
      };
      EXPECT_EQ(Run({owner, nullptr}, look), dialogcommand::Cancel);
      EXPECT_EQ(panel, classic ? platform::dialogcolor::Face : 0xFF203040u) << static_cast<int>(way) << classic;
    }
  }
}

}  // namespace
