// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// JSON text of property elements, lossless for any byte string (platform/json escapes them).
#pragma once

#include <string>
#include <string_view>

#include "props/PropertyNode.h"

namespace propstool {

// Appends the element and everything under it as
// {"name":…,"Name":…,"attributes":{…},"children":[…]}, or null for no element.
void AppendJsonElement(const props::PropertyNode* element, std::string& out);

}  // namespace propstool
