// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The record of audio-library calls kept for the scripted runner, with values JSON-encoded and
// handles optionally named ("jump", "music").
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/sound/AudioLibrary.h"

namespace platform::sound {

std::string Json(const std::string& text);
template <class T>
  requires std::is_integral_v<T>
std::string Json(T value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? "true" : "false";
  } else {
    return std::to_string(value);
  }
}

// One argument of a call as the caller has it; it is encoded only when the record is on.
class CallArg {
 public:
  template <class T>
    requires std::is_integral_v<T>
  CallArg(const char* key, T value) : key_(key) {
    if constexpr (std::is_same_v<T, bool>) {
      kind_ = Kind::Bool;
      unsigned_ = value;
    } else if constexpr (std::is_signed_v<T>) {
      kind_ = Kind::Signed;
      signed_ = value;
    } else {
      kind_ = Kind::Unsigned;
      unsigned_ = value;
    }
  }
  CallArg(const char* key, std::string_view text) : key_(key), kind_(Kind::Text), text_(text) {}

  const char* Key() const { return key_; }
  std::string Encoded() const;

 private:
  enum class Kind { Bool, Signed, Unsigned, Text };
  const char* key_;
  Kind kind_;
  int64_t signed_ = 0;
  uint64_t unsigned_ = 0;
  std::string_view text_;
};

class CallRecord {
 public:
  // Arguments named sample, music, channel or handle get the handle's name after them.
  void Add(const char* call, std::initializer_list<CallArg> args);
  // Names later calls' handles; also names the most recent call that returned this handle.
  void Name(Handle handle, const std::string& name);
  void ForgetNames() { names_.clear(); }
  void SetOn(bool on) { on_ = on; }
  const std::vector<RecordedCall>& Calls() const { return calls_; }

 private:
  static bool HoldsHandle(std::string_view key);

  bool on_ = false;
  std::vector<RecordedCall> calls_;
  std::map<std::string, std::string> names_;  // encoded handle -> encoded name
};

}  // namespace platform::sound
