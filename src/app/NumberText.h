// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A text made of a few numbers by a printf format, formatted again only when one of the numbers
// changes: the HUD's numbers stay the same for most frames.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>
#include <tuple>

namespace app {

template <size_t N>
class NumberText {
 public:
  // `format` takes N ints and must outlive this object.
  explicit NumberText(const char* format) : format_(format) {}

  template <typename... Ints>
  const std::string& Of(Ints... numbers) {
    static_assert(sizeof...(numbers) == N);
    const std::array<int, N> now{static_cast<int>(numbers)...};
    if (!formatted_ || now != numbers_) {
      char buffer[256];
      std::apply([&](auto... n) { std::snprintf(buffer, sizeof buffer, format_, n...); }, now);
      text_ = buffer;
      numbers_ = now;
      formatted_ = true;
    }
    return text_;
  }

 private:
  const char* format_;
  std::array<int, N> numbers_{};
  bool formatted_ = false;
  std::string text_;
};

}  // namespace app
