// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Json.h"

#include <cstddef>
#include <vector>

#include "platform/json/JsonString.h"

namespace propstool {

using platform::json::AppendJsonString;

namespace {

// Appends a property element and its descendants to the caller's string as JSON. AppendOpening
// writes an element as far as the open bracket of its children, and AppendJsonElement adds the
// commas and the closing "]}", so the two must change together.
void AppendOpening(const props::PropertyNode& element, std::string& out) {
  out += "{\"name\":";
  AppendJsonString(element.name, out);
  out += ",\"Name\":";
  AppendJsonString(element.nameAttribute, out);
  out += ",\"attributes\":{";
  bool first = true;
  for (const auto& [key, value] : element.attributes) {
    if (!first) out += ',';
    first = false;
    AppendJsonString(key, out);
    out += ':';
    AppendJsonString(value, out);
  }
  out += "},\"children\":[";
}

}  // namespace

// Walks with an explicit stack: property files may nest far deeper than the call stack allows.
void AppendJsonElement(const props::PropertyNode* element, std::string& out) {
  if (element == nullptr) {
    out += "null";
    return;
  }
  struct Open {
    const props::PropertyNode* element;
    // Index of the first child not yet written; once it equals the number of children, the element
    // can be closed.
    std::size_t nextChild;
  };
  std::vector<Open> open{{element, 0}};
  AppendOpening(*element, out);
  while (!open.empty()) {
    Open& top = open.back();
    if (top.nextChild == top.element->children.size()) {
      out += "]}";
      open.pop_back();
      continue;
    }
    if (top.nextChild > 0) out += ',';
    // The index moves on before the push below, which may reallocate the vector and leave `top`
    // dangling.
    const props::PropertyNode* child = top.element->children[top.nextChild++].get();
    AppendOpening(*child, out);
    open.push_back({child, 0});
  }
}

}  // namespace propstool
