// JSON text of property elements, lossless for any byte string.
#pragma once

#include <string>
#include <string_view>

#include "props/PropertyNode.h"

namespace propstool {

// Appends `bytes` as a JSON string: '"' and '\' escaped, bytes below 0x20 and from 0x7F up as
// \u00xx, so the original bytes can be told back from the text.
void AppendJsonString(std::string_view bytes, std::string& out);

// Appends the element and everything under it as
// {"name":…,"Name":…,"attributes":{…},"children":[…]}, or null for no element.
void AppendJsonElement(const props::PropertyNode* element, std::string& out);

}  // namespace propstool
