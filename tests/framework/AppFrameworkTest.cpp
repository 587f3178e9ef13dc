// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The application framework on the headless backend: the order of the callbacks on start,
// display switch and close; pausing and the frame timer; accelerators; failures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/framework/AppFramework.h"
#include "platform/keyboard/Keyboard.h"
#include "support/RecordingCallbacks.h"

namespace {

using platform::HeadlessBackend;
using platform::kFail;
using platform::kOk;
using platform::Message;
using platform::MessageKind;
using platform::Status;
using Calls = std::vector<std::string>;
namespace sc = platform::scancode;

// Notes every callback by name, the window style and device choice too; the one named in failOn
// reports a failure.
class RecordingApp : public test::RecordingCallbacks<platform::AppFramework> {
 public:
  // The tests look for this text as the window's title, as the caption of error boxes and in the
  // closing line of fatal ones.
  RecordingApp() { windowTitle = "Test Title"; }

  // The name is noted before the framework's own version runs, so the call is on record whatever
  // that version returns.
  Status ApplyWindowStyle() override {
    calls.push_back("ApplyWindowStyle");
    return AppFramework::ApplyWindowStyle();
  }
  Status AcceptDevice(const platform::DeviceCaps& caps) override {
    calls.push_back("AcceptDevice");
    return AppFramework::AcceptDevice(caps);
  }
  // Copies the window and device as they stand at this moment. By the time a test can look, the
  // device has been made, so the order could not be checked afterwards.
  Status InitOnce() override {
    windowAtInit = windowHandle;
    deviceAtInit = device;
    return RecordingCallbacks::InitOnce();
  }
  Status DrawFrame() override {
    // Tests read this colour back with Pixel to tell a drawn frame from the white of a new window.
    if (device) device->Clear(0xFF102030);
    return RecordingCallbacks::DrawFrame();
  }
  platform::MessageResult HandleMessage(const Message& message) override {
    // Stored before the framework acts on it, so a message that closes the application is in the
    // list too.
    messages.push_back(message);
    return AppFramework::HandleMessage(message);
  }

  // Grows from the creation of the application on; Start empties the list of calls but not this
  // one.
  std::vector<Message> messages;
  platform::WindowId windowAtInit = 0;
  platform::Device* deviceAtInit = nullptr;
};

// Gives each test its own headless backend and an application that is not started yet. Time and
// input come from the backend, so a test queues events or moves the clock and then takes one turn
// with RunOneFrame.
class AppFrameworkTest : public ::testing::Test {
 protected:
  // Members are initialised before this body runs, so the first application is built before the
  // backend is installed. The window and device come later, in CreateWindowAndDevice.
  AppFrameworkTest() { platform::InstallBackend(&backend); }
  ~AppFrameworkTest() override {
    // The application goes while the backend is still installed. Left to the order of the members,
    // it would be destroyed only after the line below had taken the backend away.
    app.reset();
    platform::InstallBackend(nullptr);
  }

  // A failed ASSERT leaves this function but not the test that called it.
  void Start() {
    ASSERT_EQ(app->CreateWindowAndDevice(), kOk);
    // Kept apart from the application so that a test can ask the backend about this window after
    // the close.
    window = app->windowHandle;
    // Drops the callbacks of the start, so that a test sees only what it caused itself.
    app->TakeCalls();
  }
  bool SawCommand(platform::Command command) const {
    // Searches everything since the application was made, not just the last turn.
    for (const Message& message : app->messages)
      if (message.kind == MessageKind::Command && message.command == command) return true;
    return false;
  }
  // Needs at least one message: back() on an empty vector is undefined.
  std::pair<MessageKind, uint8_t> LastKey() const { return {app->messages.back().kind, app->messages.back().scanCode}; }

