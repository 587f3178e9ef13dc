// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/PropertyReader.h"

#include <cstring>
#include <utility>

namespace props {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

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
  platform::files::OpenResult opened = platform::files::OpenForReading(fileName);
  openFailure_ = std::move(opened.failure);
  if (openFailure_) return;
  file_ = std::move(opened.file);
  buffer_.resize(kBufferSize);
}

bool PropertyFile::Refill() {
  next_ = 0;
  const long got = buffer_.empty() ? 0 : file_.Read(buffer_.data(), buffer_.size());
  end_ = got > 0 ? static_cast<std::size_t>(got) : 0;
  return end_ > 0;
}

const char* PropertyFile::Find(char stop) const {
  // memchr must not see the null data pointer of a file that never opened.
  if (next_ == end_) return nullptr;
  return static_cast<const char*>(std::memchr(buffer_.data() + next_, stop, end_ - next_));
}

bool PropertyFile::SkipPast(char stop) {
  for (;;) {
    const char* found = Find(stop);
    if (found != nullptr) {
      next_ = found - buffer_.data() + 1;
      return true;
    }
    if (!Refill()) return false;
  }
}

bool PropertyFile::AppendUntil(char stop, std::string& text) {
  for (;;) {
    const char* begin = buffer_.data() + next_;
    const char* found = Find(stop);
    if (found != nullptr) {
      text.append(begin, static_cast<std::size_t>(found - begin));
      next_ = found - buffer_.data() + 1;
      return true;
    }
    text.append(begin, end_ - next_);
    if (!Refill()) return false;
  }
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

PropertyNode* AddStartTag(std::string_view markupText, PropertyNode& current) {
  auto element = std::make_unique<PropertyNode>();
  std::size_t pos = 0;
  element->name.assign(NextWord(markupText, pos));
  bool empty = false;
  for (std::string_view word = NextWord(markupText, pos); !word.empty(); word = NextWord(markupText, pos)) {
    if (AddAttributeWord(word, *element)) empty = true;
  }
  PropertyNode* added = current.AddChild(std::move(element));
  return empty ? &current : added;
}

std::unique_ptr<PropertyNode> ReadElements(PropertyFile& file) {
  auto container = std::make_unique<PropertyNode>();
  PropertyNode* current = container.get();
  std::string markupText;
  while (ReadTag(file, markupText)) {
    const char first = markupText.empty() ? '\0' : markupText.front();
    if (first == '?' || first == '!') continue;
    if (first == '/') {
      // An end tag with nothing open has nothing to close; reading goes on at the top level.
      if (current != container.get()) current = current->parent;
      continue;
    }
    current = AddStartTag(markupText, *current);
  }
  return container;
}

}  // namespace props
