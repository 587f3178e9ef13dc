// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a frame out as a PNG picture, as a window shows it: without alpha.
#pragma once

#include <string>
#include <vector>

#include "platform/device/Surface.h"

namespace platform {

enum class PngWrite { Written, Exists, Failed };

// With `keepExisting` the file appears whole or not at all, and an existing one is left alone
// (Exists) rather than replaced. On Failed `why` says what went wrong.
PngWrite WriteOpaquePng(const Surface& frame, const std::string& path, bool keepExisting, std::string* why = nullptr);

// The picture as a new file in `folder` under the first of `names` that is free, encoded once
// whatever the number of names tried: a name taken meanwhile costs a link, not another encoding.
// Exists (nothing encoded) when every name is taken; on Written `savedAs` is the path.
PngWrite WriteOpaquePngAsNew(const Surface& frame, const std::string& folder, const std::vector<std::string>& names,
                             std::string* savedAs, std::string* why = nullptr);

}  // namespace platform