  HeadlessBackend backend;  // outlives the application
  std::unique_ptr<RecordingApp> app = std::make_unique<RecordingApp>();
  platform::WindowId window = 0;
};

// The start in reverse: what RestoreDeviceState, BuildDeviceObjects and InitOnce set up is taken
// down in the opposite order.
const Calls kCloseOrder = {"DropDeviceState", "DestroyDeviceObjects", "CleanupOnce"};
const Calls kFrame = {"AdvanceFrame", "DrawFrame"};

TEST_F(AppFrameworkTest, StartMakesWindowThenDeviceInOrder) {
  ASSERT_EQ(app->CreateWindowAndDevice(), kOk);
  EXPECT_EQ(app->TakeCalls(),
            (Calls{"AcceptDevice", "InitOnce", "ApplyWindowStyle", "BuildDeviceObjects", "RestoreDeviceState"}));
  // InitOnce runs with the window up but before the device exists.
  EXPECT_NE(app->windowAtInit, 0u);
  // InitOnce therefore cannot create anything that needs the device; that belongs in
  // BuildDeviceObjects.
  EXPECT_EQ(app->deviceAtInit, nullptr);
  ASSERT_NE(app->device, nullptr);
  EXPECT_TRUE(app->active);
  EXPECT_TRUE(app->ready);
  EXPECT_TRUE(app->windowed);

  const HeadlessBackend::WindowState* shown = backend.Window(app->windowHandle);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->title, "Test Title");
  EXPECT_EQ(shown->width, 640u);
  EXPECT_EQ(shown->height, 480u);
  EXPECT_FALSE(shown->fullscreen);
  EXPECT_EQ(shown->presents, 0u);
  EXPECT_EQ(shown->frame.Pixel(320, 240), 0xFFFFFFFFu) << "white until the first frame";

  // No time has passed on the virtual clock yet: the first turn has nothing to advance.
  EXPECT_TRUE(app->RunOneFrame());
  EXPECT_EQ(app->TakeCalls(), Calls{});
  // The headless clock moves on by 16 ms a turn unless SetFrameTime says otherwise, so the second
  // turn has time to advance and runs a whole frame.
  EXPECT_TRUE(app->RunOneFrame());
  EXPECT_EQ(app->TakeCalls(), kFrame);
  EXPECT_FLOAT_EQ(app->elapsedTime, 0.016f);
  EXPECT_EQ(backend.Window(app->windowHandle)->presents, 1u);
  EXPECT_EQ(backend.LastFrame()->Pixel(320, 240), 0xFF102030u);
}

TEST_F(AppFrameworkTest, AltEnterSwitchesDisplayAndBack) {
  Start();
  backend.KeyDown(sc::LeftAlt);
  backend.KeyDown(sc::Enter);
  backend.KeyDown(sc::Enter, 0, true);  // auto-repeat of the held keys switches nothing more
  // With the clock stopped no frame runs, so the list holds the callbacks of the switch alone.
  backend.SetFrameTime(0);
  EXPECT_TRUE(app->RunOneFrame());
  // Device objects are neither destroyed nor built again by a switch; only the device state is
  // dropped and restored around it.
  EXPECT_EQ(app->TakeCalls(), (Calls{"ApplyWindowStyle", "DropDeviceState", "RestoreDeviceState"}));
  EXPECT_FALSE(app->windowed);
  EXPECT_TRUE(backend.Window(window)->fullscreen);
  EXPECT_TRUE(app->ready) << "resumed after the switch";

  // Alt is still down, so a fresh press of Enter is enough to switch back.
  backend.KeyUp(sc::Enter);
  backend.KeyDown(sc::Enter);
  EXPECT_TRUE(app->RunOneFrame());
  EXPECT_EQ(app->TakeCalls(), (Calls{"ApplyWindowStyle", "DropDeviceState", "RestoreDeviceState"}));
  EXPECT_TRUE(app->windowed);
  EXPECT_FALSE(backend.Window(window)->fullscreen);

  // Enter alone, and Enter after Alt was let go, are plain keys.
  backend.KeyUp(sc::Enter);
  backend.KeyUp(sc::LeftAlt);
  backend.KeyDown(sc::Enter);
  EXPECT_TRUE(app->RunOneFrame());
  EXPECT_EQ(app->TakeCalls(), Calls{});
  EXPECT_EQ(LastKey(), std::pair(MessageKind::KeyDown, sc::Enter));
}

