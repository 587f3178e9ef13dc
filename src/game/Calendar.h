// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/backend/Backend.h"

namespace game {

// Days from `today` to the end of its year: 0 on 31 December, 364 on 1 January of a common year.
int DaysLeftInYear(const platform::Date& today);

}  // namespace game
