// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The shared settings file: each part changes its own lines and leaves the others as written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/report/Report.h"
#include "platform/settings/Settings.h"
#include "support/TestSupport.h"

namespace {

using platform::settings::SettingsFile;

TEST(SettingsTest, FindsTheLastLineOfAKeyAndNamesLinesItCannotRead) {
  const SettingsFile file("# mine\nmute = no\n  keys.left =  A , Keypad 4 \r\nnonsense\n= 3\n\nmute=yes\n");
  ASSERT_NE(file.Find("mute"), nullptr);
  EXPECT_EQ(file.Find("mute")->value, "yes");
  EXPECT_EQ(file.Find("mute")->line, 7);
  EXPECT_EQ(file.Find("keys.left")->value, "A , Keypad 4");
  EXPECT_EQ(file.Find("keys.right"), nullptr);
  ASSERT_EQ(file.Unreadable().size(), 2u);
  EXPECT_EQ(file.Unreadable()[0].line, 4);
  EXPECT_EQ(file.Unreadable()[1].key, "= 3");
}

TEST(SettingsTest, SettingChangesOnlyItsOwnLine) {
  // A new key goes at the end and a missing final newline is added. Where a key stands twice, the
  // last line changes, since that is the one Find reads. The keys.leftish case shows that a key
  // must match whole, not by its beginning.
  struct Case {
    const char* before;
    const char* key;
    const char* value;
    const char* after;
  } cases[] = {
      {"", "mute", "yes", "mute = yes\n"},
      {"# keep me\nwindow = 1280x960\n", "mute", "yes", "# keep me\nwindow = 1280x960\nmute = yes\n"},
      {"mute = no\nwindow = 1280x960", "mute", "yes", "mute = yes\nwindow = 1280x960\n"},
      {"mute=no\n# odd\nmute = no\n", "mute", "yes", "mute=no\n# odd\nmute = yes\n"},
      {"keys.left = A\n", "keys.leftish", "B", "keys.left = A\nkeys.leftish = B\n"},
  };
  for (const Case& c : cases) {
    SettingsFile file(c.before);
    file.Set(c.key, c.value);
    EXPECT_EQ(file.Text(), c.after) << c.before;
    EXPECT_EQ(file.Find(c.key)->value, c.value);
  }
}

TEST(SettingsTest, StoreMakesTheFoldersAndKeepsWhatOthersWrote) {
  test::TempDir dir;
  const std::string path = (dir.Path() / "config/velmora/settings").string();
  EXPECT_TRUE(platform::settings::Store(path, {{"mute", "yes"}}, "the mute switch"));
  // Plays another writer between the two stores. The second Store has to start from the file as it
  // now stands, or the note and keys.left would be lost.
  test::WriteFile(path, test::ReadFile(path) + "# the player's note\nkeys.left = A\n");
  EXPECT_TRUE(platform::settings::Store(path, {{"window", "1280x960"}, {"mute", "no"}}, "the window size"));
  // mute keeps its place and changes value there, while window is new and goes last, although it
  // was given first.
  EXPECT_EQ(test::ReadFile(path), "mute = no\n# the player's note\nkeys.left = A\nwindow = 1280x960\n");
  EXPECT_EQ(platform::settings::Load(path).Find("window")->value, "1280x960");
}

TEST(SettingsTest, FailuresAreSaidAndChangeNothing) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "locked");
  const std::string path = (dir.Path() / "locked/settings").string();
  test::WriteFile(path, "mute = yes\n");
  // Permission bits do not hold root back, so the body runs as an ordinary user. Mode 0500 lets
  // the folder be listed and entered but takes no new or renamed files.
  test::AsOrdinaryUser(dir.Path(), [&] {
    ::chmod((dir.Path() / "locked").c_str(), 0500);
    platform::ReportCapture reports;
    EXPECT_FALSE(platform::settings::Store(path, {{"mute", "no"}}, "the mute switch"));
    ::chmod((dir.Path() / "locked").c_str(), 0700);
    EXPECT_EQ(test::ReadFile(path), "mute = yes\n");
    // The last argument of Store is the phrase the report uses to tell the player what was not
    // kept.
    EXPECT_NE(reports.Text().find("the mute switch is not kept"), std::string::npos) << reports.Text();
  });
}

TEST(SettingsTest, ARunKeepsNoFileUntilItsProgramNamesOne) {
  // The path belongs to the process and starts empty, so this holds only if nothing earlier in the
  // same run has called UsePath. Store refuses an empty path.
  EXPECT_EQ(platform::settings::Path(), "");
  EXPECT_FALSE(platform::settings::Store(platform::settings::Path(), {{"mute", "yes"}}, "the mute switch"));
  platform::settings::UsePath("/somewhere/settings");
  EXPECT_EQ(platform::settings::Path(), "/somewhere/settings");
}

TEST(SettingsTest, TheDesktopsFileLivesInTheUsersConfigFolder) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  // The values are copied because setenv may invalidate what getenv returned. After this the two
  // pointers serve only to tell whether each variable was set.
  const std::string savedConfig = config ? config : "", savedHome = home ? home : "";
  ::setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  EXPECT_EQ(platform::settings::DefaultPath(), "/tmp/cfg/velmora/settings");
  ::setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored, as the convention says
  ::setenv("HOME", "/home/player", 1);
  EXPECT_EQ(platform::settings::DefaultPath(), "/home/player/.config/velmora/settings");
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("HOME");
  // With neither variable set there is no folder to build on, and the answer is the empty path
  // that Store refuses.
  EXPECT_EQ(platform::settings::DefaultPath(), "");
  // Both variables are unset by now, so one that was missing at the start needs no action and
  // stays missing.
  if (config) ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  if (home) ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
