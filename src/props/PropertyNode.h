// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One element of a property file: element name, Name attribute, other attributes, children.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace props {

class PropertyNode {
 public:
  PropertyNode() = default;
  PropertyNode(const PropertyNode&) = delete;
  PropertyNode& operator=(const PropertyNode&) = delete;
  ~PropertyNode();

  // The first direct child with this element name and Name attribute, or null.
  const PropertyNode* FindChild(const std::string& elementName, const std::string& nameText) const;
  PropertyNode* FindChild(const std::string& elementName, const std::string& nameText);
  PropertyNode* GetParent() const { return parent; }
  // Appends `child` as the last child and becomes its parent.
  PropertyNode* AddChild(std::unique_ptr<PropertyNode> child);
  bool HasAttribute(const std::string& key) const;
  std::string GetString(const std::string& key) const;
  int32_t GetInt(const std::string& key) const;
  float GetFloat(const std::string& key) const;

  std::string name;
  std::string nameAttribute;
  PropertyNode* parent = nullptr;
  std::vector<std::unique_ptr<PropertyNode>> children;
  std::map<std::string, std::string> attributes;
};

}  // namespace props
