// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's settings file: what it says, what a damaged one costs, where it lives, and the
// size of a first start.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/backend/sdl/WindowSettings.h"
#include "platform/report/Report.h"
#include "support/TestSupport.h"

namespace {

using platform::sdl::WindowSettings;

// ParseSettings turns text into a WindowSettings and writes one complaint line for each line it
// cannot read; FormatSettings goes the other way. LoadSettings and SaveSettings do the same with a
// file, and what they complain of goes to the reports, which ReportCapture collects.
// FirstWindowSize stands apart from the file: it works out a window size from the screen, the
// game's 640 by 480 and the desktop's scale.
TEST(WindowSettingsTest, ReadsSizeAndWholeFactorsAndNamesWhatItCannotRead) {
  struct Case {
    const char* text;
    WindowSettings expected;
    int complaints;
  } cases[] = {
      {"", {}, 0},
      {"window = 1280x960\nwhole-factors-only = yes\n", {1280, 960, true, {}, false}, 0},
      {"# a comment\n\n  window=800x600  \r\nwhole-factors-only=no\n", {800, 600, false, {}, false}, 0},
      {"colour = blue\nwindow = 700x500", {700, 500, false, {}, false}, 0},  // another program's key, no newline at the end
      {"window = 0x480\n", {}, 1},
      {"window = 640x\nwindow = -640x480\nwindow = 99999x480\nwindow = 640 x 480z\n", {}, 4},
      {"whole-factors-only = perhaps\njust words\n", {}, 2},
      {"window = 1280x960\nwindow = 1x\n", {1280, 960, false, {}, false}, 1},  // a bad line keeps the good one before
      {"dialog = in-frame\ndialog-look = classic\n", {0, 0, false, platform::DialogWay::InFrame, true}, 0},
      {"dialog = window\ndialog-look = game\n", {0, 0, false, platform::DialogWay::OwnWindow, false}, 0},
      {"dialog = inside\ndialog-look = grey\n", {}, 2},
  };
  for (const Case& c : cases) {
    std::string complaints;
    EXPECT_EQ(platform::sdl::ParseSettings(c.text, complaints), c.expected) << c.text;
    // Each complaint ends in a newline, so counting newlines counts complaints: the case with four
    // bad window lines has to give 4.
    int lines = 0;
    for (char ch : complaints) lines += ch == '\n';
    EXPECT_EQ(lines, c.complaints) << c.text << "\n" << complaints;
  }
  // What is formatted must parse back equal and without complaint. That includes a size of 0 by 0,
  // although a window line with a zero width is refused above.
  for (const WindowSettings& settings : {WindowSettings{}, WindowSettings{1920, 1440, true, {}, false},
                                        WindowSettings{0, 0, false, platform::DialogWay::InFrame, true},
                                        WindowSettings{0, 0, false, platform::DialogWay::OwnWindow, false}}) {
    std::string complaints;
    EXPECT_EQ(platform::sdl::ParseSettings(platform::sdl::FormatSettings(settings), complaints), settings);
    EXPECT_EQ(complaints, "");
  }
}

TEST(WindowSettingsTest, ALineNotUnderstoodIsShownCutTo80BytesWithItsNumber) {
  // The complaint keeps the first 80 bytes of the line, here the 9 of "window = " and 71 of the
  // x's, and then the three dots.
  const std::string longLine = "window = " + std::string(60 * 1024, 'x');
  static const char kWithControls[] = "\n\nwindow = 1\0" "0x9\x1b[2J\n";
  struct Case {
    std::string text;
    std::string complaint;
  };
  const Case cases[] = {
      {"window = 1x\n", "line 1 (window = 1x) is not understood\n"},
      {"# fine\n" + longLine + "\n", "line 2 (" + longLine.substr(0, 80) + "...) is not understood\n"},
      {std::string(kWithControls, sizeof kWithControls - 1), "line 3 (window = 1\\x000x9\\x1B[2J) is not understood\n"},
  };
  for (const Case& c : cases) {
    std::string complaints;
    platform::sdl::ParseSettings(c.text, complaints);
    EXPECT_EQ(complaints, c.complaint);
  }
}

TEST(WindowSettingsTest, SavedIntoFoldersItMakesAndReadBack) {
  // The process id keeps test programs running side by side out of each other's folder, and
  // remove_all clears what an earlier run with the same id may have left.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("velmora-settings-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  const std::string path = (folder / "config" / "velmora" / "settings").string();
  EXPECT_EQ(platform::sdl::LoadSettings(path), WindowSettings{}) << "a first start has no file";
  platform::sdl::SaveSettings(path, {1280, 960, true, {}, false});
  EXPECT_EQ(platform::sdl::LoadSettings(path), (WindowSettings{1280, 960, true, {}, false}));
  {
    // The block closes the stream, so the added lines are in the file before SaveSettings runs
    // again.
    std::ofstream others(path, std::ios::app);
    others << "# the player's own\nmute = yes\n";
  }
  platform::sdl::SaveSettings(path, {640, 480, false, {}, false});
  std::ifstream saved(path);
  const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "window = 640x480\nwhole-factors-only = no\n# the player's own\nmute = yes\n")
      << "the window's lines change and the others stay";
  {
    std::ofstream damaged(path, std::ios::trunc);
    damaged << "window = huge\n";
  }
  // Capturing starts only here, so the text holds what this one load says.
  platform::ReportCapture reports;
  EXPECT_EQ(platform::sdl::LoadSettings(path), WindowSettings{});
  const std::string said = reports.Text();
  EXPECT_NE(said.find(path), std::string::npos) << said;
  EXPECT_NE(said.find("line 1"), std::string::npos) << said;
  std::filesystem::remove_all(folder);
}

