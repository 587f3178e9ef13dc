// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PropsFixture.h"
#include "props/PropertyReader.h"
#include "props/PropertyTree.h"
#include "support/TestSupport.h"

namespace {

using propstest::DumpText;

// Checks the property reader in layers: the raw markups of a file, the splitting of one start tag
// into name and attributes, and the nesting of a whole file into a tree. The texts go through
// scratch files because the reader takes a path, and most trees are compared in the printed form
// from Dump. Malformed markup still gives a definite tree, which the tables pin down, whereas a
// file that is missing or beyond its bounds gives no root.
std::vector<std::string> ReadAllTags(const std::string& path) {
  props::PropertyFile file(path);
  std::vector<std::string> tags;
  std::string markup;
  while (props::ReadTag(file, markup)) tags.push_back(markup);
  return tags;
}

// The tags are collected before the scratch folder goes out of scope, so the file exists for the
// whole reading.
std::vector<std::string> ReadAllTagsOf(const std::string& bytes) {
  test::TempDir dir;
  test::WriteFile(dir / "tags.xml", bytes);
  return ReadAllTags((dir / "tags.xml").string());
}

// The expected tags are the texts between the angle brackets, without the brackets themselves.
struct TagCase {
  const char* label;
  std::string bytes;
  std::vector<std::string> tags;
};

// This layer knows nothing of quotes or nesting: a markup runs from the first '<' to the next '>',
// whatever stands between them.
TEST(ReadTag, ScansMarkupsByteByByte) {
  const std::vector<TagCase> cases = {
      {"text around markups is dropped", "hello <a> world <b c='d'> bye", {"a", "b c='d'"}},
      {"empty markup", "<><a>", {"", "a"}},
      {"'<' inside a markup is ordinary", "<x<y>", {"x<y"}},
      {"quotes do not protect '>'", "<v a=\">\">", {"v a=\""}},
      {"CR LF reads as LF, a lone CR stays", "<a\r\nb>\r\n<c\rd>", {"a\nb", "c\rd"}},
      {"CR CR LF reads as CR LF", "<a\r\r\n>", {"a\r\n"}},
      {"markup cut off at end of file is dropped", "<a><cut", {"a"}},
      {"'<' with nothing after it", "<a><", {"a"}},
      {"byte-order mark is skipped", "\xEF\xBB\xBF<a>", {"a"}},
      {"empty file", "", {}},
      {"no markup at all", "just some text\n", {}},
  };
  for (const TagCase& c : cases) {
    EXPECT_EQ(ReadAllTagsOf(c.bytes), c.tags) << c.label;
  }
}

TEST(ReadTag, MarkupsSpanningReadBuffers) {
  // Long text and a long markup both cross the reader's internal block boundaries.
  const std::string longValue(200'000, 'x');
  // The 65,535 spaces put the first '<' on the last byte before a 64 KiB boundary, so the bracket
  // and its tag name fall on different sides of it.
  const std::string bytes = std::string(65'535, ' ') + "<a v=\"" + longValue + "\">" + std::string(70'000, 't') + "<b>";
  EXPECT_EQ(ReadAllTagsOf(bytes), (std::vector<std::string>{"a v=\"" + longValue + "\"", "b"}));
}

TEST(ReadTag, MissingFileReadsNothing) {
  test::TempDir dir;
  EXPECT_TRUE(ReadAllTags((dir / "absent.xml").string()).empty());
  EXPECT_TRUE(ReadAllTags(dir.Path().string()).empty()) << "a folder cannot be read";
}

// The markup is given without its angle brackets, which the test adds.
struct StartTagCase {
  const char* markup;
  const char* dump;  // of <Properties><MARKUP><After />: After is a child when the element stays open
};

// Words are split at white space even inside quotes, and a value loses its first and last
// character, whatever they are. So Width=640 gives 4, and Title="Hello World" falls apart into
// Title with Hell and a second word, World", whose value is orld. A word without '=' is both key
// and value: flag gives la. A slash ending a later word closes the element, but on the first word
// it belongs to the name.
TEST(StartTag, SplitsWordsIntoNameAndAttributes) {
  const std::vector<StartTagCase> cases = {
      {"GUIButton Name=\"More\" Width=\"64\" Height=\"32\"/", "Properties(GUIButton:More{Height=32,Width=64},After)"},
      {"GUIButton Name=\"Start\" Width=\"64\" /", "Properties(GUIButton:Start{Width=64},After)"},
      {"GUIButton/", "Properties(GUIButton/(After))"},
      {"GUIButton", "Properties(GUIButton(After))"},
      {" Sprite X=\"1\"", "Properties(Sprite{X=1}(After))"},
      {" /Sprite", "Properties(/Sprite(After))"},
      {"\tSprite\r\n  X=\"1\"\n\t\tY=\"2\"\v\f/\r\n", "Properties(Sprite{X=1,Y=2},After)"},
      {"S W=\"64\"/ X=\"1\"", "Properties(S{W=64,X=1},After)"},
      {"S Name=\"n\"/", "Properties(S:n,After)"},
      {"S Width=640", "Properties(S{Width=4}(After))"},
      {"S Width='640'", "Properties(S{Width=640}(After))"},
      {"S Width=\"\"", "Properties(S{Width=}(After))"},
      {"S Width=", "Properties(S{Width=}(After))"},
      {"S Width=/", "Properties(S{Width=},After)"},
      {"S Title=\"Hello World\"", "Properties(S{Title=Hell,World\"=orld}(After))"},
      {"S Text=\"&lt;&amp;&#65;\"", "Properties(S{Text=&lt;&amp;&#65;}(After))"},
      {"S name=\"lower\" NAME=\"upper\"", "Properties(S{NAME=upper,name=lower}(After))"},
      {"S W=\"1\" W=\"2\" Name=\"a\" Name=\"b\"", "Properties(S:b{W=2}(After))"},
      {"S Name=\"a\" Name=\"\"", "Properties(S(After))"},
      {"S flag", "Properties(S{flag=la}(After))"},
      {"S a=b=c", "Properties(S{a==}(After))"},
      {"", "Properties((After))"},
  };
  for (const StartTagCase& c : cases) {
    // After is the probe: it becomes a child of the element if that stayed open, and its sibling
    // if it was closed.
    EXPECT_EQ(DumpText(std::string("<Properties><") + c.markup + "><After />"), c.dump) << "markup: " << c.markup;
  }
}

// The dump is the text null when the file yields no root.
struct FileCase {
  const char* label;
  std::string bytes;
  const char* dump;
};

const char kWorkedExample[] =
    "<?xml version=\"1.0\"?>\n"
    "<Properties>\n"
    "  <StartScreen>\n"
    "    <GUIButton Name=\"More\" Width=\"64\" Height=\"32\"/>\n"
    "  </StartScreen>\n"
    "</Properties>\n";

// The CR LF variant must give the same tree as the plain example.
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// The root is the first top-level element called Properties that has no Name. An end tag closes
// the innermost open element whatever name it carries, and does nothing at the top. In the comment
// case the markup ends after <B>, so the </A> behind it closes A and C becomes A's sibling instead
// of its child.
TEST(Load, NestsElementsAndChoosesTheRoot) {
  const std::vector<FileCase> cases = {
      {"worked example", kWorkedExample, "Properties(StartScreen(GUIButton:More{Height=32,Width=64}))"},
      {"CR LF line ends", WithCrLf(kWorkedExample), "Properties(StartScreen(GUIButton:More{Height=32,Width=64}))"},
      {"text inside an element", "<Properties><A> a few words </A><B />tail</Properties>", "Properties(A,B)"},
      {"a comment ends at its first '>'", "<Properties><A><!-- <B> </A> --><C /></Properties>", "Properties(A,C)"},
      {"declaration and document type with an internal part",
       "<?xml version=\"1.0\"?><!DOCTYPE p [<!ENTITY e 'v'>]><?pi x?><Properties><X /></Properties>",
       "Properties(X)"},
      {"end tags are not matched", "<Properties><A></Wrong><B /></Properties>", "Properties(A,B)"},
      {"extra end tags at the top are ignored", "</X></Y><Properties><A /></Properties></Z>", "Properties(A)"},
      {"open elements at end of file stay", "<Properties><A><B>", "Properties(A(B))"},
      {"markup cut off at end of file", "<Properties><A /><B Name=\"x\"", "Properties(A)"},
      {"first of two roots", "<Properties><First /></Properties><Properties><Second /></Properties>",
       "Properties(First)"},
      {"a named Properties is skipped", "<Properties Name=\"n\"><A /></Properties><Other /><Properties><B /></Properties>",
       "Properties(B)"},
      {"root after a misplaced end tag", "<Top></Top></Top><Properties><A /></Properties>", "Properties(A)"},
      {"empty file", "", "null"},
      {"only text", "no markups here\n", "null"},
      {"only a named Properties", "<Properties Name=\"x\"><A /></Properties>", "null"},
      {"Properties is case-sensitive", "<properties><A /></properties>", "null"},
      {"Properties below the top level", "<Top><Properties><A /></Properties></Top>", "null"},
      {"Properties/ is another name", "<Properties/>", "null"},
  };
  for (const FileCase& c : cases) {
    EXPECT_EQ(DumpText(c.bytes), c.dump) << c.label;
  }
}

TEST(Load, EveryChildKnowsItsParent) {
  props::PropertyTree tree;
  propstest::LoadText(tree, "<Other /><Properties><A><B /></A><C /></Properties>");
  props::PropertyNode* root = tree.GetRoot();
  ASSERT_NE(root, nullptr);
  // The sizes are asserted before the children are indexed, so a wrong tree fails the test instead
  // of reading past the end.
  ASSERT_EQ(root->children.size(), 2u);
  props::PropertyNode* a = root->children[0].get();
  EXPECT_EQ(a->GetParent(), root);
  ASSERT_EQ(a->children.size(), 1u);
  EXPECT_EQ(a->children[0]->GetParent(), a);
  EXPECT_EQ(root->children[1]->GetParent(), root);
  // The root hangs in the unnamed element that holds the whole top level.
  const props::PropertyNode* top = root->GetParent();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->name, "");
  EXPECT_EQ(top->GetParent(), nullptr);
  // Elements beside the root are kept in the tree too, although a walk down from the root never
  // meets them.
  ASSERT_EQ(top->children.size(), 2u);
  EXPECT_EQ(top->children[0]->name, "Other");
  EXPECT_EQ(top->children[1].get(), root);
}

TEST(Load, MissingFileGivesNoRoot) {
  test::TempDir dir;
  props::PropertyTree tree;
  // The returned failure says that the file is missing; the null root alone would look the same as
  // for a file without a Properties element.
  EXPECT_TRUE(tree.Load((dir / "absent.xml").string()).Missing());
  EXPECT_EQ(tree.GetRoot(), nullptr);
}

TEST(Load, SecondLoadReplacesTheTree) {
  props::PropertyTree tree;
  propstest::LoadText(tree, "<Properties><First /></Properties>");
  propstest::LoadText(tree, "<Properties><Second /></Properties>");
  EXPECT_EQ(propstest::Dump(tree.GetRoot()), "Properties(Second)");
  // This text has no Properties, so a null root shows that the tree of the load before does not
  // linger.
  propstest::LoadText(tree, "<Nothing />");
  EXPECT_EQ(tree.GetRoot(), nullptr);
}

// With 100,000 levels, loading or releasing with one call per level could exhaust the stack. The
// file holds 200,002 elements and attributes, so the item bound must not drop below that.
TEST(Load, DeepNestingLoadsAndClears) {
  constexpr int kDepth = 100'000;
  std::string bytes = "<Properties>";
  for (int i = 0; i < kDepth; ++i) bytes += "<E a=\"1\">";
  for (int i = 0; i < kDepth; ++i) bytes += "</E>";
  bytes += "</Properties><After />";

  props::PropertyTree tree;
  propstest::LoadText(tree, bytes);
  ASSERT_NE(tree.GetRoot(), nullptr);
  int depth = 0;
  const props::PropertyNode* element = tree.GetRoot();
  // Walks down in a loop because Dump calls itself once per level.
  while (!element->children.empty()) {
    ASSERT_EQ(element->children.size(), 1u);
    element = element->children.front().get();
    ++depth;
  }
  EXPECT_EQ(depth, kDepth);
  // After stands beside the root only if the end tags closed all the levels; otherwise it would
  // hang inside an element left open.
  EXPECT_EQ(tree.GetRoot()->GetParent()->children.size(), 2u) << "the end tags all closed";
  // Cleared explicitly, so that the release of the deep tree is part of the test and not left to
  // the destructor.
  tree.Clear();
  EXPECT_EQ(tree.GetRoot(), nullptr);
}

TEST(Load, AFileBeyondItsBoundsIsRefusedWhole) {
  const std::string tree = "<Properties><Screen Name=\"Start\" /></Properties>";
  // The spaces follow a complete tree, so nothing but the size differs between the two cases. The
  // size must be at least that of the tree, or the subtraction wraps around.
  auto padded = [&tree](size_t size) { return tree + std::string(size - tree.size(), ' '); };
  // A count of 3 gives the root with two empty elements, left open at the end of the file, which
  // the reader accepts.
  auto elements = [](size_t count) {  // the root and count - 1 elements inside it
    std::string bytes = "<Properties>";
    for (size_t i = 1; i < count; ++i) bytes += "<a></a>";
    return bytes;
  };
  // The root takes one item itself, so a count of 3 gives the attributes k1 and k2. The numbered
  // keys keep them distinct, so that none replaces another.
  auto attributes = [](size_t count) {  // the root's tag with count - 1 attributes
    std::string bytes = "<Properties";
    for (size_t i = 1; i < count; ++i) bytes += " k" + std::to_string(i) + "=''";
    return bytes + ">";
  };
  const std::string tooMany = "more than " + std::to_string(props::kMaxPropertyItems) + " elements and attributes";
  struct Case {
    const char* label;
    std::string bytes;
    std::string failure;  // empty when the file is read
  };
  const Case cases[] = {
      {"at the size bound", padded(props::kMaxPropertyFileBytes), ""},
      {"a byte over it", padded(props::kMaxPropertyFileBytes + 1),
       "larger than " + std::to_string(props::kMaxPropertyFileBytes) + " bytes"},
      {"elements at the item bound", elements(props::kMaxPropertyItems), ""},
      {"one element more", elements(props::kMaxPropertyItems + 1), tooMany},
      {"attributes at the item bound", attributes(props::kMaxPropertyItems), ""},
      {"one attribute more", attributes(props::kMaxPropertyItems + 1), tooMany},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    props::PropertyTree loaded;
    EXPECT_EQ(propstest::LoadText(loaded, c.bytes).reason, c.failure);
    // A refused file leaves no root at all, not even the part that came before the bound.
    EXPECT_EQ(loaded.GetRoot() != nullptr, c.failure.empty());
  }
}

// Covers a tree that was never loaded, one with elements on both sides of the root, and one
// already cleared.
TEST(Clear, ReleasesOnceAndThenDoesNothing) {
  props::PropertyTree tree;
  tree.Clear();
  EXPECT_EQ(tree.GetRoot(), nullptr);
  propstest::LoadText(tree, "<A /><Properties><B><C /></B></Properties><D><E /></D>");
  ASSERT_NE(tree.GetRoot(), nullptr);
  tree.Clear();
  EXPECT_EQ(tree.GetRoot(), nullptr);
  tree.Clear();
  EXPECT_EQ(tree.GetRoot(), nullptr);
}

}  // namespace
