// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a frame out as a PNG picture, as a window shows it: without alpha.
#pragma once

#include <string>

#include "platform/device/Surface.h"

namespace platform {

enum class PngWrite { Written, Exists, Failed };

// With `keepExisting` the file appears whole or not at all, and an existing one is left alone
// (Exists) rather than replaced. On Failed `why` says what went wrong.
PngWrite WriteOpaquePng(const Surface& frame, const std::string& path, bool keepExisting, std::string* why = nullptr);

}  // namespace platform
