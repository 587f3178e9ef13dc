// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every translation can be drawn: each character of each catalogue's texts has a glyph in the
// game's fonts, in the face fontconfig picks for the game's "Verdana" and in the fallback face.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "platform/framework/TextFont.h"
#include "support/TestSupport.h"

namespace {

// The translations of a catalogue: each msgstr with its continuation lines, unescaped.
std::vector<std::string> Translations(const std::filesystem::path& po) {
  std::vector<std::string> texts;
  std::ifstream in(po);
  bool inTranslation = false;
  // Copies what stands between the first quote at or after `from` and the last character of the
  // line, which is taken to be the closing quote. For msgstr "" the loop starts at index 8 of a
  // 9-character line, so it never runs and the text is empty.
  auto unquote = [](const std::string& line, size_t from) {
    std::string text;
    for (size_t i = line.find('"', from) + 1; i + 1 < line.size(); ++i) {
      // The bound of two keeps the escaped character inside the quotes. Escapes other than \n and
      // \t yield the character itself, which covers \" and \\.
      if (line[i] == '\\' && i + 2 < line.size()) {
        const char next = line[++i];
        text += next == 'n' ? '\n' : next == 't' ? '\t' : next;
      } else {
        text += line[i];
      }
    }
    return text;
  };
  for (std::string line; std::getline(in, line);) {
    // With position 0, rfind tests only the start of the line. The prefix also matches plural
    // forms such as msgstr[1], so each form becomes a text of its own.
    if (line.rfind("msgstr", 0) == 0) {
      texts.push_back(unquote(line, 0));
      inTranslation = true;
    } else if (inTranslation && line.rfind("\"", 0) == 0) {
      texts.back() += unquote(line, 0);
    } else {
      // Any other line ends the translation, so the quoted continuation lines of a later msgid are
      // not appended to it.
      inTranslation = false;
    }
  }
  return texts;
}

std::string Printable(const std::u32string& missing) {
  std::string text;
  for (char32_t c : missing) text += "U+" + std::to_string(static_cast<uint32_t>(c)) + " ";
  return text;
}

TEST(GlyphsTest, EveryTranslationHasItsGlyphsInTheGamesFacesAndTheFallback) {
  platform::Device device;
  struct Face {
    const char* name;
    uint32_t points, flags;
  } faces[] = {{"Verdana", 10, platform::fontflag::Bold}, {"DejaVu Sans", 10, platform::fontflag::Bold},
               {"MS Sans Serif", 8, 0}, {"Sans", 9, 0}};
  // Counts each text once per face. Without the check at the end, an empty catalogue folder would
  // pass with nothing compared.
  int checked = 0;
  for (const Face& face : faces) {
    platform::TextFont font(face.name, face.points, face.flags);
    ASSERT_EQ(font.BuildDeviceObjects(&device), platform::kOk) << face.name;
    for (const auto& entry : std::filesystem::directory_iterator(test::SourceDir() / "po")) {
      if (entry.path().extension() != ".po") continue;
      for (const std::string& text : Translations(entry.path())) {
        EXPECT_EQ(Printable(font.MissingGlyphs(text)), "")
            << entry.path().filename() << " in " << font.MatchedFile() << ": " << text;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 1000) << "the catalogues were read";
}

TEST(GlyphsTest, AMissingGlyphIsNamed) {
  platform::Device device;
  platform::TextFont font("Verdana", 10, platform::fontflag::Bold);
  ASSERT_EQ(font.BuildDeviceObjects(&device), platform::kOk);
  EXPECT_EQ(font.MissingGlyphs("Ab Äß ЖЇ “…” –"), U"");
  // The missing characters come back in the order of the text, and the byte that is not valid
  // UTF-8 is reported as U+FFFD.
  EXPECT_EQ(font.MissingGlyphs("雪 and \xE2\x9D\x84 and \xFF"), U"雪\u2744\uFFFD") << "CJK, a snowflake, a broken byte";
  // The same face drew Ä above without this flag; AsciiOnly leaves it out, while digits and the
  // space remain.
  platform::TextFont digits("Verdana", 40, platform::fontflag::Bold | platform::fontflag::AsciiOnly);
  ASSERT_EQ(digits.BuildDeviceObjects(&device), platform::kOk);
  EXPECT_EQ(digits.MissingGlyphs("07 Ä"), U"Ä");
}

}  // namespace
