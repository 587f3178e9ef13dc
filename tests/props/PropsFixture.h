// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Loading property text from a scratch file and printing trees compactly for comparison.
#pragma once

#include <string>

#include "props/PropertyTree.h"
#include "support/TestSupport.h"

namespace propstest {

// Writes `bytes` to a scratch file and loads it into `tree`; says why it could not be read.
inline platform::Failure LoadText(props::PropertyTree& tree, const std::string& bytes) {
  test::TempDir dir;
  test::WriteFile(dir / "properties.xml", bytes);
  return tree.Load((dir / "properties.xml").string());
}

// name[:Name]{key=value,...}(children...), for the small trees of the tests.
inline std::string Dump(const props::PropertyNode* element) {
  if (element == nullptr) return "null";
  std::string out = element->name;
  if (!element->nameAttribute.empty()) out += ":" + element->nameAttribute;
  if (!element->attributes.empty()) {
    out += "{";
    for (const auto& [key, value] : element->attributes) {
      if (out.back() != '{') out += ",";
      out += key + "=" + value;
    }
    out += "}";
  }
  if (!element->children.empty()) {
    out += "(";
    for (const auto& child : element->children) {
      if (out.back() != '(') out += ",";
      out += Dump(child.get());
    }
    out += ")";
  }
  return out;
}

inline std::string DumpText(const std::string& bytes) {
  props::PropertyTree tree;
  LoadText(tree, bytes);
  return Dump(tree.GetRoot());
}

}  // namespace propstest