TEST(WindowSettingsTest, SettingsLinkedToWhatIsNotAFileAreNotReplaced) {
  test::TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
  std::filesystem::create_directories(dir / "velmora");
  // Opening a pipe to read waits for a writer, so a save that did not first look at what the link
  // leads to could hang here.
  std::filesystem::create_symlink(dir / "pipe", dir / "velmora" / "settings");
  platform::ReportCapture reports;
  platform::sdl::SaveSettings((dir / "velmora" / "settings").string(), {1280, 960, true, {}, false});
  EXPECT_EQ(reports.Text(), "the window size is not kept: " + (dir / "velmora" / "settings").string() +
                                " cannot be read (not a regular file)\n");
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe"));
}

// On a scaled desktop never smaller than the scale times what the screen as the desktop shows it
// would take, where that fits.
TEST(WindowSettingsTest, AFirstStartTakesTheLargestWholeFactorWithinTwoThirdsOfTheScreen) {
  // At scale 1, two thirds of 2560x1440 is 1706x960, which holds 640x480 twice. For 1920x1200 at
  // scale 2 the desktop shows 960x600, which takes factor 1; times the scale that is 2, and
  // 1280x960 fits the screen. At 1.5 the product is rounded up to 2. For 1366x768 at scale 2,
  // 1280x960 would be too high, so the factor stays 1. A 640x480 screen still gets 1, though two
  // thirds of it is less.
  struct Case {
    int32_t screenW, screenH;
    double scale;
    int32_t factor;
  } cases[] = {{1024, 768, 1, 1},   {1366, 768, 1, 1},   {1920, 1080, 1, 1},    {2560, 1440, 1, 2},
               {3840, 2160, 1, 3},  {5120, 2880, 1, 4},  {640, 480, 1, 1},      {800, 600, 1, 1},
               {3840, 2160, 2, 3},  {1920, 1200, 2, 2},  {2880, 1800, 2, 2},    {1920, 1080, 1.5, 2},
               {1920, 1080, 1.25, 2}, {1366, 768, 2, 1}, {5120, 2880, 2, 4}};
  for (const Case& c : cases) {
    int32_t w = 0, h = 0;
    platform::sdl::FirstWindowSize(c.screenW, c.screenH, 640, 480, c.scale, w, h);
    EXPECT_EQ(w, 640 * c.factor) << c.screenW << "x" << c.screenH << " at " << c.scale;
    EXPECT_EQ(h, 480 * c.factor) << c.screenW << "x" << c.screenH << " at " << c.scale;
  }
}

}  // namespace
