// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/PropertyReader.h"

#include <cstring>
#include <utility>

namespace props {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Markups never begin or end inside a CR LF pair ("<" and ">" are neither), so translating the
// markup text gives the same bytes as translating the whole stream the way text mode does.
void TranslateLineEnds(std::string& text) {
  if (text.find('\r') == std::string::npos) return;
  std::size_t out = 0;
  for (std::size_t in = 0; in < text.size(); ++in) {
    if (text[in] == '\r' && in + 1 < text.size() && text[in + 1] == '\n') continue;
    text[out++] = text[in];
  }
  text.resize(out);
}

// The next white-space separated word at or after `pos`, empty when none is left.
std::string_view NextWord(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && IsSpace(text[pos])) ++pos;
  const std::size_t start = pos;
  while (pos < text.size() && !IsSpace(text[pos])) ++pos;
  return text.substr(start, pos - start);
}

// A value is written with one delimiter character on each side; they are dropped unexamined.
std::string_view StripDelimiters(std::string_view written) {
  if (written.size() < 2) return {};
  return written.substr(1, written.size() - 2);
}

// Stores one attribute word of a start tag. Returns true when the word ends with the "/" that
// marks the element empty.
bool AddAttributeWord(std::string_view word, PropertyNode& element) {
  const bool emptyMark = word.back() == '/';
  if (word == "/") return true;
  // The closing "/" belongs to the tag, not to the value before it.
  const std::string_view body = emptyMark ? word.substr(0, word.size() - 1) : word;
  const std::size_t equals = word.find('=');
  const std::string_view key = word.substr(0, equals);
  const std::string_view value =
      equals == std::string_view::npos ? StripDelimiters(body) : StripDelimiters(body.substr(equals + 1));
  if (key == "Name") {
    element.nameAttribute.assign(value);
  } else {
    element.attributes[std::string(key)].assign(value);
  }
  return emptyMark;
}

}  // namespace

PropertyFile::PropertyFile(const std::string& fileName) {
  platform::files::ReadResult read = platform::files::ReadWholeFile(fileName, kMaxPropertyFileBytes);
  openFailure_ = std::move(read.failure);
  bytes_ = std::move(read.bytes);
}

bool PropertyFile::SkipPast(char stop) {
  const std::size_t found = bytes_.find(stop, next_);
  next_ = found == std::string::npos ? bytes_.size() : found + 1;
  return found != std::string::npos;
}

bool PropertyFile::AppendUntil(char stop, std::string& text) {
  const std::size_t found = bytes_.find(stop, next_);
  const std::size_t end = found == std::string::npos ? bytes_.size() : found;
  text.append(bytes_, next_, end - next_);
  next_ = found == std::string::npos ? bytes_.size() : found + 1;
  return found != std::string::npos;
}

bool ReadTag(PropertyFile& file, std::string& markupText) {
  markupText.clear();
  if (!file.SkipPast('<') || !file.AppendUntil('>', markupText)) {
    markupText.clear();
    return false;
  }
  TranslateLineEnds(markupText);
  return true;
}

PropertyNode* AddStartTag(std::string_view markupText, PropertyNode& current, std::size_t* items) {
  auto element = std::make_unique<PropertyNode>();
  std::size_t pos = 0;
  element->name.assign(NextWord(markupText, pos));
  bool empty = false;
  std::size_t words = 1;
  for (std::string_view word = NextWord(markupText, pos); !word.empty(); word = NextWord(markupText, pos)) {
    if (items && *items + words > kMaxPropertyItems) break;  // the file is refused; stop paying for it
    if (AddAttributeWord(word, *element)) empty = true;
    ++words;
  }
  if (items) *items += words;
  PropertyNode* added = current.AddChild(std::move(element));
  return empty ? &current : added;
}

std::unique_ptr<PropertyNode> ReadElements(PropertyFile& file) {
  auto container = std::make_unique<PropertyNode>();
  PropertyNode* current = container.get();
  std::string markupText;
  std::size_t items = 0;
  while (ReadTag(file, markupText)) {
    if (items > kMaxPropertyItems) return nullptr;
    const char first = markupText.empty() ? '\0' : markupText.front();
    if (first == '?' || first == '!') continue;
    if (first == '/') {
      // An end tag with nothing open has nothing to close; reading goes on at the top level.
      if (current != container.get()) current = current->parent;
      continue;
    }
    current = AddStartTag(markupText, *current, &items);
  }
  if (items > kMaxPropertyItems) return nullptr;
  return container;
}

}  // namespace props
