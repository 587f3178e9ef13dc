// Loading problems the game carries on from: each distinct one is named once on stderr, since
// gifts and smiles load the same elements over and over during play.
#pragma once

#include <string>

namespace gfx {

void ReportOnce(const std::string& message);
// For tests: lets every message be reported again.
void ForgetReportsForTesting();

}  // namespace gfx
