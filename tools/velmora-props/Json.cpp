#include "Json.h"

#include <cstddef>
#include <vector>

namespace propstool {

namespace {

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

void AppendJsonString(std::string_view bytes, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  out += '"';
}

// Walks with an explicit stack: property files may nest far deeper than the call stack allows.
void AppendJsonElement(const props::PropertyNode* element, std::string& out) {
  if (element == nullptr) {
    out += "null";
    return;
  }
  struct Open {
    const props::PropertyNode* element;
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
    const props::PropertyNode* child = top.element->children[top.nextChild++].get();
    AppendOpening(*child, out);
    open.push_back({child, 0});
  }
}

}  // namespace propstool
