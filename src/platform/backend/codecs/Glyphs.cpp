// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Glyphs through SDL2_ttf, from the font file fontconfig finds for a face.
#include <SDL_ttf.h>

#include <memory>
#include <string>

#include "platform/backend/codecs/FontMatch.h"
#include "platform/backend/codecs/SystemCodecs.h"
#include "platform/language/Language.h"

namespace platform {
namespace {

// Opens a font for a family and style and turns single characters into coverage maps. OpenFace
// starts SDL_ttf, asks MatchFontFile for a file, tries the fallback file if that one does not
// open, and hands the font to a TtfFace. Each successful TTF_Init is paired with one TTF_Quit,
// made by the face's destructor or by OpenFace when it fails.
constexpr int kDpi = 96;  // the desktop's usual resolution for converting points to pixels

TTF_Font* OpenFont(const FontFile& file, uint32_t points) {
  if (file.path.empty()) return nullptr;
  // At 96 dots per inch, 12 points become 12 * 96 / 72 = 16 pixels.
  TTF_Font* font = TTF_OpenFontIndexDPI(file.path.c_str(), static_cast<int>(points), file.index, kDpi, kDpi);
  if (!font) return nullptr;
  int style = TTF_STYLE_NORMAL;
  if (file.synthesizeBold) style |= TTF_STYLE_BOLD;
  if (file.synthesizeItalic) style |= TTF_STYLE_ITALIC;
  TTF_SetFontStyle(font, style);
  return font;
}

// SDL_ttf counts its users itself: each face alive holds one start of it.
class TtfFace final : public GlyphFace {
 public:
  // Takes over both the open font and the caller's start of SDL_ttf; copying is deleted, as a copy
  // would release them twice.
  TtfFace(TTF_Font* font, std::string file) : font_(font), file_(std::move(file)) {}
  ~TtfFace() override {
    // The font must be closed first, since the last TTF_Quit shuts down the library it relies on.
    TTF_CloseFont(font_);
    TTF_Quit();
  }
  TtfFace(const TtfFace&) = delete;
  TtfFace& operator=(const TtfFace&) = delete;

  int32_t LineHeight() const override { return TTF_FontHeight(font_); }
  const std::string& File() const override { return file_; }

  GlyphImage Draw(char32_t character) override {
    GlyphImage glyph;
    const auto c = static_cast<Uint32>(character);
    // Beyond ASCII a face may lack a character: no stand-in box for it, nothing drawn.
    if (c > 0x7E && !TTF_GlyphIsProvided32(font_, c)) return glyph;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    // When the metrics fail, advance and minX keep their defaults and drawing is still tried.
    if (TTF_GlyphMetrics32(font_, c, &minx, &maxx, &miny, &maxy, &advance) == 0) {
      glyph.advance = advance;
      glyph.minX = minx;
    }
    // Drawn in opaque white, so that the alpha channel alone tells how much of each pixel the
    // glyph covers.
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(font_, c, SDL_Color{255, 255, 255, 255});
    if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
      SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(surface);
      surface = converted;
    }
    // The advance read above is still returned, so the glyph keeps its width in a line though
    // nothing is drawn.
    if (!surface) return glyph;
    glyph.drawn = true;
    glyph.width = static_cast<uint32_t>(surface->w);
    glyph.height = static_cast<uint32_t>(surface->h);
    // Starts at zero, so a surface that cannot be locked gives a blank glyph of the right size.
    glyph.coverage.assign(static_cast<size_t>(glyph.width) * glyph.height, 0);
    if (SDL_LockSurface(surface) == 0) {
      for (uint32_t row = 0; row < glyph.height; ++row) {
        // The pitch counts bytes and may exceed width * 4, so rows are stepped in bytes. ARGB8888
        // keeps alpha in the top byte: 0x80FFFFFF gives a coverage of 0x80.
        const auto* source = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                                static_cast<ptrdiff_t>(row) * surface->pitch);
        for (uint32_t col = 0; col < glyph.width; ++col)
          glyph.coverage[static_cast<size_t>(row) * glyph.width + col] = static_cast<uint8_t>(source[col] >> 24);
      }
      SDL_UnlockSurface(surface);
    }
    SDL_FreeSurface(surface);
    return glyph;
  }

 private:
  TTF_Font* font_;
  std::string file_;
};

}  // namespace

Result<std::unique_ptr<GlyphFace>> SystemCodecs::OpenFace(const std::string& family, uint32_t points, bool bold,
                                                          bool italic) {
  if (TTF_Init() != 0) return Failure{0, Printf(Tr("cannot start the font renderer: %s"), TTF_GetError())};
  FontFile file = MatchFontFile(family, bold, italic);
  TTF_Font* font = OpenFont(file, points);
  if (!font) {
    // A matched file that does not open: the installed fallback instead.
    const std::string failed = file.path;
    // Only the path is set: face 0 and no synthesized style, as the file name already carries the
    // style.
    file = FontFile{FallbackFontFile(bold, italic)};
    font = OpenFont(file, points);
    if (!font) {
      TTF_Quit();
      return Failure{0, Printf(Tr("no usable font for \"%s\" (tried %s and %s)"), family.c_str(), failed.c_str(), file.path.c_str())};
    }
  }
  return std::unique_ptr<GlyphFace>(std::make_unique<TtfFace>(font, file.path));
}

}  // namespace platform
