// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Days left in the year across the Gregorian leap rules, century years included, at the edges of every month.
#include <gtest/gtest.h>

#include "game/Calendar.h"

namespace {

TEST(CalendarTest, CenturyYearsAreLeapOnlyEveryFourHundredYears) {
  struct Case {
    platform::Date date;
    int daysLeft;
  };
  const Case cases[] = {
      {{2000, 1, 1}, 365},  // divisible by 400: a leap year
      {{2100, 1, 1}, 364},  // divisible by 100 only: a common year
      {{1900, 1, 1}, 364},
      {{2000, 2, 29}, 306},
      {{2100, 2, 28}, 306},
      {{2000, 3, 1}, 305},  // February is behind: the same count as in a common year
      {{2100, 3, 1}, 305},
      {{2000, 12, 31}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::DaysLeftInYear(c.date), c.daysLeft) << c.date.year << "-" << c.date.month << "-" << c.date.day;
}

// The first and the last day of every month, in a common and a leap year, against the count of
// days from the day after to the year's end made one day at a time.
TEST(CalendarTest, TheFirstAndLastDayOfEveryMonthInACommonAndALeapYear) {
  for (const int year : {2023, 2024}) {
    const bool leap = year == 2024;
    const int lengths[12] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int dayOfYear = 0;  // days before the month
    const int yearLength = leap ? 366 : 365;
    for (int month = 1; month <= 12; ++month) {
      for (const int day : {1, lengths[month - 1]}) {
        EXPECT_EQ(game::DaysLeftInYear({year, month, day}), yearLength - (dayOfYear + day))
            << year << "-" << month << "-" << day;
      }
      dayOfYear += lengths[month - 1];
    }
  }
}

}  // namespace
