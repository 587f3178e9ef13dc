// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The headless backend and the desktop services routed through it: virtual time, windows and
// frame read-back, scripted input, on-demand audio, recorded boxes and addresses, the exit hook.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/keyboard/Keyboard.h"
#include "platform/os/System.h"
#include "support/TestSupport.h"

namespace {

using platform::EventKind;
using platform::HeadlessBackend;

// Scripts a headless backend and checks what it reports, both directly and through the platform
// functions that callers use. The fixture installs its own backend for each test, so calls such as
// TickCount or OpenUrl reach the same object the test is steering. A test usually creates windows,
// feeds in input or frames, and then reads back state or drains the event queue. The clock,
// windows, focus and queue all belong to that one backend, so the order of calls within a test
// decides what later checks see.
class HeadlessBackendTest : public ::testing::Test {
 protected:
  HeadlessBackendTest() { platform::InstallBackend(&backend); }
  // Runs before the backend member is destroyed, so the installed pointer is cleared while its
  // object still exists.
  ~HeadlessBackendTest() override { platform::InstallBackend(nullptr); }

  // Polling removes events, so a second call in the same test returns only what was queued since
  // the first.
  std::vector<platform::Event> Drain() {
    std::vector<platform::Event> events;
    platform::Event event;
    while (backend.PollEvent(event)) events.push_back(event);
    return events;
  }

