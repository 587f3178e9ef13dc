// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the property reader as a file, then puts every lookup to the tree it
// built. Besides the sanitizers, the lookups are checked against what the tree holds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/context/Context.h"
#include "props/PropertyNode.h"
#include "props/PropertyTree.h"
#include "MemoryFile.h"

namespace {

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "props_fuzz: %s\n", what);
  std::abort();
}

void CheckElement(const props::PropertyNode& element) {
  Require(!element.HasAttribute("Name"), "Name kept among the attributes");
  Require(element.GetString("Name") == element.nameAttribute, "GetString(Name) differs from the Name attribute");
  for (const auto& [key, value] : element.attributes) {
    Require(element.HasAttribute(key), "HasAttribute misses a stored key");
    Require(element.GetString(key) == value, "GetString differs from the stored value");
    (void)element.GetInt(key);
    (void)element.GetFloat(key);
  }
  for (const auto& child : element.children) {
    Require(child->GetParent() == &element, "child with a wrong parent");
    const props::PropertyNode* found = element.FindChild(child->name, child->nameAttribute);
    Require(found != nullptr && found->name == child->name && found->nameAttribute == child->nameAttribute,
            "FindChild misses a child");
  }
}

// The tree may be deep; walk it with a stack of its own.
void CheckTree(const props::PropertyNode& root) {
  std::vector<const props::PropertyNode*> pending{&root};
  while (!pending.empty()) {
    const props::PropertyNode* element = pending.back();
    pending.pop_back();
    CheckElement(*element);
    for (const auto& child : element->children) pending.push_back(child.get());
  }
}

// The number conversions also see bytes the reader never lets into a value (white space).
void ConvertRawText(const uint8_t* data, size_t size) {
  props::PropertyNode node;
  node.attributes["V"].assign(reinterpret_cast<const char*>(data), size);
  (void)node.GetInt("V");
  (void)node.GetFloat("V");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const platform::Context context;  // each input meets the platform as a fresh start would
  static MemoryFile input("props_fuzz");
  const std::string path = input.Write(data, size);
  props::PropertyTree tree;
  tree.Load(path);
  if (const props::PropertyNode* root = tree.GetRoot()) {
    Require(root->name == "Properties" && root->nameAttribute.empty(), "root is not an unnamed Properties");
    CheckTree(*root);
  }
  tree.Clear();
  Require(tree.GetRoot() == nullptr, "Clear left a root");
  tree.Clear();
  ConvertRawText(data, size);
  return 0;
}
