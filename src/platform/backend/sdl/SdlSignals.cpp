// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/backend/sdl/SdlSignals.h"

#include <pthread.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <new>

namespace platform::sdl {
namespace {

void RaiseTermination(int) { raise(SIGTERM); }

// What the game and the box's process share while a box is shown. It lives in a page both see, as
// the box's process id is known only inside that process. Process-wide by nature: a fork
// handler and a signal handler reach it, and neither is handed anything.
struct BoxWatch {
  std::atomic<pid_t> box{0};         // the process drawing the box, once it runs
  std::atomic<int> endedBy{0};       // the signal that asked the game to end meanwhile
  std::atomic<pid_t> game{0};        // set while a box is being shown
};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

BoxWatch* watch = nullptr;

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

// A child that must not run dies by a signal rather than exiting: SDL reads a plain exit status
// as the child's answer (a low one from its probe for zenity means "found", and it then parses
// output that never came), while a killed child is a failure to every caller.
[[noreturn]] void EndThisChild() {
  for (;;) kill(getpid(), SIGKILL);
}

// In every child forked while a box is shown (only async-signal-safe calls): it dies with the
// game, takes the ending signals as a plain process does, and dies at once if the game was
// asked to end before it ran (SDL then tries its next way of showing a box, which ends so too).
void InForkedChild() {
  if (watch == nullptr || watch->game.load() == 0) return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != watch->game.load()) EndThisChild();  // the game died before the line above
  for (int signal : kEndingSignals) std::signal(signal, SIG_DFL);
  watch->box.store(getpid());
  if (watch->endedBy.load() != 0) EndThisChild();
}

void EndTheBox(int signal) {
  watch->endedBy.store(signal);
  if (const pid_t box = watch->box.load(); box > 0) kill(box, SIGKILL);
}

bool PrepareWatch() {
  void* page = mmap(nullptr, sizeof(BoxWatch), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (page == MAP_FAILED) return false;
  watch = new (page) BoxWatch();
  return pthread_atfork(nullptr, nullptr, InForkedChild) == 0;
}

}  // namespace

void TreatHangUpAsTermination() {
  struct sigaction old{};
  if (sigaction(SIGHUP, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) return;
  struct sigaction hangUp{};
  hangUp.sa_handler = RaiseTermination;
  sigemptyset(&hangUp.sa_mask);
  hangUp.sa_flags = SA_RESTART;
  sigaction(SIGHUP, &hangUp, nullptr);
}

int ShowBoxThatEndsWithTheGame(const std::function<int()>& show) {
  static const bool ready = PrepareWatch();
  if (!ready) return show();
  struct sigaction previous[3]{};
  struct sigaction ending{};
  ending.sa_handler = EndTheBox;
  sigemptyset(&ending.sa_mask);
  for (int signal : kEndingSignals) sigaddset(&ending.sa_mask, signal);
  watch->box.store(0);
  watch->endedBy.store(0);
  watch->game.store(getpid());
  bool taken[3]{};
  for (int i = 0; i < 3; ++i) {
    // A signal the game ignores (SIGHUP under nohup) is left ignored.
    taken[i] = sigaction(kEndingSignals[i], nullptr, &previous[i]) == 0 && previous[i].sa_handler != SIG_IGN;
    if (taken[i]) sigaction(kEndingSignals[i], &ending, nullptr);
  }

  const int result = show();

  watch->game.store(0);
  watch->box.store(0);
  for (int i = 0; i < 3; ++i)
    if (taken[i]) sigaction(kEndingSignals[i], &previous[i], nullptr);
  // The request to end is handed on as if it came now, to whoever took it before.
  if (const int signal = watch->endedBy.exchange(0); signal != 0) raise(signal);
  return result;
}

}  // namespace platform::sdl
