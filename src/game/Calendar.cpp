// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Calendar.h"

namespace game {
namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int MonthLength(int year, int month) {
  static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeapYear(year)) return 29;
  return kLengths[month - 1];
}

}  // namespace

int DaysLeftInYear(const platform::Date& today) {
  // MonthLength indexes its table with month - 1 unchecked, so a month outside 1 to 12 is clamped
  // first.
  int month = today.month < 1 ? 1 : (today.month > 12 ? 12 : today.month);
  int days = 0;
  // The current month counts in full, then the days reached come off: 30 November gives 30 + 31 -
  // 30 = 31.
  for (int m = month; m <= 12; ++m) days += MonthLength(today.year, m);
  return days - today.day;
}

}  // namespace game