TEST_F(AppFrameworkTest, FailedDisplaySwitchKeepsModeAndEndsWithErrorBox) {
  Start();
  backend.FailFullscreen(true);
  // Called directly, a failed switch just returns kFail: no box and no close. Through the keys
  // below, the same failure shows the one box counted there and ends the program.
  EXPECT_EQ(app->ToggleFullscreen(), kFail);
  EXPECT_TRUE(app->windowed) << "the mode that failed is not recorded";
  EXPECT_TRUE(app->ready);
  EXPECT_FALSE(app->Closed());

  // The right Alt key counts as well as the left.
  backend.KeyDown(sc::RightAlt);
  backend.KeyDown(sc::Enter);
  EXPECT_FALSE(app->RunOneFrame());
  ASSERT_EQ(backend.MessageBoxes().size(), 1u);
  EXPECT_EQ(backend.MessageBoxes()[0].caption, "Test Title");
  EXPECT_EQ(backend.MessageBoxes()[0].text, "Could not switch the display between a window and full screen.\n\nTest Title will now close.");
  EXPECT_TRUE(app->Closed());
}

// Keys and close box end in the same callbacks, but only the keys go through the Exit command.
TEST_F(AppFrameworkTest, EscapeAltXAndCloseBoxShutDownInOrder) {
  struct Case {
    const char* name;
    std::vector<uint8_t> keys;  // pressed in turn; empty means the close box
    bool command;
  } cases[] = {
      {"Esc", {sc::Escape}, true},
      {"Alt+X", {sc::LeftAlt, sc::X}, true},
      {"close box", {}, false},
  };
  for (const Case& c : cases) {
    // A closed application is not started again, so each case gets a new one on the same backend.
    app = std::make_unique<RecordingApp>();
    Start();
    // The keys stay down, so X arrives with Alt still held.
    for (uint8_t key : c.keys) backend.KeyDown(key);
    if (c.keys.empty()) backend.RequestClose();
    EXPECT_FALSE(app->RunOneFrame()) << c.name;
    EXPECT_EQ(app->TakeCalls(), kCloseOrder) << c.name;
    EXPECT_EQ(SawCommand(platform::Command::Exit), c.command) << c.name;
    EXPECT_TRUE(app->Closed()) << c.name;
    EXPECT_EQ(app->ExitCode(), 0) << c.name;
    EXPECT_EQ(app->device, nullptr) << c.name;
    EXPECT_EQ(backend.Window(window), nullptr) << c.name << ": window destroyed";
    // Running the loop after the close returns the exit code at once.
    EXPECT_EQ(app->RunLoop(), 0) << c.name;
    EXPECT_EQ(app->TakeCalls(), Calls{}) << c.name << ": nothing after the close";
    // The cases share one backend. Without these releases and the draining below, a held Alt and
    // leftover events would carry over into the next case.
    for (uint8_t key : c.keys) backend.KeyUp(key);
    while (backend.PendingEvents() > 0) {
      platform::Event drained;
      backend.PollEvent(drained);
    }
  }
}

TEST_F(AppFrameworkTest, XWithoutAltAndEscWithAltDoNotClose) {
  Start();
  backend.KeyDown(sc::X);
  backend.KeyUp(sc::X);
  backend.KeyDown(sc::LeftAlt);
  // With Alt held, Escape arrives as AltKeyDown, which is not bound to Exit. X was released before
  // Alt went down, so it does not form Alt+X either.
  backend.KeyDown(sc::Escape);
  EXPECT_TRUE(app->RunOneFrame());
  EXPECT_FALSE(app->Closed());
  EXPECT_EQ(LastKey(), std::pair(MessageKind::AltKeyDown, sc::Escape));
}

TEST_F(AppFrameworkTest, FocusLossForgetsAlt) {
  Start();
  backend.KeyDown(sc::LeftAlt);
  backend.LoseFocus();  // Alt+Tab away: the key-up of Alt never reaches us as such
  backend.GainFocus();
  // Had Alt been remembered across the loss of focus, this Enter would switch to full screen.
  backend.KeyDown(sc::Enter);
  backend.SetFrameTime(0);
  EXPECT_TRUE(app->RunOneFrame());
  EXPECT_TRUE(app->windowed);
  EXPECT_FALSE(SawCommand(platform::Command::ToggleFullscreen));
}

