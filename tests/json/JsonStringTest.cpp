// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "platform/json/JsonString.h"

namespace {

using platform::json::JsonString;

TEST(JsonStringTest, EscapesQuotesBackslashesControlAndHighBytes) {
  const struct {
    std::string bytes;
    std::string json;
  } cases[] = {
      {"", R"("")"},
      {"plain text ~", R"("plain text ~")"},
      {"q\"b\\c", R"("q\"b\\c")"},
      {std::string("\0\n\x1f", 3), R"("\u0000\u000a\u001f")"},
      {"\x7f", R"("\u007f")"},
      {"caf\xc3\xa9", R"("caf\u00c3\u00a9")"},  // UTF-8 stays bytes: each one its own escape
      {"\xff\x80", R"("\u00ff\u0080")"},        // not UTF-8 at all, still valid JSON
  };
  for (const auto& c : cases) EXPECT_EQ(JsonString(c.bytes), c.json) << c.json;
}

TEST(JsonStringTest, EveryByteComesOutAsPrintableAscii) {
  std::string all;
  // An int counter can reach 256 and end the loop, which an unsigned char never would.
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  for (const char c : JsonString(all)) {
    // Where char is signed, bytes from 0x80 up would compare as negative without the cast.
    EXPECT_GE(static_cast<unsigned char>(c), 0x20);
    EXPECT_LT(static_cast<unsigned char>(c), 0x7F);
  }
}

}  // namespace
