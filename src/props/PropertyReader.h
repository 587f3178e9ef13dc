// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a property file: the markup scanner (ReadTag) and the element builder behind
// PropertyTree::Load. The format only looks like XML; see PropertyTree.h for what is kept.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files/Files.h"
#include "props/PropertyNode.h"

namespace props {

// The largest property file read: the shipped one is under 5 KB, and a file at the bound still
// builds its tree in under 20 times its size (at most about 160 MB); a larger file is a mistake
// (a wrong file named, a picture saved under the name) and is refused before it is read.
inline constexpr std::size_t kMaxPropertyFileBytes = 8 * 1024 * 1024;

// A property file read whole, then scanned. A file that cannot be read (missing, unreadable, not a
// regular file, larger than the bound) behaves as an empty one.
class PropertyFile {
 public:
  explicit PropertyFile(const std::string& fileName);

  // Why the file could not be read; empty when it was.
  const platform::files::Failure& OpenFailure() const { return openFailure_; }

  // Discards bytes up to and including `stop`; false at end of file.
  bool SkipPast(char stop);
  // Appends the bytes before `stop` to `text` and consumes `stop`; false at end of file (what
  // was appended is then incomplete).
  bool AppendUntil(char stop, std::string& text);

 private:
  platform::files::Failure openFailure_;
  std::string bytes_;
  std::size_t next_ = 0;
};

// Reads the next markup into `markupText` (without its angle brackets, a CR LF pair read as LF).
// False at end of file or on a read failure; a markup cut off by the end of the file is dropped.
bool ReadTag(PropertyFile& file, std::string& markupText);

// Builds the element of one start tag as the last child of `current`. Returns the element that is
// current afterwards: the new one, or `current` when the tag marks its element empty. `items`
// grows by one for the element and one for each attribute word.
PropertyNode* AddStartTag(std::string_view markupText, PropertyNode& current, std::size_t* items = nullptr);

// The most elements and attributes a file may hold together: some five thousand times what the
// shipped file has, and what keeps a file at the size bound within 20 times its size in memory
// (an element costs some 250 bytes, written as "<>" in two).
inline constexpr std::size_t kMaxPropertyItems = 256 * 1024;

// Reads every markup of the file into a new container element, an element with no name and no
// attributes whose children are the file's top-level elements. Null when the file holds more
// than kMaxPropertyItems elements and attributes.
std::unique_ptr<PropertyNode> ReadElements(PropertyFile& file);

}  // namespace props
