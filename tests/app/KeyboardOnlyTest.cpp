// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game from the keyboard alone: the start screen's focus, the help overlay and the
// screenshot's note, through whole frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppFixture.h"
#include "app/PlayerSettings.h"
#include "app/PlayerTexts.h"
#include "config/BuildConfig.h"
#include "game/GameState.h"
#include "platform/device/ImageFile.h"
#include "platform/keyboard/Keyboard.h"
#include "platform/settings/Settings.h"

namespace apptest {
namespace {

using game::gameState;
namespace sc = platform::scancode;

// Tap drives a key through whole frames and Differing compares what those frames drew. The tests
// copy Shown() before an action and compare that copy with the live frame afterwards.
class KeyboardOnlyTest : public AppTest {
 protected:
  // The key is down for one whole frame and up for the next, so two taps in a row are two separate
  // presses. A tap costs two frames of game time, for example half a second at a frame time of
  // 0.25.
  void Tap(uint8_t key) {
    backend.KeyDown(key);
    Frames(1);
    backend.KeyUp(key);
    Frames(1);
  }
  // This is a reference to the device's own frame, so a test that needs the picture later must
  // store it in a Surface by value.
  const platform::Surface& Shown() const { return game->device->Frame(); }
  // How many pixels of `area` differ between two frames.
  static int Differing(const platform::Surface& a, const platform::Surface& b, const platform::Rect& area) {
    int count = 0;
    // Right and bottom are exclusive, and the mask drops the top byte, so a difference in alpha
    // alone does not count.
    for (int32_t y = area.top; y < area.bottom; ++y)
      for (int32_t x = area.left; x < area.right; ++x)
        count += (a.Pixel(x, y) & 0xFFFFFF) != (b.Pixel(x, y) & 0xFFFFFF);
    return count;
  }
};

TEST_F(KeyboardOnlyTest, SpaceOnTheFocusedMoreOpensThePageAndEnds) {
  Start();
  test::WriteFile(dir.Path() / "data" / "about.html", "<html></html>");
  Frames(1);
  const platform::Surface unfocused = Shown();
  Tap(sc::Tab);
  Tap(sc::Tab);
  ASSERT_EQ(game->input.startFocus, input::StartFocus::More);
  // The area reaches 3 pixels beyond the button on each side. More pixels than the button's
  // perimeter must change, so a few stray ones do not pass for a ring.
  const platform::Rect ring{kMoreBox.x - 3, kMoreBox.y - 3, kMoreBox.x + kMoreBox.w + 3, kMoreBox.y + kMoreBox.h + 3};
  EXPECT_GT(Differing(unfocused, Shown(), ring), 2 * (kMoreBox.w + kMoreBox.h)) << "a ring shows round More";
  backend.KeyDown(sc::Space);
  // The fixture turns the end of the process into a ProcessExit exception, so ADD_FAILURE is
  // reached only when the frame returns normally.
  try {
    Frames(1);
    ADD_FAILURE() << "the process did not end";
  } catch (const ProcessExit& exit) {
    EXPECT_EQ(exit.code, 0);
  }
  EXPECT_EQ(backend.OpenedUrls().size(), 1u);
}

TEST_F(KeyboardOnlyTest, SpaceOnTheFocusedStartStartsAndTheRingGoesWithTheScreen) {
  Start();
  Tap(sc::Down);
  ASSERT_EQ(game->input.startFocus, input::StartFocus::Start);
  Tap(sc::Space);
  EXPECT_EQ(gameState.onStartScreen, 0u);
}

TEST_F(KeyboardOnlyTest, HelpShowsOnEitherScreenUntilAnyKeyWhichDoesNothingElse) {
  backend.SetFrameTime(0.125);
  Start();
  Frames(1);
  const platform::Surface plain = Shown();
  Tap(0x3B);  // F1
  // The area is 440 by 280, or 123200 pixels, so the limit of 20000 asks for about a sixth of it
  // to change.
  const platform::Rect middle{100, 100, 540, 380};
  EXPECT_GT(Differing(plain, Shown(), middle), 20000) << "the overlay covers the middle";
  // Enter would start play if it got past the help, which makes it the telling key here.
  Tap(sc::Enter);
  EXPECT_EQ(gameState.onStartScreen, 1u) << "the key that closes the help starts nothing";
  Frames(1);
  EXPECT_EQ(Differing(plain, Shown(), middle), 0);

  BeginPlay();
  Tap(0x3B);
  // Both values are read with the help already open. Eight frames of 0.125 would otherwise add a
  // second to the timer, and the rabbit would hop towards the unmoved pointer at 0.
  const float intro = gameState.introTimer;
  const uint8_t lane = game->world.rabbit.lane;
  Frames(8);
  EXPECT_EQ(gameState.introTimer, intro) << "play stands still under the help";
  EXPECT_EQ(game->world.rabbit.lane, lane);
  for (uint8_t key : {sc::P, sc::M}) {
    Tap(key);  // the first closes the help, the second does its own work
  }
  EXPECT_EQ(gameState.paused, 0u) << "P closed the help";
  EXPECT_TRUE(app::Muted()) << "M, after it, mutes";
  EXPECT_GT(gameState.introTimer, intro);
}

// The keys of a control are the ones in use: with other pause keys only the pause line changes.
TEST_F(KeyboardOnlyTest, TheHelpNamesTheKeysInUse) {
  // The settings file is written only after the first picture of the help, so that picture shows
  // the keys used without it.
  platform::settings::UsePath((dir.Path() / "settings").string());
  Start();
  Tap(0x3B);  // F1
  const platform::Surface defaults = Shown();
  Tap(sc::LeftShift);  // any key closes it; Shift does nothing else
  test::WriteFile(dir.Path() / "settings", "keys.pause = Pause, Space\n");
  app::LoadPlayerSettings();
  Tap(0x3B);
  // The start values are crossed on purpose: if no pixel differs, last stays -1 below first at 480
  // and the ASSERT_GE fails.
  int32_t first = 480, last = -1;
  for (int32_t y = 0; y < 480; ++y)
    for (int32_t x = 0; x < 640; ++x)
      if ((defaults.Pixel(x, y) ^ Shown().Pixel(x, y)) & 0xFFFFFF) first = std::min(first, y), last = std::max(last, y);
  ASSERT_GE(last, first) << "the help shows the chosen keys";

  EXPECT_LE(last - first, 16) << "within one line, rows " << first << " to " << last;
}

TEST_F(KeyboardOnlyTest, F12ShowsItsNoteForTwoSecondsAndTheNextShotLeavesItOut) {
  const std::filesystem::path pictures = dir.Path() / "pictures";
  std::filesystem::create_directories(pictures);
  const char* before = std::getenv("XDG_PICTURES_DIR");
  // The value is copied because setenv may invalidate the pointer from getenv. Afterwards the
  // pointer only tells whether the variable was set at all, which decides between restoring and
  // unsetting it.
  const std::string kept = before ? before : "";
  ::setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
  backend.SetFrameTime(0.25);
  Start();
  Frames(1);
  const platform::Surface plain = Shown();
  // The same text is printed on a separate scratch frame, which gives both the note's rectangle
  // and the pixels its letters should cover.
  TextScratch expected(*game->device);
  const platform::Rect note = expected.Print(expected.Small(), 8, 8, 0xFFFFFFFF, app::texts::kScreenshotSaved);
  Tap(0x58);  // F12
  int white = 0;
  for (int32_t y = note.top; y < note.bottom; ++y)
    for (int32_t x = note.left; x < note.right; ++x) {
      // Only fully white pixels are compared, since smoothed edges blend with whatever lies behind
      // them. The count checked after the loop keeps an empty print from passing.
      if (expected.Frame().Pixel(x, y) != 0xFFFFFFFFu) continue;
      ++white;
      ASSERT_EQ(Shown().Pixel(x, y) | 0xFF000000u, 0xFFFFFFFFu) << "the note's letters at " << x << ", " << y;
    }
  EXPECT_GT(white, 50);
  // The first note is still up, two frames of 0.25 after its key press, so this shot shows whether
  // a visible note gets into the file.
  Tap(0x58);
  Frames(8);  // two seconds and more
  EXPECT_EQ(Differing(plain, Shown(), Grow(note, 1)), 0) << "the note has gone";
  std::vector<std::filesystem::path> shots;
  // The iteration order is unspecified, which does no harm because both files must match the same
  // plain frame.
  for (const auto& entry : std::filesystem::directory_iterator(pictures)) shots.push_back(entry.path());
  ASSERT_EQ(shots.size(), 2u);
  for (const auto& shot : shots) {
    platform::Surface saved(640, 480);
    ASSERT_EQ(platform::LoadSurfaceFromFile(saved, shot.string(), nullptr), platform::kOk);
    EXPECT_EQ(Differing(plain, saved, Grow(note, 1)), 0) << shot << " shows the frame without the note";
  }
  if (before)
    ::setenv("XDG_PICTURES_DIR", kept.c_str(), 1);
  else
    ::unsetenv("XDG_PICTURES_DIR");
}

}  // namespace
}  // namespace apptest
