// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Who hears every audio-library call with its arguments: attached by the scripted runner and
// the tests, absent otherwise, when a call costs nothing more than its work.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/sound/AudioLibrary.h"

namespace platform::sound {

// One argument of a call as the caller has it; it is encoded only by a listener that wants it.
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

class CallListener {
 public:
  virtual ~CallListener();
  // After each call (the load calls with the "handle" they returned, LibraryVersion with the
  // "version"), in the order made.
  virtual void Called(const char* call, std::initializer_list<CallArg> args) = 0;
  // A handle the caller named ("jump", "music"); handle 0 is never named.
  virtual void Named(Handle handle, const std::string& name) = 0;
};

// Attaches `listener` in the platform context in force; null detaches. One listens at a time.
void AttachListener(CallListener* listener);
CallListener* AttachedListener();

}  // namespace platform::sound
