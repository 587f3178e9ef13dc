// The record of audio-library calls kept for the scripted runner, with values JSON-encoded and
// handles optionally named ("jump", "music").
#pragma once

#include <map>
#include <string>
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

class CallRecord {
 public:
  using Args = std::vector<std::pair<std::string, std::string>>;

  // Arguments named sample, music, channel or handle get the handle's name after them.
  void Add(const std::string& call, Args args);
  // Names later calls' handles; also names the most recent call that returned this handle.
  void Name(Handle handle, const std::string& name);
  void ForgetNames() { names_.clear(); }
  void SetOn(bool on) { on_ = on; }
  const std::vector<RecordedCall>& Calls() const { return calls_; }

 private:
  static bool HoldsHandle(const std::string& key);

  bool on_ = false;
  std::vector<RecordedCall> calls_;
  std::map<std::string, std::string> names_;  // encoded handle -> encoded name
};

}  // namespace platform::sound
