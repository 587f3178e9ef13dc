// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A durable replace on the headless backend's stand-in disks: full, read-only, and a kill between
// writing the new file and putting it in place. The old file survives each.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/files/Files.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using platform::DiskFault;

namespace {

// Each test writes a small record file, sets a fault on the headless backend, calls ReplaceFile
// and then looks at the record and at the temporaries beside it. The fixture keeps the backend
// installed for the length of a test. An ordinary failure comes back as a Failure; the kill shows
// only in the wait status of a child process.
std::vector<std::string> Temporaries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("record.tmp.", 0) == 0) names.push_back(name);
  }
  return names;
}

class StandInDiskTest : public testing::Test {
 protected:
  StandInDiskTest() { platform::InstallBackend(&backend); }
  ~StandInDiskTest() override { platform::InstallBackend(nullptr); }

  platform::HeadlessBackend backend;
  test::TempDir dir;
};

TEST_F(StandInDiskTest, AFullOrReadOnlyDiskFailsTheReplaceAsTheRealOneWould) {
  struct Case {
    DiskFault disk;
    const char* reason;
  };
  const Case cases[] = {{DiskFault::Full, "No space left on device"}, {DiskFault::ReadOnly, "Permission denied"}};
  const fs::path record = dir / "record";
  for (const Case& c : cases) {
    // Written afresh for each fault, so the check for "old" does not lean on the case before.
    test::WriteFile(record, "old");
    backend.SetDisk(c.disk);
    const platform::files::Failure failure = platform::files::ReplaceFile(record.string(), "new");
    // A Failure is true when something went wrong: this asks for an error, and EXPECT_FALSE after
    // the loop asks for success.
    EXPECT_TRUE(failure);
    EXPECT_NE(failure.reason.find(c.reason), std::string::npos) << failure.reason;
    EXPECT_NE(failure.reason.find(record.string()), std::string::npos) << failure.reason;
    EXPECT_EQ(test::ReadFile(record), "old");
    EXPECT_TRUE(Temporaries(dir.Path()).empty());
  }
  backend.SetDisk(DiskFault::None);
  EXPECT_FALSE(platform::files::ReplaceFile(record.string(), "new"));
  EXPECT_EQ(test::ReadFile(record), "new");
}

TEST_F(StandInDiskTest, AKillWhileSavingLeavesTheOldFileAndTheNewOneBesideIt) {
  const fs::path record = dir / "record";
  test::WriteFile(record, "old");
  backend.SetDisk(DiskFault::KillWhileSaving);
  // The kill ends the whole process, so the save runs in a child. The fault is set before the fork
  // because the child works on its own copy of the backend.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::files::ReplaceFile(record.string(), "new");
    ::_exit(0);  // not reached: the stand-in kills the process first
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  EXPECT_EQ(test::ReadFile(record), "old");
  const std::vector<std::string> left = Temporaries(dir.Path());
  // One temporary holding all of "new" shows that the kill came after the write and before the
  // rename.
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(test::ReadFile(dir / left.front()), "new");
}

}  // namespace
