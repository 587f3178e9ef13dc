#include "props/PropertyTree.h"

#include <memory>

#include "props/PropertyReader.h"

namespace props {

void PropertyTree::Load(const std::string& fileName) {
  Clear();  // a second Load replaces the tree instead of leaking it
  PropertyFile file(fileName);
  std::unique_ptr<PropertyNode> container = ReadElements(file);
  root = container->FindChild("Properties", "");
  // The container stays alive as the root's parent, holding the other top-level elements with it,
  // until Clear releases them all. With no root nothing can reach it, so it goes now.
  if (root != nullptr) container.release();
}

void PropertyTree::Clear() {
  if (root == nullptr) return;
  PropertyNode* top = root;
  while (top->parent != nullptr) top = top->parent;
  root = nullptr;
  delete top;
}

}  // namespace props
