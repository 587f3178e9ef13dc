// The parsed property file.
#pragma once

#include <string>

#include "props/PropertyNode.h"

namespace props {

class PropertyTree {
 public:
  PropertyTree() = default;
  PropertyTree(const PropertyTree&) = delete;
  PropertyTree& operator=(const PropertyTree&) = delete;
  ~PropertyTree() { Clear(); }

  void Load(const std::string& fileName);
  PropertyNode* GetRoot() const { return root; }
  void Clear();

  PropertyNode* root = nullptr;
};

}  // namespace props
