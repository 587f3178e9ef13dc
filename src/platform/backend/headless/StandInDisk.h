// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A disk that fails on request, for the scripted runner and the tests: full, refusing to create
// files, or with the process killed once a new file is written and before it replaces the old.
#pragma once

#include "platform/files/Files.h"

namespace platform {

enum class DiskFault { None, Full, ReadOnly, KillWhileSaving };

class StandInDisk final : public files::Disk {
 public:
  void SetFault(DiskFault fault) { fault_ = fault; }
  DiskFault Fault() const { return fault_; }

  int RefusesCreating() const override;
  int RefusesWriting() const override;
  void Written() override;

 private:
  DiskFault fault_ = DiskFault::None;
};

}  // namespace platform
