// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The framework callbacks in the order they were entered, kept as runs: play enters AdvanceFrame
// and DrawFrame by turns every frame, so a run of a million frames is one run of two names,
// where a list of names would grow by 16 bytes a frame.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace script {

class CallbackLog {
 public:
  void Note(const char* name) {
    if (!runs_.empty()) {
      Run& last = runs_.back();
      if (last.count == 1 && !Same(name, last.names[0])) {
        last.names[1] = name;  // a second name: the run may go on by turns
        last.period = 2;
        last.count = 2;
        return;
      }
      if (Same(name, last.names[last.count % last.period])) {
        ++last.count;
        return;
      }
    }
    runs_.push_back({{name, nullptr}, 1, 1});
  }

  // Calls `visit` with each name in the order noted.
  template <class Visit>
  void ForEach(Visit&& visit) const {
    for (const Run& run : runs_)
      for (uint64_t i = 0; i < run.count; ++i) visit(run.names[i % run.period]);
  }

 private:
  // `count` names that repeat the `period` (1 or 2) names from the first on.
  struct Run {
    const char* names[2];
    uint64_t count;
    uint32_t period;
  };

  static bool Same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

  std::vector<Run> runs_;
};

}  // namespace script
