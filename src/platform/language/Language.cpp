// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/language/Language.h"

#include <libintl.h>

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#ifdef __GLIBC__
// glibc's count of catalogue changes: raising it empties gettext's memory of translations.
extern "C" int _nl_msg_cat_cntr;
#endif

namespace platform {
namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool IsPlainLocale(std::string_view locale) { return locale.empty() || locale == "C" || locale == "POSIX"; }

bool IsCodeLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

LanguageEnvironment LanguageEnvironment::FromProcess() {
  return {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")};
}

std::string ChooseLanguages(const LanguageEnvironment& environment, std::string_view wanted) {
  std::string chosen;
  if (IsLanguageCode(wanted)) chosen = wanted;
  const std::string& locale = !environment.lcAll.empty()       ? environment.lcAll
                              : !environment.lcMessages.empty() ? environment.lcMessages
                                                                : environment.lang;
  // gettext reads LANGUAGE only when the messages' locale is not C: C means the texts as written.
  if (IsPlainLocale(locale)) return chosen;
  const std::string& rest = environment.language.empty() ? locale : environment.language;
  if (rest.empty()) return chosen;
  return chosen.empty() ? rest : chosen + ":" + rest;
}

bool IsLanguageCode(std::string_view code) {
  // ll or lll, then _TT, then @modifier, each part letters only (the modifier also digits).
  size_t i = 0;
  while (i < code.size() && code[i] >= 'a' && code[i] <= 'z') ++i;
  if (i < 2 || i > 3) return false;
  if (i < code.size() && code[i] == '_') {
    const size_t start = ++i;
    while (i < code.size() && IsCodeLetter(code[i])) ++i;
    if (i - start != 2) return false;
  }
  if (i < code.size() && code[i] == '@') {
    const size_t start = ++i;
    while (i < code.size() && (IsCodeLetter(code[i]) || (code[i] >= '0' && code[i] <= '9'))) ++i;
    if (i == start) return false;
  }
  return i == code.size();
}

void StartLanguage(const char* domain, const std::string& catalogueFolder, std::string_view wanted) {
  const std::string languages = ChooseLanguages(LanguageEnvironment::FromProcess(), wanted);
  // Only the messages' category: numbers keep the C locale's decimal point in every file we read.
  const char* locale = std::setlocale(LC_MESSAGES, "");
  if (!languages.empty()) {
    // A locale the system has not generated (de_DE.UTF-8 on a fresh machine) must not silence the
    // catalogues: C.UTF-8 is always there, and LANGUAGE then names the language.
    if (!locale || std::strcmp(locale, "C") == 0) std::setlocale(LC_MESSAGES, "C.UTF-8");
    setenv("LANGUAGE", languages.c_str(), 1);
  } else {
    std::setlocale(LC_MESSAGES, "C");
    unsetenv("LANGUAGE");
  }
  bindtextdomain(domain, catalogueFolder.c_str());
  bind_textdomain_codeset(domain, "UTF-8");
  textdomain(domain);
#ifdef __GLIBC__
  ++_nl_msg_cat_cntr;  // gettext keeps the texts it found; another language must not get them
#endif
}

std::string FindCatalogues(const std::string& installedFromProgram) {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::filesystem::path folder = error ? std::filesystem::path(".") : program.parent_path();
  if (std::filesystem::is_directory(folder / "locale", error)) return (folder / "locale").string();
  const std::filesystem::path installed(installedFromProgram);
  return (installed.is_absolute() ? installed : folder / installed).lexically_normal().string();
}

std::string LanguageInForce() {
  // The catalogue's header is the translation of the empty text; it names its language.
  const char* header = gettext("");
  if (!header || !*header) return {};
  const char* field = std::strstr(header, "Language: ");
  if (!field) return {};
  field += std::strlen("Language: ");
  const std::string code(field, std::strcspn(field, "\n"));
  return IsLanguageCode(code) ? code : std::string();
}

const char* Tr(const char* text) { return *text ? gettext(text) : text; }

const char* TrN(const char* one, const char* many, unsigned long count) { return ngettext(one, many, count); }

const char* TrC(const char* context, const char* text) {
  // gettext keeps a text's context in front of it, split off by an EOT character.
  const std::string key = std::string(context) + '\004' + text;
  const char* translated = gettext(key.c_str());
  return translated == key.c_str() ? text : translated;
}

std::string Printf(const char* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, pattern, args);
  va_end(args);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, pattern, again);
  va_end(again);
  return text;
}

}  // namespace platform
