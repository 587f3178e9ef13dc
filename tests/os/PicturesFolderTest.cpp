// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where screenshots go: the environment's folder, the desktop's user-dirs.dirs entry,
// ~/Pictures, the working folder; and writing a frame there without replacing a file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/device/PngWriter.h"
#include "platform/os/System.h"
#include "support/TestSupport.h"

namespace {

// Sets (or with nullopt removes) an environment variable for the scope of the object.
class ScopedEnv {
 public:
  // Copies the old value before changing it, since the pointer from getenv may not survive setenv.
  // An unset variable leaves old_ without a value, which keeps it distinct from one set to an
  // empty string.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  // Objects for the same variable may be nested: the inner one puts back what the outer one had
  // set, as long as they end in reverse order.
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object, as a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

class PicturesFolderTest : public ::testing::Test {
 protected:
  std::string Home() const { return (dir / "home").string(); }
  void UserDirs(const std::string& text) { test::WriteFile(dir / "home" / ".config" / "user-dirs.dirs", text); }

  // Declared before the variables because HOME is built from it; it is also destroyed after they
  // have been restored.
  test::TempDir dir;
  ScopedEnv home{"HOME", (dir / "home").string()};
  // This and the next variable are unset so that the settings of whoever runs the tests cannot
  // decide the result.
  ScopedEnv config{"XDG_CONFIG_HOME", std::nullopt};
  ScopedEnv pictures{"XDG_PICTURES_DIR", std::nullopt};
};

// Each step adds a source that outranks the earlier ones while those stay in place, so the order
// of precedence is tested and not just each source alone.
TEST_F(PicturesFolderTest, FallsFromTheEnvironmentToUserDirsToPicturesToTheWorkingFolder) {
  std::filesystem::create_directories(dir / "home");
  EXPECT_EQ(platform::PicturesFolder(), ".");
  std::filesystem::create_directories(dir / "home" / "Pictures");
  EXPECT_EQ(platform::PicturesFolder(), Home() + "/Pictures");
  // The Bilder folder is never created: an entry is taken as written, with $HOME expanded, without
  // the folder having to exist.
  UserDirs("# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  EXPECT_EQ(platform::PicturesFolder(), Home() + "/Bilder");
  {
    ScopedEnv named("XDG_PICTURES_DIR", "/srv/shots");
    EXPECT_EQ(platform::PicturesFolder(), "/srv/shots");
  }
  // The file under ~/.config still names Bilder, so the result shows that the file in the other
  // folder is read instead.
  ScopedEnv elsewhere("XDG_CONFIG_HOME", (dir / "cfg").string());
  test::WriteFile(dir / "cfg" / "user-dirs.dirs", "XDG_PICTURES_DIR=\"/data/pictures\"\n");
  EXPECT_EQ(platform::PicturesFolder(), "/data/pictures");
}

// The Pictures folder exists, so a refused entry shows up as that fallback. The last entry lacks
// its closing quote.
TEST_F(PicturesFolderTest, AUserDirsEntryForTheHomeFolderOrARelativeOneIsNoPicturesFolder) {
  std::filesystem::create_directories(dir / "home" / "Pictures");
  for (const char* entry : {"XDG_PICTURES_DIR=\"$HOME/\"\n", "XDG_PICTURES_DIR=\"$HOME\"\n",
                            "XDG_PICTURES_DIR=\"pictures\"\n", "XDG_PICTURES_DIR=\"$HOME/Broken\n"}) {
    SCOPED_TRACE(entry);
    UserDirs(entry);
    EXPECT_EQ(platform::PicturesFolder(), Home() + "/Pictures");
  }
}

TEST_F(PicturesFolderTest, AUserDirsFileBeyondItsBoundOrNotAFileIsNotRead) {
  std::filesystem::create_directories(dir / "home" / "Pictures");
  const std::string entry = "XDG_PICTURES_DIR=\"/data/pictures\"\n";
  // The entry has 34 bytes and the filler 65,502, together exactly 65,536.
  UserDirs(entry + std::string(64 * 1024 - entry.size(), '#'));
  EXPECT_EQ(platform::PicturesFolder(), "/data/pictures") << "at the bound";
  // The entry still stands whole at the front, so the fallback shows that a file over the bound is
  // ignored altogether and not read up to the bound.
  UserDirs(entry + std::string(64 * 1024 - entry.size() + 1, '#'));
  EXPECT_EQ(platform::PicturesFolder(), Home() + "/Pictures") << "a byte over it";
  std::filesystem::remove(dir / "home" / ".config" / "user-dirs.dirs");
  // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so a
  // plain open would hang the test.
  ASSERT_EQ(mkfifo((dir / "home" / ".config" / "user-dirs.dirs").c_str(), 0600), 0);
  EXPECT_EQ(platform::PicturesFolder(), Home() + "/Pictures") << "a FIFO, which must not be waited on";
}

TEST(PngWriterTest, KeepsAnExistingFileOrReplacesIt) {
  test::TempDir dir;
  platform::Surface frame(4, 3);
  const std::string path = (dir / "shot.png").string();
  ASSERT_EQ(platform::WriteOpaquePng(frame, path, true), platform::PngWrite::Written);
  const std::string first = test::ReadFile(path);
  // The changed pixel makes a new PNG differ from the first, so equal bytes below prove that the
  // file was kept.
  frame.Pixels()[0] = 0x00FF0000u;
  EXPECT_EQ(platform::WriteOpaquePng(frame, path, true), platform::PngWrite::Exists);
  EXPECT_EQ(test::ReadFile(path), first);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "no unfinished copy left";
  EXPECT_EQ(platform::WriteOpaquePng(frame, path, false), platform::PngWrite::Written);
  EXPECT_NE(test::ReadFile(path), first);

  std::string why;
  const std::string missing = (dir / "missing" / "shot.png").string();
  EXPECT_EQ(platform::WriteOpaquePng(frame, missing, true, &why), platform::PngWrite::Failed);
  // This is the system's own text for ENOENT, passed on through the optional last argument.
  EXPECT_EQ(why, "No such file or directory");
}

}  // namespace
