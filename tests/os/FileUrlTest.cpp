// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The file:// address of a shipped file: absolute, through symbolic links, percent-encoded.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/os/System.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Reaches a page through a symbolic link and checks that a relative and an absolute path both give
// the encoded address of the link's target, while a missing file or a folder gives an empty
// string.
TEST(FileUrlTest, AnAbsoluteEncodedAddressThroughLinksOrNoneForAMissingFile) {
  test::TempDir dir;
  // The temporary folder may itself lie behind a link, so the expected text has to start from its
  // resolved path.
  const fs::path real = fs::canonical(dir.Path());
  test::WriteFile(real / "in stalled" / "a#b%c?d&é.html", "<html></html>");
  fs::create_directories(real / "home" / "data");
  fs::create_symlink(real / "in stalled" / "a#b%c?d&é.html", real / "home" / "data" / "page.html");
  test::ScopedWorkingDir cwd(real / "home");

  // Here é becomes its two UTF-8 bytes, %C3%A9.
  const std::string expected = "file://" + real.string() + "/in%20stalled/a%23b%25c%3Fd%26%C3%A9.html";
  EXPECT_EQ(platform::FileUrl("data/page.html"), expected);
  EXPECT_EQ(platform::FileUrl(real.string() + "/home/data/page.html"), expected);
  EXPECT_EQ(platform::FileUrl("data/missing.html"), "");
  EXPECT_EQ(platform::FileUrl("data"), "") << "a folder is not a page";
}

}  // namespace
