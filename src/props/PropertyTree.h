// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The parsed property file.
#pragma once

#include <memory>
#include <string>

#include "platform/files/Files.h"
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
  void Load(const std::string& fileName);
  PropertyNode* GetRoot() const { return root; }
  // Why the last Load could not open its file, empty when it could; Missing() when it does not
  // exist.
  const platform::files::Failure& ReadFailure() const { return readFailure_; }
  // Releases every element read by Load, those outside the root included.
  void Clear();

  PropertyNode* root = nullptr;

 private:
  // The unnamed element holding the file's top-level elements, the root among them.
  std::unique_ptr<PropertyNode> container_;
  platform::files::Failure readFailure_;
};

}  // namespace props
