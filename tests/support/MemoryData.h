// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game's data folder held in memory for a test's scope: what the game reads and saves under
// data/ stays in `folder`, and no file is written nor the working folder changed. Declared before
// what loads or saves data, so it is there until they are gone.
#pragma once

#include "platform/files/Files.h"

namespace test {

class MemoryData {
 public:
  MemoryData() { platform::files::InstallMemoryFolder(&folder); }
  ~MemoryData() { platform::files::InstallMemoryFolder(nullptr); }
  MemoryData(const MemoryData&) = delete;
  MemoryData& operator=(const MemoryData&) = delete;

  platform::files::MemoryFolder folder{"data"};
};

}  // namespace test
