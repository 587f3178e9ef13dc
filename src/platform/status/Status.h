// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The result of a platform call: 0 for success, a negative code otherwise.
#pragma once

#include <cstdint>

namespace platform {

using Status = int32_t;
inline constexpr Status kOk = 0;
inline constexpr Status kFail = static_cast<Status>(0x80004005u);

}  // namespace platform
