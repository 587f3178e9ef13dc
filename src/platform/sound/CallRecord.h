// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A listener that records the audio-library calls for the scripted runner's state dump and the
// tests, with values JSON-encoded and handles named ("jump", "music") as they are named.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/sound/AudioLibrary.h"
#include "platform/sound/CallListener.h"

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

// One call: its name and its arguments by name, handles as numbers. A named handle adds a
// "name" argument after it, in every later call and in its own load call.
struct RecordedCall {
  std::string call;
  std::vector<std::pair<std::string, std::string>> args;  // values already JSON-encoded
};

class CallRecord final : public CallListener {
 public:
  CallRecord() = default;
  // One that ends while attached leaves the library without a listener.
  ~CallRecord() override;
  CallRecord(const CallRecord&) = delete;
  CallRecord& operator=(const CallRecord&) = delete;

  // Arguments named sample, music, channel or handle get the handle's name after them; the
  // names are forgotten once the output closes.
  void Called(const char* call, std::initializer_list<CallArg> args) override;
  // Names later calls' handles; also names the most recent call that returned this handle.
  void Named(Handle handle, const std::string& name) override;
  // The most recent kMostCalls calls: a game that plays on for hours makes sounds without end,
  // and the record would grow with them (some 600 bytes a call).
  static constexpr size_t kMostCalls = 16384;
  const std::deque<RecordedCall>& Calls() const { return calls_; }

 private:
  static bool HoldsHandle(std::string_view key);

  std::deque<RecordedCall> calls_;
  std::map<std::string, std::string> names_;  // encoded handle -> encoded name
};

}  // namespace platform::sound
