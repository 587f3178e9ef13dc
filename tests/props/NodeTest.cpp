// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "PropsFixture.h"
#include "props/PropertyNode.h"
#include "props/PropertyTree.h"

namespace {

// Checks how a property node finds a child and how it reads its attributes as text, whole numbers
// and floats. The lookup test loads a small tree through the fixture; the attribute tests fill a
// node by hand, so they do not depend on the parser. Text without a leading number reads as 0,
// which makes a bad value look the same as an absent one.
const char kSiblings[] =
    "<Properties>"
    "<B Name=\"x\" Id=\"0\"/>"
    "<B Id=\"1\"/>"
    "<B Name=\"x\" Id=\"2\"/>"
    "<C Id=\"3\"><B Name=\"deep\" Id=\"4\"/></C>"
    "<B Name=\"\" Id=\"5\"/>"
    "<B Name=\"y\" Id=\"6\"/>"
    "</Properties>";

// The Id tells which of several matches was returned. Ids 0 and 2 are both B named x, and 0 is
// expected; Ids 1 and 5 both count as unnamed, and 1 is expected.
TEST(FindChild, FirstDirectChildWithBothNames) {
  props::PropertyTree tree;
  propstest::LoadText(tree, kSiblings);
  const props::PropertyNode* root = tree.GetRoot();
  ASSERT_NE(root, nullptr);
  struct Case {
    const char* element;
    const char* name;
    const char* id;  // of the element found, or null
  };
  // An empty name asks for an unnamed child and is no wildcard: C with the name x finds nothing
  // although a C exists. Case and trailing spaces count in both names.
  const std::vector<Case> cases = {
      {"B", "x", "0"},       {"B", "", "1"},     {"B", "y", "6"},    {"C", "", "3"},
      {"B", "deep", nullptr}, {"b", "x", nullptr}, {"B", "X", nullptr}, {"B ", "x", nullptr},
      {"B", "x ", nullptr},  {"", "", nullptr},  {"C", "x", nullptr},
  };
  for (const Case& c : cases) {
    const props::PropertyNode* found = root->FindChild(c.element, c.name);
    if (c.id == nullptr) {
      EXPECT_EQ(found, nullptr) << c.element << ":" << c.name;
    } else {
      ASSERT_NE(found, nullptr) << c.element << ":" << c.name;
      EXPECT_EQ(found->GetString("Id"), c.id) << c.element << ":" << c.name;
      EXPECT_EQ(found->GetParent(), root);
    }
  }
  const props::PropertyNode* c = root->FindChild("C", "");
  ASSERT_NE(c, nullptr);
  // The same B is found from its own parent, so the search from the root missed it because of its
  // depth alone.
  EXPECT_NE(c->FindChild("B", "deep"), nullptr);
}

// The Name attribute has a field of its own outside the attribute map. GetString looks there, but
// HasAttribute and the number readers do not, so a Name of 42 still reads as the number 0.
TEST(Attributes, NameIsOnlyReachedThroughGetString) {
  props::PropertyNode node;
  node.nameAttribute = "42";
  node.attributes["Width"] = "64";
  EXPECT_EQ(node.GetString("Name"), "42");
  EXPECT_FALSE(node.HasAttribute("Name"));
  EXPECT_EQ(node.GetInt("Name"), 0);
  EXPECT_EQ(node.GetFloat("Name"), 0.0f);
  EXPECT_EQ(node.GetString("Width"), "64");
  EXPECT_EQ(node.GetString("width"), "");
}

// HasAttribute is the one call here that tells an empty value from an absent one.
TEST(Attributes, EmptyValueReadsLikeAnAbsentOne) {
  props::PropertyNode node;
  node.attributes["Empty"] = "";
  EXPECT_TRUE(node.HasAttribute("Empty"));
  EXPECT_FALSE(node.HasAttribute("Absent"));
  for (const char* key : {"Empty", "Absent"}) {
    EXPECT_EQ(node.GetString(key), "") << key;
    EXPECT_EQ(node.GetInt(key), 0) << key;
    EXPECT_EQ(node.GetFloat(key), 0.0f) << key;
  }
}

// Skips leading white space, takes at most one sign and then digits up to the first other
// character, so 0x1F stops at the x and gives 0. A number out of range is clamped: 2147483648
// gives 2147483647. Leading zeros do not count towards the range.
TEST(GetInt, ConvertsTheLeadingDecimalNumber) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  const std::vector<std::pair<std::string, int32_t>> cases = {
      {"42", 42},
      {"+7", 7},
      {"-3", -3},
      {" 5", 5},
      {"12abc", 12},
      {"2.7", 2},
      {"abc", 0},
      {"", 0},
      {"\t\n\v\f\r 9", 9},
      {"-", 0},
      {"+-3", 0},
      {"- 3", 0},
      {"0x1F", 0},
      {"-0000000000000000000000012", -12},
      {"2147483647", kMax},
      {"2147483648", kMax},
      {"-2147483648", kMin},
      {"-2147483649", kMin},
      {"99999999999999999999999999", kMax},
      {"-99999999999999999999999999", kMin},
  };
  for (const auto& [text, expected] : cases) {
    props::PropertyNode node;
    node.attributes["V"] = text;
    EXPECT_EQ(node.GetInt("V"), expected) << '"' << text << '"';
  }
}

// An exponent without digits is dropped, so 1e+ gives 1, and the words inf and nan are no numbers.
// 1e39 is finite as a double and becomes infinite on the way to float, while 1e400 is already too
// large for a double. The comparison is exact, so a result one rounding step away fails.
TEST(GetFloat, ConvertsTheLeadingDecimalNumberThroughDouble) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const std::vector<std::pair<std::string, float>> cases = {
      {"1.5", 1.5f},
      {"-0.25", -0.25f},
      {"2e1", 20.0f},
      {".5", 0.5f},
      {"3", 3.0f},
      {"x", 0.0f},
      {"0.1", 0.1f},
      {"+2.5", 2.5f},
      {" \t7", 7.0f},
      {"5.", 5.0f},
      {"-.5e1", -5.0f},
      {"2E-1", 0.2f},
      {"1.5.5", 1.5f},
      {"1e", 1.0f},
      {"1e+", 1.0f},
      {"1e5x", 100000.0f},
      {".", 0.0f},
      {"-", 0.0f},
      {"e5", 0.0f},
      {"inf", 0.0f},
      {"nan", 0.0f},
      {"0x10", 0.0f},
      {"00000000000000000000001.5", 1.5f},
      {"3.4028235e38", std::numeric_limits<float>::max()},
      {"1e39", kInf},
      {"1e400", kInf},
      {"-1e400", -kInf},
      {"1e-400", 0.0f},
      {"0.00000000000000000000000000000000000000000000000001e-300", 0.0f},
      {"1" + std::string(400, '0') + "e-10", kInf},
      // Just above the midpoint between 1 and the next float: rounding straight to float gives
      // the upper neighbour, but the nearest double is the midpoint itself, which ties to 1.
      {"1.0000000596046447753906251", 1.0f},
  };
  for (const auto& [text, expected] : cases) {
    props::PropertyNode node;
    node.attributes["V"] = text;
    EXPECT_EQ(node.GetFloat("V"), expected) << '"' << text << '"';
  }
}

}  // namespace
