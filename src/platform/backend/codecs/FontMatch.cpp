// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/backend/codecs/FontMatch.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>

namespace platform {
namespace {

// Picks a font file in up to three steps, each accepted only if Exists finds a regular file:
// fontconfig's match, the DejaVu Sans file of the wanted style, then the plain DejaVu Sans with
// the style left to the renderer. If all fail, the result is an empty FontFile.
bool Exists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::string FallbackFontFile(bool bold, bool italic) {
  const char* name = bold ? (italic ? "DejaVuSans-BoldOblique.ttf" : "DejaVuSans-Bold.ttf")
                          : (italic ? "DejaVuSans-Oblique.ttf" : "DejaVuSans.ttf");
  return std::string("/usr/share/fonts/truetype/dejavu/") + name;
}

FontFile MatchFontFile(const std::string& face, bool bold, bool italic) {
  FontFile result;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Both substitutions have to be done before FcFontMatch, which expects a completed pattern.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult outcome = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &outcome);
  if (match) {
    FcChar8* file = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    // The string belongs to `match`, so it is copied into the result before the pattern is
    // destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) result.path = reinterpret_cast<char*>(file);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) result.index = index;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    // The match is the nearest font, not an exact one, so its real weight and slant decide. A
    // regular file found for bold gets the flag, a demibold one does not; an oblique file passes
    // for italic.
    result.synthesizeBold = bold && weight < FC_WEIGHT_DEMIBOLD;
    result.synthesizeItalic = italic && slant == FC_SLANT_ROMAN;
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  if (Exists(result.path)) return result;

  // Drops the face index and style flags too, as they described the file that is missing.
  result = FontFile{};
  result.path = FallbackFontFile(bold, italic);
  if (Exists(result.path)) return result;
  // The plain face with the style drawn by the renderer, else nothing.
  result.path = FallbackFontFile(false, false);
  result.synthesizeBold = bold;
  result.synthesizeItalic = italic;
  if (!Exists(result.path)) result = FontFile{};
  return result;
}

}  // namespace platform
