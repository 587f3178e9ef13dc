// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/PropertyTree.h"

#include <memory>

#include "props/PropertyReader.h"

namespace props {

platform::Failure PropertyTree::Load(const std::string& fileName) {
  Clear();  // a second Load replaces the tree instead of leaking it
  PropertyFile file(fileName);
  container_ = ReadElements(file);
  if (!container_) return {0, "more than " + std::to_string(kMaxPropertyItems) + " elements and attributes"};
  root = container_->FindChild("Properties", "");
  // The container stays as the root's parent, holding the other top-level elements with it. With
  // no root nothing can reach it, so it goes now.
  if (root == nullptr) container_.reset();
  return file.OpenFailure();
}

void PropertyTree::Clear() {
  root = nullptr;
  container_.reset();
}

}  // namespace props
