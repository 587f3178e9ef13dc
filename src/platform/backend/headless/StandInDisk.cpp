// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/backend/headless/StandInDisk.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

int StandInDisk::RefusesCreating() const { return fault_ == DiskFault::ReadOnly ? EACCES : 0; }

int StandInDisk::RefusesWriting() const { return fault_ == DiskFault::Full ? ENOSPC : 0; }

// As a kill lands: the new file written in full beside the old one, not yet in its place.
void StandInDisk::Written() {
  if (fault_ == DiskFault::KillWhileSaving) ::kill(::getpid(), SIGKILL);
}

}  // namespace platform
