/*
 * Remembers each message in a process-wide set and prints it only when the insertion shows it is
 * new.
 */
#include "gfx/ReportOnce.h"

#include <iostream>
#include <set>

namespace gfx {

namespace {
std::set<std::string>& Reported() {
  static std::set<std::string> reported;
  return reported;
}
}  // namespace

void ReportOnce(const std::string& message) {
  if (Reported().insert(message).second) std::cerr << "velmora: " << message << '\n';
}

void ForgetReportsForTesting() { Reported().clear(); }

}  // namespace gfx