// Pauses are counted, so two pauses need two resumes. The clock runs on meanwhile, 100 turns of 16
// ms, but the timer leaves that time out.
TEST_F(AppFrameworkTest, PauseNestsAndStopsTheTimer) {
  Start();
  app->RunOneFrame();  // the first turn, with no time passed
  app->SetPaused(true);
  app->SetPaused(true);
  EXPECT_FALSE(app->ready);
  app->SetPaused(false);
  EXPECT_FALSE(app->ready) << "still paused once";
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(app->RunOneFrame());
  EXPECT_EQ(app->TakeCalls(), Calls{}) << "no frame while paused";
  app->SetPaused(false);
  EXPECT_TRUE(app->ready);
  backend.AdvanceClock(0.010);
  EXPECT_TRUE(app->RunOneFrame());
  EXPECT_EQ(app->TakeCalls(), kFrame);
  EXPECT_NEAR(app->elapsedTime, 0.010f, 1e-5f) << "the 1.6 s spent paused do not count";

  // The count must stop at zero. If this call took it to -1, the pause on the next line would
  // bring it back to 0 and the application would stay ready.
  app->SetPaused(false);  // an unmatched resume changes nothing
  app->SetPaused(true);
  EXPECT_FALSE(app->ready);
}

TEST_F(AppFrameworkTest, ZeroElapsedTimeSkipsTheFrame) {
  Start();
  // With no time passed, a turn handles events but neither advances, draws nor presents.
  backend.SetFrameTime(0);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(app->RunOneFrame());
  EXPECT_EQ(app->TakeCalls(), Calls{});
  EXPECT_EQ(app->elapsedTime, 0.0f);
  EXPECT_EQ(backend.Window(window)->presents, 0u);
  backend.AdvanceClock(0.5);
  EXPECT_TRUE(app->RunOneFrame());
  EXPECT_EQ(app->TakeCalls(), kFrame);
  EXPECT_FLOAT_EQ(app->elapsedTime, 0.5f);
}

TEST_F(AppFrameworkTest, AStallHandsTheFrameASecondAtMost) {
  Start();
  backend.SetFrameTime(0);
  backend.AdvanceClock(1e8);  // a long suspend
  EXPECT_TRUE(app->RunOneFrame());
  EXPECT_EQ(app->TakeCalls(), kFrame);
  // Compared exactly: the elapsed time is cut to one second, not merely reduced.
  EXPECT_EQ(app->elapsedTime, 1.0f);
  backend.AdvanceClock(0.25);
  EXPECT_TRUE(app->RunOneFrame());
  // What was cut off is dropped and not paid out over later frames, or this would be 1 again.
  EXPECT_FLOAT_EQ(app->elapsedTime, 0.25f) << "later frames keep their own time";
}

TEST_F(AppFrameworkTest, AQuitRequestLeftByAModalLoopClosesTheGame) {
  Start();
  EXPECT_TRUE(app->RunOneFrame());
  app->TakeCalls();
  // By this turn 16 ms have passed and a frame would be due, yet only the closing callbacks run:
  // the quit request comes first.
  platform::PostQuitRequest();
  EXPECT_FALSE(app->RunOneFrame());
  EXPECT_EQ(app->TakeCalls(), kCloseOrder);
}

TEST_F(AppFrameworkTest, FailingFrameCallbackClosesTheWindow) {
  for (const char* failing : {"AdvanceFrame", "DrawFrame"}) {
    app = std::make_unique<RecordingApp>();
    Start();
    app->failOn = failing;
    // The first turn would otherwise have no time to advance and would not reach the failing
    // callback.
    backend.AdvanceClock(0.016);
    EXPECT_FALSE(app->RunOneFrame()) << failing;
    // A failing AdvanceFrame skips DrawFrame in the same turn.
    Calls expected = std::string(failing) == "AdvanceFrame" ? Calls{"AdvanceFrame"} : kFrame;
    expected.insert(expected.end(), kCloseOrder.begin(), kCloseOrder.end());
    EXPECT_EQ(app->TakeCalls(), expected) << failing;
    EXPECT_EQ(app->messages.back().kind, MessageKind::CloseRequested) << failing << ": the game sees the close";
    EXPECT_EQ(backend.Window(window), nullptr);
  }
}

