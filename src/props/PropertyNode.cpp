// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/PropertyNode.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace props {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipSpace(std::string_view text, std::size_t pos) {
  while (pos < text.size() && IsSpace(text[pos])) ++pos;
  return pos;
}

std::size_t SkipDigits(std::string_view text, std::size_t pos) {
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  return pos;
}

// Values past the 32-bit range stick at its ends instead of wrapping.
int32_t TextToInt(std::string_view text) {
  constexpr int64_t kMagnitudeCap = int64_t{1} << 31;
  std::size_t pos = SkipSpace(text, 0);
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  int64_t magnitude = 0;
  for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
    magnitude = std::min(magnitude * 10 + (text[pos] - '0'), kMagnitudeCap);
  }
  const int64_t value = negative ? -magnitude : magnitude;
  return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

// Where the library has no from_chars for floating point (the libc++ of the browser build, on
// Debian 12's and 13's emscripten alike, which says so by leaving its feature macro out), strtod
// reads the same text, the C locale being the only one there.
std::errc ParseDouble(const char* first, const char* last, double& value) {
#if !defined(__cpp_lib_to_chars)
  const std::string text(first, last);
  errno = 0;
  const double parsed = std::strtod(text.c_str(), nullptr);
  if (errno == ERANGE) return std::errc::result_out_of_range;
  value = parsed;
  return std::errc();
#else
  return std::from_chars(first, last, value, std::chars_format::general).ec;
#endif
}

// from_chars leaves the value alone when the text names a number beyond double's range. Such a
// number is either huge or vanishingly small; which one follows from where its first significant
// digit sits once the exponent is applied.
double BeyondDoubleRange(std::string_view mantissa, std::string_view exponent) {
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t firstSignificant = mantissa.find_first_not_of("0.");
  if (firstSignificant == std::string_view::npos) return 0.0;
  // The power of ten of the first significant digit, plus one.
  const int64_t leadingPlace = firstSignificant < point ? static_cast<int64_t>(point - firstSignificant)
                                          : -static_cast<int64_t>(firstSignificant - point - 1);
  int64_t shift = 0;
  std::size_t pos = 0;
  bool negative = false;
  if (pos < exponent.size() && (exponent[pos] == '+' || exponent[pos] == '-')) negative = exponent[pos++] == '-';
  for (; pos < exponent.size(); ++pos) shift = std::min<int64_t>(shift * 10 + (exponent[pos] - '0'), 1'000'000'000);
  const int64_t place = leadingPlace + (negative ? -shift : shift);
  return place > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

// The longest prefix of the form [sign] digits-with-one-point [exponent], read as a double and
// then rounded to float.
float TextToFloat(std::string_view text) {
  std::size_t pos = SkipSpace(text, 0);
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  const std::size_t mantissaStart = pos;
  bool seenPoint = false;
  bool seenDigit = false;
  for (; pos < text.size(); ++pos) {
    if (IsDigit(text[pos])) {
      seenDigit = true;
    } else if (text[pos] == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
  }
  if (!seenDigit) return 0.0f;
  const std::string_view mantissa = text.substr(mantissaStart, pos - mantissaStart);
  std::string_view exponent;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    std::size_t signEnd = pos + 1;
    if (signEnd < text.size() && (text[signEnd] == '+' || text[signEnd] == '-')) ++signEnd;
    const std::size_t digitsEnd = SkipDigits(text, signEnd);
    if (digitsEnd > signEnd) exponent = text.substr(pos + 1, digitsEnd - pos - 1);
  }
  const char* first = mantissa.data();
  const char* last = exponent.empty() ? mantissa.data() + mantissa.size() : exponent.data() + exponent.size();
  double value = 0.0;
  if (ParseDouble(first, last, value) == std::errc::result_out_of_range) value = BeyondDoubleRange(mantissa, exponent);
  return static_cast<float>(negative ? -value : value);
}

}  // namespace

// Children are owned, and a file may nest elements as deep as it likes, so the subtree is taken
// apart with an explicit stack rather than by recursive destructors. Each element goes after all
// of its children, a parent's children from the last to the first.
PropertyNode::~PropertyNode() {
  std::vector<std::unique_ptr<PropertyNode>> open;
  while (!children.empty() || !open.empty()) {
    std::vector<std::unique_ptr<PropertyNode>>& pending = open.empty() ? children : open.back()->children;
    if (!pending.empty()) {
      open.push_back(std::move(pending.back()));
      pending.pop_back();
    } else {
      open.pop_back();  // has no children left, so its destructor does not loop
    }
  }
}

PropertyNode* PropertyNode::AddChild(std::unique_ptr<PropertyNode> child) {
  child->parent = this;
  children.push_back(std::move(child));
  return children.back().get();
}

const PropertyNode* PropertyNode::FindChild(const std::string& elementName, const std::string& nameText) const {
  for (const auto& child : children) {
    if (child->name == elementName && child->nameAttribute == nameText) return child.get();
  }
  return nullptr;
}

PropertyNode* PropertyNode::FindChild(const std::string& elementName, const std::string& nameText) {
  return const_cast<PropertyNode*>(std::as_const(*this).FindChild(elementName, nameText));
}

bool PropertyNode::HasAttribute(const std::string& key) const { return attributes.count(key) != 0; }

std::string PropertyNode::GetString(const std::string& key) const {
  if (key == "Name") return nameAttribute;
  const auto found = attributes.find(key);
  return found == attributes.end() ? std::string() : found->second;
}

int32_t PropertyNode::GetInt(const std::string& key) const {
  const auto found = attributes.find(key);
  return found == attributes.end() ? 0 : TextToInt(found->second);
}

float PropertyNode::GetFloat(const std::string& key) const {
  const auto found = attributes.find(key);
  return found == attributes.end() ? 0.0f : TextToFloat(found->second);
}

}  // namespace props
