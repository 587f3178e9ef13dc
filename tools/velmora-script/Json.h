// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A small writer for the runner's one-line JSON state.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>

#include "platform/json/JsonString.h"

namespace script {

// Builds JSON text in one string through chained calls. Keys, values and opening brackets first
// pass through Separate, which tells from two flags whether a comma is due. No stack of open
// brackets is kept, so the caller must pair them and put a Key before each value in an object.
class JsonWriter {
 public:
  JsonWriter& BeginObject() { return Open('{'); }
  JsonWriter& EndObject() { return Close('}'); }
  JsonWriter& BeginArray() { return Open('['); }
  JsonWriter& EndArray() { return Close(']'); }

  JsonWriter& Key(const std::string& key) {
    Separate();
    Quote(key);
    out_ += ':';
    afterKey_ = true;
    return *this;
  }
  JsonWriter& String(const std::string& value) {
    Separate();
    Quote(value);
    return *this;
  }
  JsonWriter& Number(double value) {
    Separate();
    char buffer[32];
    // Nine significant digits are enough to bring a float back exactly; a double may be rounded.
    std::snprintf(buffer, sizeof buffer, "%.9g", value);
    out_ += buffer;
    return *this;
  }
  JsonWriter& Integer(int64_t value) {
    Separate();
    out_ += std::to_string(value);
    return *this;
  }
  JsonWriter& Bool(bool value) {
    Separate();
    out_ += value ? "true" : "false";
    return *this;
  }
  // A value that is already JSON text.
  JsonWriter& Raw(const std::string& json) {
    Separate();
    out_ += json;
    return *this;
  }

  template <typename T>
  JsonWriter& Field(const std::string& key, T value) {
    Key(key);
    // bool is tested first because it also counts as integral and would come out as 1 or 0.
    if constexpr (std::is_same_v<T, bool>) return Bool(value);
    else if constexpr (std::is_floating_point_v<T>) return Number(value);
    else if constexpr (std::is_integral_v<T>) return Integer(static_cast<int64_t>(value));
    else return String(value);
  }

  const std::string& Text() const { return out_; }

 private:
  JsonWriter& Open(char bracket) {
    Separate();
    out_ += bracket;
    first_ = true;
    return *this;
  }
  JsonWriter& Close(char bracket) {
    out_ += bracket;
    // The closed object or array is itself an item of the level around it, so a sibling needs a
    // comma, even after an empty one.
    first_ = false;
    return *this;
  }
  void Separate() {
    // The comma, if due, went before the key. In {"a":1,"b":2} the 1 and 2 take this way out, and
    // "b" gets the comma.
    if (afterKey_) {
      afterKey_ = false;
      return;
    }
    if (!first_) out_ += ',';
    first_ = false;
  }
  void Quote(const std::string& text) {
    platform::json::AppendJsonString(text, out_);
  }

  std::string out_;
  bool first_ = true;
  bool afterKey_ = false;
};

}  // namespace script
