// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The parsed property file.
#pragma once

#include <memory>
#include <string>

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
  // Why the last Load could not open its file ("\"path\": reason"); empty when it could.
  const std::string& ReadFailure() const { return readFailure_; }
  // True when that file does not exist, the game's first-start case.
  bool FileMissing() const { return fileMissing_; }
  // Releases every element read by Load, those outside the root included.
  void Clear();

  PropertyNode* root = nullptr;

 private:
  // The unnamed element holding the file's top-level elements, the root among them.
  std::unique_ptr<PropertyNode> container_;
  std::string readFailure_;
  bool fileMissing_ = false;
};

}  // namespace props
