// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How the platform's services say that something failed: a Failure says why, a Result holds
// either a value or the Failure that kept it from being made, and a Status is what the
// framework's staged calls (start, device stages, frames) return.
#pragma once

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace platform {

using Status = int32_t;
inline constexpr Status kOk = 0;
inline constexpr Status kFail = -1;

// Why something failed, empty when it did not: `reason` is a sentence for the player (naming
// what failed where the caller cannot), `error` the errno value behind it, 0 where there is none.
struct Failure {
  int error = 0;
  std::string reason;

  explicit operator bool() const { return !reason.empty(); }
  // A file, or a folder on its path, does not exist.
  bool Missing() const { return error == ENOENT || error == ENOTDIR; }
};

// A value, or why there is none.
template <class T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: a value converts, as for std::expected
  Result(Failure failure) : failure_(std::move(failure)) {}  // NOLINT

  bool Ok() const { return value_.has_value(); }
  explicit operator bool() const { return Ok(); }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  T ValueOr(T fallback) const { return value_ ? *value_ : fallback; }
  // Empty while there is a value.
  const Failure& Why() const { return failure_; }

 private:
  std::optional<T> value_;
  Failure failure_;
};

}  // namespace platform