TEST_F(AppFrameworkTest, FailedBuildOrRestoreUndoesTheDeviceAndFails) {
  for (const char* failing : {"BuildDeviceObjects", "RestoreDeviceState"}) {
    app = std::make_unique<RecordingApp>();
    // Set before the start, as the failure has to happen inside CreateWindowAndDevice.
    app->failOn = failing;
    EXPECT_LT(app->CreateWindowAndDevice(), 0) << failing;
    Calls expected = {"AcceptDevice", "InitOnce", "ApplyWindowStyle", "BuildDeviceObjects"};
    if (std::string(failing) == "RestoreDeviceState") expected.push_back("RestoreDeviceState");
    // All three closing callbacks run even when the build itself failed, so DropDeviceState and
    // DestroyDeviceObjects must cope with objects that were not made.
    expected.insert(expected.end(), kCloseOrder.begin(), kCloseOrder.end());
    EXPECT_EQ(app->TakeCalls(), expected) << failing;
    EXPECT_EQ(app->device, nullptr);
    EXPECT_TRUE(app->Closed());
    EXPECT_TRUE(backend.Windows().empty()) << failing;
    ASSERT_FALSE(backend.MessageBoxes().empty());
    // Boxes add up over both cases, so the last one is the one of this case.
    EXPECT_NE(backend.MessageBoxes().back().text.find("\n\nTest Title will now close."), std::string::npos);
  }
}

TEST_F(AppFrameworkTest, StartStopsWhenInitOnceEndsTheProgram) {
  // InitOnce may give up with an error box of its own that ends the program.
  class GivingUp : public RecordingApp {
    Status InitOnce() override {
      // Called for its note of the call, so that InitOnce shows up in the list below.
      RecordingApp::InitOnce();
      ShowFatalError("Nothing to play.");
      return kFail;
    }
  };
  app = std::make_unique<GivingUp>();
  EXPECT_LT(app->CreateWindowAndDevice(), 0);
  // The program ends before a device exists, so the two device callbacks of a normal close are
  // left out and CleanupOnce runs alone.
  EXPECT_EQ(app->TakeCalls(), (Calls{"AcceptDevice", "InitOnce", "CleanupOnce"}));
  EXPECT_EQ(backend.MessageBoxes().size(), 1u) << "no second box from the framework";
  EXPECT_TRUE(app->Closed());
  EXPECT_TRUE(backend.Windows().empty());
}

TEST_F(AppFrameworkTest, AnErrorLetsTheGameGoOnAndAFatalOneClosesIt) {
  Start();
  app->ShowError("Just so you know.");
  ASSERT_EQ(backend.MessageBoxes().size(), 1u);
  EXPECT_EQ(backend.MessageBoxes()[0].owner, window);
  EXPECT_EQ(backend.MessageBoxes()[0].caption, "Test Title");
  EXPECT_EQ(backend.MessageBoxes()[0].text, "Just so you know.");
  EXPECT_FALSE(app->Closed());

  // Closes at once, without a turn of the loop: the whole closing order is already in the list
  // when it returns. The text gains a blank line and the closing sentence, unlike that of
  // ShowError.
  app->ShowFatalError(platform::kDisplaySwitchFailedText);
  ASSERT_EQ(backend.MessageBoxes().size(), 2u);
  EXPECT_EQ(backend.MessageBoxes()[1].text, "Could not switch the display between a window and full screen.\n\nTest Title will now close.");
  EXPECT_TRUE(app->Closed());
  EXPECT_EQ(app->TakeCalls(), kCloseOrder);
  EXPECT_FALSE(app->RunOneFrame());
}

