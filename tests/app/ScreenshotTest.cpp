// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// F12 within one second: each press saves a shot of its own, and each costs one encoding however
// many names the second has used up.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/AppFixture.h"
#include "platform/keyboard/Keyboard.h"

namespace apptest {
namespace {

// The files made in a folder, by name, while the object watches it (a name made twice counts twice).
class CreationWatch {
 public:
  explicit CreationWatch(const std::filesystem::path& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    inotify_add_watch(fd_, folder.c_str(), IN_CREATE);
  }
  ~CreationWatch() { close(fd_); }
  std::multiset<std::string> Made() {
    alignas(inotify_event) char buffer[64 * 1024];
    long got = 0;
    while ((got = read(fd_, buffer, sizeof buffer)) > 0) {
      for (long at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0) made_.insert(event->name);
        at += static_cast<long>(sizeof(inotify_event) + event->len);
      }
    }
    return made_;
  }

 private:
  int fd_;
  std::multiset<std::string> made_;
};

class ScreenshotTest : public AppTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(pictures);
    setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
  }
  void TearDown() override { unsetenv("XDG_PICTURES_DIR"); }
  void PressF12() {
    backend.KeyDown(platform::scancode::F12);
    Frames(1);
    backend.KeyUp(platform::scancode::F12);
    Frames(1);
  }

  std::filesystem::path pictures = dir.Path() / "shots";
};

TEST_F(ScreenshotTest, TenPressesInOneSecondEncodeTenTimes) {
  Start();
  CreationWatch watch(pictures);
  for (int press = 0; press < 10; ++press) PressF12();

  // The headless clock stands still at 2012-01-01 12:00:00, so all ten fall in one second.
  std::set<std::string> expected{"velmora-2012-01-01-120000.png"};
  for (int copy = 2; copy <= 10; ++copy) expected.insert("velmora-2012-01-01-120000-" + std::to_string(copy) + ".png");
  std::set<std::string> present;
  for (const auto& entry : std::filesystem::directory_iterator(pictures)) present.insert(entry.path().filename());
  EXPECT_EQ(present, expected) << "each shot whole under its own name, no unfinished copy left";

  // An encoding goes into a hidden file of its own; a name already used must not cost another.
  size_t encodings = 0;
  for (const std::string& name : watch.Made()) encodings += name[0] == '.';
  EXPECT_EQ(encodings, 10u);
}

TEST_F(ScreenshotTest, ASecondWithEveryNameTakenEncodesNothing) {
  Start();
  test::WriteFile(pictures / "velmora-2012-01-01-120000.png", "someone's");
  for (int copy = 2; copy <= 100; ++copy)
    test::WriteFile(pictures / ("velmora-2012-01-01-120000-" + std::to_string(copy) + ".png"), "");
  CreationWatch watch(pictures);
  PressF12();
  EXPECT_TRUE(watch.Made().empty());
  EXPECT_EQ(test::ReadFile(pictures / "velmora-2012-01-01-120000.png"), "someone's");
}

}  // namespace
}  // namespace apptest
