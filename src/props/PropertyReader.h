// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a property file: the markup scanner (ReadTag) and the element builder behind
// PropertyTree::Load. The format only looks like XML; see PropertyTree.h for what is kept.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/Files.h"
#include "props/PropertyNode.h"

namespace props {

// A property file open for reading, scanned a buffer at a time. A file that cannot be opened
// (missing, unreadable, not a regular file) behaves as an empty one.
class PropertyFile {
 public:
  explicit PropertyFile(const std::string& fileName);

  // Why the file could not be opened; empty when it was.
  const platform::files::Failure& OpenFailure() const { return openFailure_; }

  // Discards bytes up to and including `stop`; false at end of file or on a read failure.
  bool SkipPast(char stop);
  // Appends the bytes before `stop` to `text` and consumes `stop`; false at end of file or on a
  // read failure (what was appended is then incomplete).
  bool AppendUntil(char stop, std::string& text);

 private:
  bool Refill();
  const char* Find(char stop) const;

  platform::files::ReadableFile file_;
  platform::files::Failure openFailure_;
  std::vector<char> buffer_;
  std::size_t next_ = 0;
  std::size_t end_ = 0;
};

// Reads the next markup into `markupText` (without its angle brackets, a CR LF pair read as LF).
// False at end of file or on a read failure; a markup cut off by the end of the file is dropped.
bool ReadTag(PropertyFile& file, std::string& markupText);

// Builds the element of one start tag as the last child of `current`. Returns the element that is
// current afterwards: the new one, or `current` when the tag marks its element empty.
PropertyNode* AddStartTag(std::string_view markupText, PropertyNode& current);

// Reads every markup of the file into a new container element, an element with no name and no
// attributes whose children are the file's top-level elements.
std::unique_ptr<PropertyNode> ReadElements(PropertyFile& file);

}  // namespace props
