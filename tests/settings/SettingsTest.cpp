// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The shared settings file: each part changes its own lines and leaves the others as written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "platform/backend/headless/HeadlessBackend.h"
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
  test::WriteFile(path, test::ReadFile(path) + "# the player's note\nkeys.left = A\n");
  EXPECT_TRUE(platform::settings::Store(path, {{"window", "1280x960"}, {"mute", "no"}}, "the window size"));
  EXPECT_EQ(test::ReadFile(path), "mute = no\n# the player's note\nkeys.left = A\nwindow = 1280x960\n");
  EXPECT_EQ(platform::settings::Load(path).Find("window")->value, "1280x960");
}

TEST(SettingsTest, FailuresAreSaidAndChangeNothing) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "locked");
  const std::string path = (dir.Path() / "locked/settings").string();
  test::WriteFile(path, "mute = yes\n");
  test::AsOrdinaryUser(dir.Path(), [&] {
    ::chmod((dir.Path() / "locked").c_str(), 0500);
    platform::ReportCapture reports;
    EXPECT_FALSE(platform::settings::Store(path, {{"mute", "no"}}, "the mute switch"));
    ::chmod((dir.Path() / "locked").c_str(), 0700);
    EXPECT_EQ(test::ReadFile(path), "mute = yes\n");
    EXPECT_NE(reports.Text().find("the mute switch is not kept"), std::string::npos) << reports.Text();
  });
}

TEST(SettingsTest, TheBackendSaysWhereTheFileIsAndTheHeadlessOneKeepsNone) {
  platform::HeadlessBackend backend;
  platform::InstallBackend(&backend);
  EXPECT_EQ(platform::settings::Path(), "");
  EXPECT_FALSE(platform::settings::Store(platform::settings::Path(), {{"mute", "yes"}}, "the mute switch"));
  backend.SetSettingsPath("/somewhere/settings");
  EXPECT_EQ(platform::settings::Path(), "/somewhere/settings");
}

}  // namespace