  HeadlessBackend backend;
};

TEST_F(HeadlessBackendTest, ClockAdvancesOnlyByFramesAndWaits) {
  EXPECT_EQ(backend.Seconds(), 0.0);
  backend.WaitForNextFrame();
  // A frame lasts 0.016 s until SetFrameTime changes it; the next wait then adds 0.5 to reach
  // 0.516.
  EXPECT_DOUBLE_EQ(backend.Seconds(), 0.016);
  backend.SetFrameTime(0.5);
  backend.WaitForNextFrame();
  EXPECT_DOUBLE_EQ(backend.Seconds(), 0.516);
  EXPECT_EQ(platform::TickCount(), 516u);
  backend.SetTickBase(0xFFFFFF00u);
  // The base lies 256 below the 32-bit limit, so adding 516 ticks wraps round to 260.
  EXPECT_EQ(platform::TickCount(), 0xFFFFFF00u + 516u) << "wraps by the type";

  int idleCalls = 0;
  backend.SetIdleHook([&] { ++idleCalls; });
  platform::Event event;
  // With nothing queued, the wait runs the idle hook once, moves the clock by the whole timeout
  // (0.516 + 0.1 = 0.616) and reports no event.
  EXPECT_FALSE(backend.WaitEvent(event, 100));
  EXPECT_EQ(idleCalls, 1);
  EXPECT_DOUBLE_EQ(backend.Seconds(), 0.616);
  // The hook may feed the wait.
  backend.SetIdleHook([&] { backend.RequestClose(); });
  const platform::WindowId w = backend.CreateWindow("W", 10, 10, 0);
  // The queue is empty when the wait starts; the event it returns is the one the hook queues
  // during that same call.
  ASSERT_TRUE(backend.WaitEvent(event, 100));
  EXPECT_EQ(event.kind, EventKind::CloseRequested);
  EXPECT_EQ(event.window, w);
  // Only the two WaitForNextFrame calls count; waiting for events moves the clock but adds no
  // frame.
  EXPECT_EQ(backend.FramesWaited(), 2u);
}

TEST_F(HeadlessBackendTest, WindowsKeepTheirLastFrame) {
  const platform::WindowId main = backend.CreateWindow("Main", 640, 480, 0);
  const platform::WindowId dialog = backend.CreateWindow("Dialog", 200, 100, main);
  EXPECT_NE(main, dialog);
  EXPECT_EQ(backend.MainWindow(), main);
  // A new window takes the focus from its owner, while the main window stays the first one
  // created.
  EXPECT_EQ(backend.FocusWindow(), dialog);
  EXPECT_EQ(backend.Window(dialog)->owner, main);
  EXPECT_EQ(backend.LastFrame(dialog)->Width(), 200u);
  // A window has a frame of its own size before anything is presented, opaque white up to its last
  // pixel.
  EXPECT_EQ(backend.LastFrame(main)->Pixel(639, 479), 0xFFFFFFFFu);

  platform::Surface frame(640, 480);
  frame.Row(10)[20] = 0xFF336699u;
  backend.Present(main, frame);
  frame.Row(10)[20] = 0;  // the backend holds its own copy
  // Without an argument LastFrame means the main window, even though the dialog has the focus
  // here.
  EXPECT_EQ(backend.LastFrame()->Pixel(20, 10), 0xFF336699u);
  EXPECT_EQ(backend.Window(main)->presents, 1u);

  EXPECT_TRUE(backend.SetFullscreen(main, true));
  EXPECT_TRUE(backend.Window(main)->fullscreen);
  backend.FailFullscreen(true);
  // A refused change returns false and leaves the window in the mode it had.
  EXPECT_FALSE(backend.SetFullscreen(main, false));
  EXPECT_TRUE(backend.Window(main)->fullscreen);

  backend.DestroyWindow(dialog);
  // Destroying the focused dialog hands the focus back to the main window, and looking up the old
  // id then gives null.
  EXPECT_EQ(backend.Windows(), std::vector<platform::WindowId>{main});
  EXPECT_EQ(backend.FocusWindow(), main);
  EXPECT_EQ(backend.Window(dialog), nullptr);
}

TEST_F(HeadlessBackendTest, SavesTheFrameAsAnOpaquePng) {
  const platform::WindowId main = backend.CreateWindow("Main", 64, 32, 0);
  platform::Surface frame(64, 32);
  frame.Row(3)[5] = 0x00FF8040u;  // alpha the window would not show
  backend.Present(main, frame);
  test::TempDir dir;
  const std::string path = (dir / "shot.png").string();
  ASSERT_TRUE(backend.SavePng(main, path));
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr);
  // The loaded surface's pixel format depends on the file, so it is converted to one known 32-bit
  // layout before pixels are compared.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  ASSERT_NE(argb, nullptr);
  EXPECT_EQ(argb->w, 64);
  EXPECT_EQ(argb->h, 32);
  const auto* pixels = static_cast<const uint32_t*>(argb->pixels);
  // The pitch is in bytes, so dividing by 4 gives pixels per row: with a pitch of 256 the index is
  // 3 * 64 + 5 = 197.
  EXPECT_EQ(pixels[3 * argb->pitch / 4 + 5], 0xFFFF8040u);
  EXPECT_EQ(pixels[0], 0xFF000000u);
  SDL_FreeSurface(argb);
  SDL_FreeSurface(loaded);
  EXPECT_FALSE(backend.SavePng(main + 1, path)) << "no such window";
  // Saving does not create a missing directory; it fails.
  EXPECT_FALSE(backend.SavePng(main, (dir / "missing" / "shot.png").string()));
}

