// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A message box's processes and the signals that end the game, without SDL: `show` forks
// children as SDL does (the box itself, or a probe for a helper program) and is asked to end.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/backend/sdl/SdlSignals.h"

namespace {

volatile sig_atomic_t terminations = 0;
void CountTermination(int) { terminations = terminations + 1; }

enum class Moment { Never, WhileTheChildRuns, BeforeTheFork };

// Forks a child that, once running, says so and then exits 0 at once (a probe) or waits
// (a box); the game is asked to end at `moment`. Returns the child's wait status.
int StatusOfAChild(Moment moment, bool waits) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  if (moment == Moment::BeforeTheFork) raise(SIGTERM);
  const pid_t child = fork();
  if (child == 0) {
    const char byte = 1;
    if (write(ready[1], &byte, 1) != 1) _exit(3);
    if (waits) pause();
    _exit(0);
  }
  close(ready[1]);
  char byte = 0;
  const bool running = read(ready[0], &byte, 1) == 1;
  close(ready[0]);
  if (running && moment == Moment::WhileTheChildRuns) raise(SIGTERM);
  int status = -1;
  while (waitpid(child, &status, 0) == -1 && errno == EINTR) {
  }
  return status;
}

// A child forked after the request to end must not look like one that ran and answered: SDL
// takes a low exit status from its probe for zenity as "found" and parses output that never
// came. Every request reaches the game's own handler once, after the box.
TEST(BoxThatEndsWithTheGameTest, ChildrenEndWithTheGameAndTheRequestIsHandedOn) {
  struct Case {
    Moment moment;
    bool waits;
    bool killed;
    int terminations;
  } cases[] = {
      {Moment::Never, false, false, 0},            // a box that was answered
      {Moment::WhileTheChildRuns, true, true, 1},  // the box shown when the game is asked to end
      {Moment::BeforeTheFork, false, true, 1},     // a probe SDL forks after the box was ended
  };
  struct sigaction counting{}, previous{};
  counting.sa_handler = CountTermination;
  sigemptyset(&counting.sa_mask);
  ASSERT_EQ(sigaction(SIGTERM, &counting, &previous), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.moment));
    terminations = 0;
    int status = -1;
    const int result = platform::sdl::ShowBoxThatEndsWithTheGame([&] {
      status = StatusOfAChild(c.moment, c.waits);
      return 7;
    });
    EXPECT_EQ(result, 7);
    if (c.killed) {
      ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
      EXPECT_EQ(WTERMSIG(status), SIGKILL);
    } else {
      ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
      EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_EQ(terminations, c.terminations);
  }
  sigaction(SIGTERM, &previous, nullptr);
}

}  // namespace
