// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL backend's tick count is the system's, so the world's random numbers, seeded from it,
// differ from one start of the game to the next.
#include <SDL.h>
#include <gtest/gtest.h>
#include <time.h>

#include <cstdint>

#include "platform/backend/sdl/SdlBackend.h"

namespace {

uint32_t SystemMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

TEST(SdlClockTest, TheTickCountIsTheSystemsNotTheTimeSinceTheBackendStarted) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  platform::SdlBackend backend;
  const uint32_t before = SystemMilliseconds();
  const uint32_t tick = backend.TickCount();
  const uint32_t after = SystemMilliseconds();
  // In 32-bit arithmetic, so that a count that has just wrapped compares the same way.
  EXPECT_LE(static_cast<uint32_t>(tick - before), static_cast<uint32_t>(after - before))
      << "tick " << tick << ", system " << before << " to " << after;
}

}  // namespace
