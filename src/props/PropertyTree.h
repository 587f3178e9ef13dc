// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The parsed property file.
#pragma once

#include <memory>
#include <string>

#include "platform/status/Status.h"
#include "props/PropertyNode.h"

namespace props {

class PropertyTree {
 public:
  PropertyTree() = default;
  PropertyTree(const PropertyTree&) = delete;
  PropertyTree& operator=(const PropertyTree&) = delete;
  ~PropertyTree() = default;

  // Reads the file; afterwards the root is its first top-level "Properties" element without a
  // Name, or null. The root's parent is the unnamed element holding all top-level elements.
  // Says why the file could not be read (Missing() when it does not exist) or held more than
  // can be read; empty when it was read, whether or not it has a root.
  platform::Failure Load(const std::string& fileName);
  PropertyNode* GetRoot() const { return root; }
  // Releases every element read by Load, those outside the root included.
  void Clear();

  PropertyNode* root = nullptr;

 private:
  // The unnamed element holding the file's top-level elements, the root among them.
  std::unique_ptr<PropertyNode> container_;
};

}  // namespace props
