// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The whole game on the headless backend over a tiny data folder: a property file with the
// elements the game looks up (any of them can be left out), small generated pictures and the
// audio fixtures, in a temporary working folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/framework/TextFont.h"
#include "platform/sound/AudioLibrary.h"
#include "platform/sound/CallRecord.h"
#include "support/RecordingCallbacks.h"
#include "support/TestSupport.h"

namespace apptest {

// Screen rectangles of the fixture's buttons (left, top, width, height).
struct Box {
  int32_t x, y, w, h;
  int32_t CentreX() const { return x + w / 2; }
  int32_t CentreY() const { return y + h / 2; }
};
inline constexpr Box kStartBox{100, 20, 100, 40};
inline constexpr Box kMoreBox{400, 20, 100, 40};
inline constexpr Box kPauseBox{8, 440, 100, 32};
inline constexpr Box kOptionsBox{140, 440, 100, 32};

// Elements that can be left out of the property file: "StartScreen", "StartPicture", "More",
// "Start", "Game", "Level", "Pause", "Options".
std::string PropertiesXml(const std::set<std::string>& omit = {});
// Writes data/properties.xml, data/images/, data/sounds/ and data/music/ under `root`.
void WriteDataFolder(const std::filesystem::path& root, const std::set<std::string>& omit = {});

// The game with the framework callbacks it overrides noted by name, in the order entered.
using RecordingGame = test::RecordingCallbacks<app::GameApp>;

// What the exit hook throws in place of ending the process.
struct ProcessExit {
  int code;
};

class AppTest : public ::testing::Test {
 protected:
  AppTest();
  ~AppTest() override;

  // Writes the data folder (with `omit` left out of the property file), creates the game,
  // its window and device, and runs the first turn of the loop, which only starts the clock.
  void Start(const std::set<std::string>& omit = {});
  // Creates the game over whatever the working folder holds; returns CreateWindowAndDevice's status.
  platform::Status Create();
  void Frames(int count);
  // Enter on the start screen: after this, the next frame is the first frame of play.
  void LeaveStartScreen();
  // Leaves the start screen and runs the first play frame (level 1 begins).
  void BeginPlay();
  // From level 9 at its target of 777 gifts: the next frame begins level 10 and its win intro.
  void ReachTheWin();
  void Hover(const Box& box);

  // The audio calls of one kind ("PlaySample", ...) recorded since MarkAudio, each as
  // "arg=value,..." with handles given by name only (name="get").
  std::vector<std::string> Audio(const std::string& call) const;
  void MarkAudio();
  std::filesystem::path RecordPath() const { return dir.Path() / "data/player.dat"; }

  test::TempDir dir;
  std::optional<test::ScopedWorkingDir> cwd;
  platform::HeadlessBackend backend;
  platform::sound::CallRecord audioCalls;
  std::unique_ptr<RecordingGame> game;
  size_t audioSeen = 0;
};

// Text as the game draws it, into a scratch device set up like the game's.
class TextScratch {
 public:
  explicit TextScratch(const platform::Device& like);
  ~TextScratch();
  platform::TextFont& Small() { return small_; }
  platform::TextFont& Large() { return large_; }
  int32_t Width(platform::TextFont& font, const std::string& text) const;
  // Prints as the game does, shadow and all, and returns the text's box.
  platform::Rect Print(platform::TextFont& font, int32_t x, int32_t y, uint32_t color, const std::string& text);
  platform::Rect PrintCentred(platform::TextFont& font, int32_t centreX, int32_t y, uint32_t color,
                              const std::string& text);
  const platform::Surface& Frame() const { return device_.Frame(); }
  platform::Device& Device() { return device_; }

 private:
  platform::Device device_;
  platform::TextFont small_{"Verdana", 10, platform::fontflag::Bold};
  platform::TextFont large_{"Verdana", 40, platform::fontflag::Bold};
};

// `area` grown by `margin` on every side, within the frame.
platform::Rect Grow(const platform::Rect& area, int32_t margin = 4);
// The pixels of `actual` and `expected` agree inside `area`, and `expected` shows something
// there (so that two blank areas never pass).
::testing::AssertionResult SameArea(const platform::Surface& actual, const platform::Surface& expected,
                                    const platform::Rect& area);

}  // namespace apptest