TEST_F(HeadlessBackendTest, InputGoesToTheFocusedWindowAndFollowsTheFocus) {
  const platform::WindowId main = backend.CreateWindow("Main", 640, 480, 0);
  backend.MoveMouse(10, 20);
  backend.PressButton();
  backend.KeyDown(platform::scancode::P);
  uint8_t keys[256];
  ASSERT_TRUE(backend.ReadKeyboard(main, keys));
  // The array is indexed by scan code, and 0x80 marks a held key.
  EXPECT_EQ(keys[platform::scancode::P], 0x80);
  EXPECT_FALSE(backend.ReadKeyboard(main + 1, keys));

  backend.LoseFocus();
  backend.KeyDown(platform::scancode::R);  // pressed in another program
  EXPECT_FALSE(backend.ReadKeyboard(main, keys));
  EXPECT_FALSE(backend.KeyHeld(platform::scancode::P));
  backend.GainFocus();
  ASSERT_TRUE(backend.ReadKeyboard(main, keys));
  // A key pressed while the focus was elsewhere is neither held afterwards nor queued as an event.
  EXPECT_EQ(keys[platform::scancode::R], 0);

  const auto events = Drain();
  std::vector<EventKind> kinds;
  for (const auto& e : events) {
    kinds.push_back(e.kind);
    EXPECT_EQ(e.window, main);
  }
  // The KeyUp for P comes before FocusLost, so a reader sees the key released before it learns
  // that the focus has gone.
  EXPECT_EQ(kinds, (std::vector<EventKind>{EventKind::MouseMove, EventKind::ButtonDown, EventKind::KeyDown,
                                           EventKind::KeyUp, EventKind::FocusLost, EventKind::FocusGained}));
  // PressButton takes no position; the event carries the one set by the last MoveMouse.
  EXPECT_EQ(events[1].x, 10);
  EXPECT_EQ(events[1].y, 20);
  EXPECT_EQ(events[3].scanCode, platform::scancode::P) << "focus loss lets go of held keys";

  const platform::WindowId dialog = backend.CreateWindow("Dialog", 100, 100, main);
  backend.KeyDown(platform::scancode::Escape);
  backend.Minimize();
  EXPECT_FALSE(backend.ReadKeyboard(main, keys));
  EXPECT_TRUE(backend.ReadKeyboard(dialog, keys));
  const auto later = Drain();
  // Minimize acts on the main window although the dialog has the focus, and it queues no key
  // release or focus event.
  ASSERT_EQ(later.size(), 2u);
  EXPECT_EQ(later[0].window, dialog);
  EXPECT_EQ(later[1].kind, EventKind::Minimized);
  EXPECT_EQ(later[1].window, main);
}

TEST_F(HeadlessBackendTest, PadsComeAndGoAndTheirPressesGoToTheFocusedWindow) {
  using platform::PadButton;
  const platform::WindowId main = backend.CreateWindow("Main", 640, 480, 0);
  platform::PadState pads;
  backend.PadButtonDown(PadButton::A);
  backend.SetLeftStickX(1.0f);
  // Reading succeeds because the window has the focus; the earlier press and stick movement were
  // dropped, as no pad was connected.
  ASSERT_TRUE(backend.ReadPads(main, pads));
  EXPECT_EQ(pads.connected, 0u);
  EXPECT_EQ(pads.buttons, 0u) << "nothing to press without a pad";
  EXPECT_EQ(pads.leftX, 0.0f);

  backend.PlugPad();
  backend.PlugPad();
  backend.PadButtonDown(PadButton::Start);
  backend.SetLeftStickX(-3.0f);
  ASSERT_TRUE(backend.ReadPads(main, pads));
  EXPECT_EQ(pads.connected, 2u);
  EXPECT_TRUE(pads.Held(PadButton::Start));
  // Stick values are clamped, so -3 reads as -1.
  EXPECT_EQ(pads.leftX, -1.0f);

  backend.LoseFocus();
  EXPECT_FALSE(backend.ReadPads(main, pads));
  backend.PadButtonDown(PadButton::B);  // pressed while another program has the focus
  backend.GainFocus();
  backend.UnplugPad();
  ASSERT_TRUE(backend.ReadPads(main, pads));
  // Unlike keys, a held pad button survives the loss of focus. Start is still down, while B,
  // pressed without the focus, was ignored.
  EXPECT_EQ(pads.buttons, 1u << static_cast<unsigned>(PadButton::Start)) << "one pad is still there";
  backend.UnplugPad();
  ASSERT_TRUE(backend.ReadPads(main, pads));
  EXPECT_EQ(pads.connected, 0u);
  EXPECT_EQ(pads.buttons, 0u);
  EXPECT_EQ(pads.leftX, 0.0f);

  std::vector<std::pair<EventKind, PadButton>> presses;
  for (const auto& e : Drain()) {
    // The queue also holds focus events, which are left out so that only button changes are
    // compared.
    if (e.kind != EventKind::PadButtonDown && e.kind != EventKind::PadButtonUp) continue;
    presses.emplace_back(e.kind, e.padButton);
    EXPECT_EQ(e.window, main);
  }
  EXPECT_EQ(presses, (std::vector<std::pair<EventKind, PadButton>>{{EventKind::PadButtonDown, PadButton::Start},
                                                                  {EventKind::PadButtonUp, PadButton::Start}}))
      << "the last pad unplugged lets go of its buttons";
}

