// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Finding an installed font file for a face name, boldness and slant.
#pragma once

#include <string>

namespace platform {

struct FontFile {
  std::string path;
  int index = 0;             // face within the file
  bool synthesizeBold = false;    // the file is not bold although bold was asked for
  bool synthesizeItalic = false;  // the same for italic
};

// Asks fontconfig for the best match; when it has none, or its file is missing, falls back to
// the DejaVu Sans family. The result's path is empty when nothing at all is there.
FontFile MatchFontFile(const std::string& face, bool bold, bool italic);

// The DejaVu Sans file of that style, whether or not it is installed.
std::string FallbackFontFile(bool bold, bool italic);

}  // namespace platform
