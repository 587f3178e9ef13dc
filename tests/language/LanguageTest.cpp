// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Which language the environment and the settings choose, and the built catalogues as the game
// reads them: texts, plural forms, contexts and the language in force.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/language/Language.h"

namespace {

using platform::LanguageEnvironment;

TEST(LanguageTest, ChosenAsGettextChoosesThemWithTheSettingFirst) {
  struct Case {
    LanguageEnvironment environment;
    const char* wanted;
    const char* expected;
  } cases[] = {
      {{"", "", "", ""}, "", ""},                                   // nothing set: the texts as written
      {{"de", "", "", ""}, "", ""},                                 // LANGUAGE alone: the locale is C
      {{"de", "C", "", "de_DE.UTF-8"}, "", ""},                     // LC_ALL=C wins over LANG
      {{"de", "", "", "POSIX"}, "", ""},
      {{"de:fr", "", "", "C.UTF-8"}, "", "de:fr"},                  // C.UTF-8 is no plain C locale
      {{"", "", "", "pl_PL.UTF-8"}, "", "pl_PL.UTF-8"},
      {{"", "", "ru_RU.UTF-8", "de_DE.UTF-8"}, "", "ru_RU.UTF-8"},  // LC_MESSAGES over LANG
      {{"", "uk_UA.UTF-8", "ru_RU.UTF-8", ""}, "", "uk_UA.UTF-8"},  // LC_ALL over LC_MESSAGES
      {{"sv", "", "", "en_GB.UTF-8"}, "", "sv"},                    // LANGUAGE over the locale
      {{"", "", "", ""}, "pt_BR", "pt_BR"},                         // the setting, even in C
      {{"sv", "", "", "en_US.UTF-8"}, "nl", "nl:sv"},               // the setting first, the rest after
      {{"", "", "", "fr_FR.UTF-8"}, "../x", "fr_FR.UTF-8"},         // a setting that is no code is left out
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ChooseLanguages(c.environment, c.wanted), c.expected)
        << c.environment.language << "|" << c.environment.lcAll << "|" << c.environment.lcMessages << "|"
        << c.environment.lang << " wanted " << c.wanted;
  }
}

TEST(LanguageTest, ALanguageCodeIsLettersWithATerritoryOrModifier) {
  for (const char* good : {"de", "pt_BR", "sr@latin", "ast", "ca@valencia"}) EXPECT_TRUE(platform::IsLanguageCode(good)) << good;
  for (const char* bad : {"", "d", "deutsch", "DE", "de_", "de_DEU", "de.UTF-8", "de:fr", "../de", "de/..", "de@", "pt-BR"})
    EXPECT_FALSE(platform::IsLanguageCode(bad)) << bad;
}

// Starts the language of `languages` on the build's catalogues, as the game does.
void Start(const char* languages) {
  setenv("LANGUAGE", languages, 1);
  setenv("LOCPATH", VELMORA_BINARY_DIR "/test-locale", 1);  // the tests' own locale (tests/CMakeLists.txt)
  setenv("LANG", "en_US.UTF-8", 1);
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  platform::StartLanguage("velmora", VELMORA_BINARY_DIR "/locale");
}

TEST(LanguageTest, TheBuiltCataloguesTranslateAndNameTheirLanguage) {
  Start("de");
  EXPECT_STREQ(platform::Tr("Options"), "Optionen");
  EXPECT_EQ(platform::LanguageInForce(), "de");
  EXPECT_EQ(platform::Printf(platform::Tr("Secret codeword: %s"), "QavesKOT"), "Geheimes Codewort: QavesKOT");
  Start("xx:pt_BR");  // the first language with a catalogue
  EXPECT_EQ(platform::LanguageInForce(), "pt_BR");
  EXPECT_STREQ(platform::Tr("Start"), "Jogar");
  Start("xx");
  EXPECT_EQ(platform::LanguageInForce(), "");
  EXPECT_STREQ(platform::Tr("Options"), "Options");
  EXPECT_STREQ(platform::TrC("nowhere", "Options"), "Options");
  setenv("LANG", "C", 1);
  unsetenv("LANGUAGE");
  platform::StartLanguage("velmora", VELMORA_BINARY_DIR "/locale");
  EXPECT_EQ(platform::LanguageInForce(), "") << "C shows the texts as written";
}

TEST(LanguageTest, TheDayCountTakesEachLanguagesPluralForm) {
  struct Case {
    const char* language;
    unsigned long count;
    const char* expected;
  } cases[] = {
      {"en", 1, "day left"},         {"en", 2, "days left"},        {"de", 1, "Tag übrig"},
      {"de", 0, "Tage übrig"},       {"fr", 0, "jour restant"},     {"fr", 2, "jours restants"},
      {"pl", 1, "dzień został"},     {"pl", 3, "dni zostały"},      {"pl", 5, "dni zostało"},
      {"pl", 12, "dni zostało"},     {"pl", 22, "dni zostały"},     {"pl", 21, "dni zostało"},
      {"ru", 1, "день остался"},     {"ru", 21, "день остался"},    {"ru", 11, "дней осталось"},
      {"ru", 4, "дня осталось"},     {"ru", 14, "дней осталось"},   {"ru", 104, "дня осталось"},
      {"uk", 31, "день лишився"},    {"uk", 2, "дні лишилося"},     {"uk", 365, "днів лишилося"},
  };
  for (const Case& c : cases) {
    Start(c.language);
    EXPECT_STREQ(platform::TrN("day left", "days left", c.count), c.expected) << c.language << " " << c.count;
  }
}

}  // namespace
