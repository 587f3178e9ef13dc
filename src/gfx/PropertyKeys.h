// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Optional keys of a drawable's element: a key that is absent leaves the field as it was.
#pragma once

#include <type_traits>

#include "props/PropertyNode.h"

namespace gfx {

// Whole numbers keep the low bits that fit their field ("ColorR" 300 is 44).
template <typename Field>
void ReadIntKey(const props::PropertyNode& node, const char* key, Field& field) {
  if (node.HasAttribute(key)) field = static_cast<Field>(node.GetInt(key));
}

inline void ReadFloatKey(const props::PropertyNode& node, const char* key, float& field) {
  if (node.HasAttribute(key)) field = node.GetFloat(key);
}

}  // namespace gfx