TEST_F(AppFrameworkTest, PaintWhilePausedDrawsAndPresents) {
  Start();
  backend.Expose();
  app->RunOneFrame();
  EXPECT_EQ(app->TakeCalls(), Calls{}) << "running: painting is the frame loop's job";

  app->SetPaused(true);  // as around a modal dialog
  // Sent straight to the window, so no turn is needed. Only DrawFrame follows: the picture is
  // renewed but the game does not move on.
  platform::SendWindowMessage(window, {.kind = MessageKind::Paint});
  EXPECT_EQ(app->TakeCalls(), Calls{"DrawFrame"});
  EXPECT_EQ(backend.Window(window)->presents, 1u);
  EXPECT_EQ(backend.LastFrame()->Pixel(0, 0), 0xFF102030u);
}

// A window that lost its picture while the game is in the background (a new size with the
// focus elsewhere) would stay blank until the game is active again.
TEST_F(AppFrameworkTest, PaintInTheBackgroundPresentsTheFrameAsLastDrawn) {
  Start();
  app->RunOneFrame();
  app->TakeCalls();
  platform::SendWindowMessage(window, {.kind = MessageKind::ForegroundLost});
  // Compared with the count before the paint, as the turn above may have presented too.
  const uint32_t presentsBefore = backend.Window(window)->presents;
  platform::SendWindowMessage(window, {.kind = MessageKind::Paint});
  EXPECT_EQ(app->TakeCalls(), Calls{}) << "the scene is not drawn again";
  EXPECT_EQ(backend.Window(window)->presents, presentsBefore + 1);
}

TEST_F(AppFrameworkTest, MinimiseAndFocusStopFramesAndMouseIsKeptOnlyWhenRunning) {
  Start();
  backend.MoveMouse(123, 45);
  app->RunOneFrame();
  EXPECT_EQ(app->mouseX, 123);
  EXPECT_EQ(app->mouseY, 45);

  backend.Minimize();
  // Moved while minimised, so this position is not taken over, not even after the window is
  // restored.
  backend.MoveMouse(1, 2);
  app->RunOneFrame();
  EXPECT_FALSE(app->active);
  EXPECT_EQ(app->TakeCalls(), Calls{});
  EXPECT_EQ(app->mouseX, 123) << "ignored while inactive";
  backend.Restore();
  app->RunOneFrame();
  EXPECT_TRUE(app->active);
  EXPECT_EQ(app->TakeCalls(), kFrame);

  backend.LoseFocus();
  app->RunOneFrame();
  EXPECT_FALSE(app->active);
  EXPECT_EQ(app->TakeCalls(), Calls{});
  backend.GainFocus();
  app->SetPaused(true);
  backend.MoveMouse(7, 8);
  app->RunOneFrame();
  // Being active and being paused are separate: with the focus back the application is active, but
  // the pause still keeps the mouse out.
  EXPECT_TRUE(app->active);
  EXPECT_EQ(app->mouseX, 123) << "ignored while paused";
}

TEST_F(AppFrameworkTest, APressInTheBackgroundActsWhereItHappened) {
  Start();
  backend.MoveMouse(123, 45);
  app->RunOneFrame();
  backend.LoseFocus();
  // Moves are ignored in the background, so 500, 300 can only come from the press, which brings
  // its own position.
  backend.MoveMouse(500, 300);
  backend.PressButton();
  backend.GainFocus();
  app->RunOneFrame();
  EXPECT_EQ(app->mouseX, 500);
  EXPECT_EQ(app->mouseY, 300);

  app->SetPaused(true);
  backend.MoveMouse(7, 8);
  backend.PressButton();
  app->RunOneFrame();
  EXPECT_EQ(app->mouseX, 500) << "not while a dialog holds the game";
}

TEST_F(AppFrameworkTest, PointerAndButtonMessagesReachTheGame) {
  Start();
  backend.MoveMouse(600, 470);
  backend.PressButton();
  backend.ReleaseButton();
  app->RunOneFrame();
  std::vector<MessageKind> seen;
  for (const Message& message : app->messages) seen.push_back(message.kind);
  // An exact match: the start itself sent no messages, and moves, presses and releases arrive one
  // by one in the order they happened. They come through on a turn that draws nothing.
  EXPECT_EQ(seen,
            (std::vector<MessageKind>{MessageKind::MouseMove, MessageKind::LeftButtonDown, MessageKind::LeftButtonUp}));
}

}  // namespace
