// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestSupport.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test {

// Gives tests scratch folders, a passing change of working folder, whole-file reads and writes,
// and a way to run without root's rights. The two classes act in the constructor and undo it in
// the destructor. AsOrdinaryUser forks when run by root, and the child's exit status tells the
// parent how the body went.
TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so the path is taken from the buffer afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // A test may have taken away its own rights to the folder, which would stop the removal. The
  // error_code overloads keep the destructor from throwing.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

ScopedWorkingDir::ScopedWorkingDir(const std::filesystem::path& dir) : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(dir);
}
ScopedWorkingDir::~ScopedWorkingDir() { std::filesystem::current_path(previous_); }

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void AsOrdinaryUser(const std::filesystem::path& folder, const std::function<void()>& body) {
  if (::geteuid() != 0) return body();
  constexpr uid_t kNobody = 65534;
  constexpr gid_t kNoGroup = 65534;
  // Text still buffered at the fork would be printed by both processes.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::lchown(folder.c_str(), kNobody, kNoGroup);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      ::lchown(entry.path().c_str(), kNobody, kNoGroup);
    // The groups go first: after setuid the process no longer has the right to change them. Status
    // 3 tells a failed switch from a failed test, which gives 1.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
    body();
    // _exit skips the stdio flush, so the child's messages would be lost without this.
    std::fflush(nullptr);
    ::_exit(testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "as the user nobody: wait status " << status;
}

std::filesystem::path SourceDir() { return VELMORA_SOURCE_DIR; }

}  // namespace test
