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

#include "platform/language/Language.h"

namespace app {

template <size_t N>
class NumberText {
 public:
  // `format` takes N ints and must outlive this object.
  explicit NumberText(const char* format) : format_(format) {}
  // A format whose words follow the last number: the catalogue's plural form for it.
  explicit NumberText(platform::PluralText format) : format_(format.many), one_(format.one) {}

  template <typename... Ints>
  const std::string& Of(Ints... numbers) {
    static_assert(sizeof...(numbers) == N);
    const std::array<int, N> now{static_cast<int>(numbers)...};
    if (!formatted_ || now != numbers_) {
      char buffer[256];
      const char* format = one_ ? platform::TrN(one_, format_, static_cast<unsigned long>(now.back())) : format_;
      std::apply([&](auto... n) { std::snprintf(buffer, sizeof buffer, format, n...); }, now);
      text_ = buffer;
      numbers_ = now;
      formatted_ = true;
    }
    return text_;
  }

 private:
  const char* format_;
  const char* one_ = nullptr;
  std::array<int, N> numbers_{};
  bool formatted_ = false;
  std::string text_;
};

}  // namespace app
