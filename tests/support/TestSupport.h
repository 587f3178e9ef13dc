// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers shared by the test suites.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Changes the working directory for the scope of the object (the game reads data/ relative to it).
class ScopedWorkingDir {
 public:
  explicit ScopedWorkingDir(const std::filesystem::path& dir);
  ~ScopedWorkingDir();

 private:
  std::filesystem::path previous_;
};

void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);

// Runs `body` as an ordinary user, so that permissions hold as they do for a player: as it is
// when the tests do not run as root, else in a child process that hands `folder` and what it
// holds to the user nobody and becomes that user. A failure in `body` fails the test.
void AsOrdinaryUser(const std::filesystem::path& folder, const std::function<void()>& body);

// The project's source folder (for fixtures and data/).
std::filesystem::path SourceDir();

}  // namespace test
