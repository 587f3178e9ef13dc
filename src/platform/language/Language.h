// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player's language for every text a program writes or draws, through gettext's catalogues
// of one text domain. Texts are marked where they are written: Tr for a text, TrN for one with a
// count, TrC for one whose context tells it apart, TrMark and TrNMark where it is only named and
// translated later. Without a catalogue (C, POSIX, English) each gives back exactly the text it was given.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// What the environment says, as gettext reads it.
struct LanguageEnvironment {
  std::string language;     // LANGUAGE: a colon-separated list, wins unless the locale is C
  std::string lcAll;        // LC_ALL
  std::string lcMessages;   // LC_MESSAGES
  std::string lang;         // LANG
  static LanguageEnvironment FromProcess();
};

// The languages to look for, best first, colon-separated, as gettext would choose them; `wanted`
// (a language code from the player's settings) comes before all. Empty means the texts as written.
std::string ChooseLanguages(const LanguageEnvironment& environment, std::string_view wanted);

// A language code as catalogues name them: "de", "pt_BR", "sr@latin". Anything else (a path, a
// list) is refused, as the code names a folder.
bool IsLanguageCode(std::string_view code);

// Binds `domain` to the catalogues under `catalogueFolder` (LL/LC_MESSAGES/domain.mo), texts in
// UTF-8, in the languages ChooseLanguages gives for this process and `wanted`.
void StartLanguage(const char* domain, const std::string& catalogueFolder, std::string_view wanted = {});

// The folder of the catalogues: "locale" beside the running program (a build tree) when it is
// there, else `installedFromProgram`, relative to the program's folder unless absolute.
std::string FindCatalogues(const std::string& installedFromProgram);

// The code of the catalogue in force ("de", "pt_BR"); empty while texts stay as written.
std::string LanguageInForce();

const char* Tr(const char* text);
const char* TrN(const char* one, const char* many, unsigned long count);
const char* TrC(const char* context, const char* text);
// Marks a text for the catalogue where it is defined; Tr translates it where it is used.
constexpr const char* TrMark(const char* text) { return text; }
// The same for a text with a count: TrN(one, many, count) translates it where it is used.
struct PluralText {
  const char* one;
  const char* many;
};
constexpr PluralText TrNMark(const char* one, const char* many) { return {one, many}; }

// printf with a translated pattern, into a string (patterns may reorder with %1$s).
std::string Printf(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

}  // namespace platform
