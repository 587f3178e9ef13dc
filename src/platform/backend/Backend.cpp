#include "platform/backend/Backend.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {
Backend* installed = nullptr;
}

Backend& CurrentBackend() {
  if (!installed) {
    std::fputs("velmora: no platform backend installed\n", stderr);
    std::abort();
  }
  return *installed;
}

void InstallBackend(Backend* backend) { installed = backend; }

}  // namespace platform