TEST_F(HeadlessBackendTest, AudioRendersOnDemandThroughTheCallback) {
  std::vector<float> silent = backend.RenderAudio(4);
  // Output is two floats per frame, so 4 frames give 8 samples.
  EXPECT_EQ(silent, std::vector<float>(8, 0.0f)) << "nothing open: silence";
  uint32_t asked = 0;
  ASSERT_TRUE(backend.OpenAudio([&](float* out, uint32_t frames) {
    asked += frames;
    for (uint32_t i = 0; i < frames * 2; ++i) out[i] = 0.25f;
  }));
  EXPECT_TRUE(backend.AudioOpen());
  backend.LockAudio();
  backend.LockAudio();  // nests, as the desktop's does
  const std::vector<float> out = backend.RenderAudio(100);  // same thread: no deadlock
  backend.UnlockAudio();
  backend.UnlockAudio();
  // The callback adds up what it is asked for, so the total is checked and not the number of
  // calls.
  EXPECT_EQ(asked, 100u);
  EXPECT_EQ(out, std::vector<float>(200, 0.25f));
  backend.CloseAudio();
  EXPECT_FALSE(backend.AudioOpen());

  backend.SetAudioAvailable(false);
  EXPECT_FALSE(backend.OpenAudio([](float*, uint32_t) {}));
}

TEST_F(HeadlessBackendTest, DesktopServicesAreRecordedAndPrinted) {
  platform::ShowMessageBox(0, "Velmora", "First line\nsecond line");
  platform::OpenUrl("https://example.org/a?b=c");
  EXPECT_EQ(backend.MessageBoxes().size(), 1u);
  EXPECT_EQ(backend.MessageBoxes()[0].text, "First line\nsecond line");
  EXPECT_EQ(backend.OpenedUrls(), std::vector<std::string>{"https://example.org/a?b=c"});

  backend.SetPrintEvents(true);
  testing::internal::CaptureStdout();
  platform::ShowMessageBox(0, "Velmora", "Could not.\n\nVelmora will now close.");
  platform::OpenUrl("https://example.org/");
  // Line breaks in a message are printed as a backslash and an n, which keeps each event on one
  // line of output.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "message-box: Velmora: Could not.\\n\\nVelmora will now close.\n"
            "open-url: https://example.org/\n");

  backend.SetDate({2011, 12, 25});
  const platform::Date date = platform::CurrentUtcDate();
  EXPECT_EQ((std::array<int, 3>{date.year, date.month, date.day}), (std::array<int, 3>{2011, 12, 25}));
}

TEST_F(HeadlessBackendTest, ExitCanBeCaughtByAHookOrEndsTheProcess) {
  struct Exited {
    int code;
  };
  // The hook throws so that control leaves ExitProcess without ending the test program; the code
  // travels in the exception.
  backend.SetExitHook([](int code) { throw Exited{code}; });
  try {
    platform::ExitProcess(3);
    FAIL() << "ExitProcess returned";
  } catch (const Exited& exited) {
    EXPECT_EQ(exited.code, 3);
  }
  backend.SetExitHook(nullptr);
  // With the hook removed the process really ends, so the call runs in a child process whose exit
  // code is checked.
  EXPECT_EXIT(platform::ExitProcess(5), ::testing::ExitedWithCode(5), "");
}

}  // namespace
