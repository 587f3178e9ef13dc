// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/context/Context.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {
Context* current = nullptr;
}

Context::Context(Backend* backend)
    : backend_(backend), codecs_(current ? current->codecs_ : nullptr), outer_(current) {
  current = this;
}

Context::~Context() {
  while (!parts_.empty()) parts_.pop_back();
  current = outer_;
}

Context* Context::Find() { return current; }

Context& Context::Current() {
  if (!current) {
    // The reporter lives in the context, so this one line cannot go through it.
    std::fputs("velmora: a platform service was used before the program made its platform context\n", stderr);
    std::abort();
  }
  return *current;
}

}  // namespace platform
