// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/backend/Backend.h"

#include "platform/context/Context.h"
#include "platform/report/Report.h"

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_LEAK_CHECKED 1
#endif
#endif

#ifdef VELMORA_LEAK_CHECKED
// System libraries that keep a few hundred bytes for the life of the process, which we cannot
// free: fontconfig's parsed configuration and the D-Bus connection SDL opens for the desktop.
// Every program links this file, so every program stays leak-checkable for our own code.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }
#endif

namespace platform {

Backend::~Backend() {
  Context* context = Context::Find();
  if (context && context->InstalledBackend() == this) context->InstallBackend(nullptr);
}

Backend& CurrentBackend() {
  Backend* installed = InstalledBackend();
  if (!installed) {
    Report(ReportKind::NoBackend, "", "no platform backend installed");
    std::abort();
  }
  return *installed;
}

Backend* InstalledBackend() {
  Context* context = Context::Find();
  return context ? context->InstalledBackend() : nullptr;
}

void InstallBackend(Backend* backend) { Context::Current().InstallBackend(backend); }

}  // namespace platform
