#include "gfx/ReportOnce.h"

#include <iostream>
#include <set>

namespace gfx {

void ReportOnce(const std::string& message) {
  static std::set<std::string> reported;
  if (reported.insert(message).second) std::cerr << "Velmora: " << message << '\n';
}

}  // namespace gfx
