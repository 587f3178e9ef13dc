// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/framework/TextFont.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/codecs/Codecs.h"
#include "platform/context/Context.h"
#include "platform/device/Device.h"
#include "platform/report/Report.h"

namespace platform {
namespace {

// Turns a system font face into one texture holding its glyph cells and draws, measures and checks
// UTF-8 text against it. A fixed table of character ranges numbers the cells, and the same
// numbering is used when the atlas is filled and when text is decoded and looked up.
// BuildDeviceObjects must succeed before text can be measured or printed; until then those calls
// return kFail. Printing sets its own render states for the duration of the call. It can also add
// each printed line to a log held in the current Context, which outlives any single font.
struct CharRange {
  char32_t first, last;
};
// ASCII first, so that a font of AsciiOnly has the same first cells.
constexpr std::array<CharRange, 7> kRanges{{
    {0x20, 0x7E},      // ASCII
    {0xA0, 0x17F},     // Latin-1 Supplement, Latin Extended-A
    {0x400, 0x45F},    // Cyrillic
    {0x490, 0x491},    // Ukrainian Ghe with upturn
    {0x2013, 0x2014},  // dashes
    {0x2018, 0x201E},  // quotation marks
    {0x2026, 0x2026},  // ellipsis
}};

// The cell of `c` among the glyphs, -1 where the font has none.
int GlyphIndex(char32_t c, int glyphCount) {
  // `base` counts the cells of the ranges already passed. U+0410 skips 95 and 224 cells, then adds
  // 0x10, giving cell 335. An AsciiOnly font has 95 cells, so the same character gives -1 there.
  int base = 0;
  for (const CharRange& range : kRanges) {
    if (c >= range.first && c <= range.last) {
      const int index = base + static_cast<int>(c - range.first);
      return index < glyphCount ? index : -1;
    }
    base += static_cast<int>(range.last - range.first + 1);
  }
  return -1;
}

// The inverse of GlyphIndex, and the two must walk kRanges in the same order. Index 335 loses 95,
// then 224, leaving 16 in the Cyrillic range: U+0410. An index past the last range gives 0.
char32_t GlyphChar(int index) {
  for (const CharRange& range : kRanges) {
    const int size = static_cast<int>(range.last - range.first + 1);
    if (index < size) return range.first + static_cast<char32_t>(index);
    index -= size;
  }
  return 0;
}

// 95 cells for AsciiOnly, 427 for the whole table. The result sizes the glyph vector, whose size
// then serves as the bound passed to GlyphIndex.
int GlyphCount(uint32_t flags) {
  if (flags & fontflag::AsciiOnly) return static_cast<int>(kRanges[0].last - kRanges[0].first + 1);
  int count = 0;
  for (const CharRange& range : kRanges) count += static_cast<int>(range.last - range.first + 1);
  return count;
}

// The next character of UTF-8 `text` from `at`, which it moves on; a byte that begins no valid
// character reads as U+FFFD, a character no font here has.
char32_t NextChar(const std::string& text, size_t& at) {
  // The caller must make sure `at` is inside the text. At least one byte is consumed on every
  // call, so loops over a text end even on malformed input.
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  // A stray continuation byte, or a sequence cut off by the end of the text, uses up the lead byte
  // alone.
  if (more < 0 || at + static_cast<size_t>(more) > text.size()) return 0xFFFD;
  // The mask keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for one, two or three
  // following bytes. For D0 90 that is 0x10, then 0x10 << 6 | 0x10 = U+0410.
  char32_t c = lead & (0x3F >> more);
  for (int i = 0; i < more; ++i) {
    const auto next = static_cast<unsigned char>(text[at]);
    // `at` stays on the offending byte, so it is read again as a possible start of the next
    // character.
    if ((next & 0xC0) != 0x80) return 0xFFFD;
    c = c << 6 | (next & 0x3F);
    ++at;
  }
  return c;
}

// The render states a glyph quad needs, set for the call and put back afterwards so that the
// caller's drawing state is untouched.
class GlyphDrawState {
 public:
  // Each old value is read before its replacement is set, and the destructor writes them back from
  // the same tables. The device is held by reference and must outlive this object.
  explicit GlyphDrawState(Device& device) : device_(device) {
    for (size_t i = 0; i < kRender.size(); ++i) {
      savedRender_[i] = device.GetRenderState(kRender[i].first);
      device.SetRenderState(kRender[i].first, kRender[i].second);
    }
    for (size_t i = 0; i < kStage.size(); ++i) {
      savedStage_[i] = device.GetTextureStageState(0, kStage[i].first);
      device.SetTextureStageState(0, kStage[i].first, kStage[i].second);
    }
    savedFormat_ = device.GetVertexFormat();
    device.SetVertexFormat(kScreenVertexFormat);
  }
  ~GlyphDrawState() {
    for (size_t i = 0; i < kRender.size(); ++i) device_.SetRenderState(kRender[i].first, savedRender_[i]);
    for (size_t i = 0; i < kStage.size(); ++i) device_.SetTextureStageState(0, kStage[i].first, savedStage_[i]);
    device_.SetVertexFormat(savedFormat_);
  }
  // A copy would put the saved states back a second time, possibly over newer ones.
  GlyphDrawState(const GlyphDrawState&) = delete;
  GlyphDrawState& operator=(const GlyphDrawState&) = delete;

 private:
  static constexpr std::array<std::pair<RenderState, uint32_t>, 3> kRender{{
      {RenderState::AlphaBlendEnable, 1},
      {RenderState::SrcBlend, blend::SrcAlpha},
      {RenderState::DestBlend, blend::InvSrcAlpha},
  }};
  // Texture times vertex colour, for colour and alpha alike. The atlas is white with coverage in
  // its alpha, so the result is the text colour faded by coverage. Point filtering keeps
  // neighbouring texels from mixing.
  static constexpr std::array<std::pair<TextureStageState, uint32_t>, 8> kStage{{
      {TextureStageState::ColorOp, texop::Modulate},
      {TextureStageState::ColorArg1, texarg::Texture},
      {TextureStageState::ColorArg2, texarg::Diffuse},
      {TextureStageState::AlphaOp, texop::Modulate},
      {TextureStageState::AlphaArg1, texarg::Texture},
      {TextureStageState::AlphaArg2, texarg::Diffuse},
      {TextureStageState::MinFilter, texfilter::Point},
      {TextureStageState::MagFilter, texfilter::Point},
  }};
  Device& device_;
  std::array<uint32_t, kRender.size()> savedRender_{};
  std::array<uint32_t, kStage.size()> savedStage_{};
  uint32_t savedFormat_ = 0;
};

struct TextLogPart {
  bool keep = false;
  std::vector<DrawnText> texts;
};

TextLogPart& TextLog() { return Context::Current().Get<TextLogPart>(); }

}  // namespace

// Turning the log off stops new entries but leaves the collected ones until TakeTextLog.
void KeepTextLog(bool keep) { TextLog().keep = keep; }

// Hands over the entries and leaves an empty list; whether logging is on does not change.
std::vector<DrawnText> TakeTextLog() { return std::exchange(TextLog().texts, {}); }

struct TextFont::Glyphs {
  struct Glyph {
    int32_t advance = 0;
    int32_t offsetX = 0;  // where the cell starts relative to the pen (negative for overhangs)
    int32_t x = 0, y = 0, w = 0, h = 0;  // the cell in the atlas
    bool visible = false;
  };

  bool BuildAtlas(Device& device);

  // Kept after the atlas is built because MatchedFile asks it for the file.
  std::unique_ptr<GlyphFace> face;
  int32_t lineHeight = 0;
  std::vector<Glyph> glyph;
  std::unique_ptr<Texture> atlas;
  float atlasWidth = 1.0f, atlasHeight = 1.0f;
};

// Works in three passes: render every glyph and add up the area, place the cells in rows, then
// copy the coverage into the texture. The size must be known before the texture can be created, so
// the rendered images are held until the last pass. `glyph` must already have its final size.
bool TextFont::Glyphs::BuildAtlas(Device& device) {
  const int glyphCount = static_cast<int>(glyph.size());
  std::vector<GlyphImage> rendered(glyph.size());
  int64_t area = 0;
  for (int i = 0; i < glyphCount; ++i) {
    rendered[i] = face->Draw(GlyphChar(i));
    glyph[i].advance = rendered[i].advance;
    // Only an overhang to the left moves the cell: minX -2 gives -2, while minX 3 gives 0.
    glyph[i].offsetX = std::min(0, rendered[i].minX);
    // The extra pixel each way is the gap between cells. The width grows from 128 by doubling
    // until its square holds twice this area, or it reaches 4096: 427 cells of 20 by 24 need
    // 224175 pixels, so 512 is too small and 1024 is taken.
    if (rendered[i].drawn) area += static_cast<int64_t>(rendered[i].width + 1) * (rendered[i].height + 1);
  }

  // One row after another, a pixel of space between cells.
  int32_t width = 128;
  while (static_cast<int64_t>(width) * width < area * 2 && width < 4096) width *= 2;
  int32_t x = 0, y = 0, rowHeight = 0;
  for (int i = 0; i < glyphCount; ++i) {
    if (!rendered[i].drawn) continue;
    const auto w = static_cast<int32_t>(rendered[i].width), h = static_cast<int32_t>(rendered[i].height);
    // A cell that would cross the right edge opens a new row below the tallest cell of the current
    // one.
    if (x + w > width) {
      x = 0;
      y += rowHeight + 1;
      rowHeight = 0;
    }
    glyph[i].x = x;
    glyph[i].y = y;
    glyph[i].w = w;
    glyph[i].h = h;
    x += w + 1;
    rowHeight = std::max(rowHeight, h);
  }
  // At least 1, so that a face that drew nothing still asks for a texture with a height.
  const int32_t height = std::max(1, y + rowHeight);

  atlas = device.CreateTexture(static_cast<uint32_t>(width), static_cast<uint32_t>(height), PixelFormat::A8R8G8B8);
  Surface* level = atlas ? atlas->GetSurfaceLevel(0) : nullptr;
  if (level) {
    std::fill(level->Pixels().begin(), level->Pixels().end(), 0u);
    // Read back from the surface, not from the requested size, because PrintText divides by these
    // to get texture coordinates.
    atlasWidth = static_cast<float>(level->Width());
    atlasHeight = static_cast<float>(level->Height());
  }
  for (int i = 0; i < glyphCount && level; ++i) {
    const GlyphImage& image = rendered[i];
    for (uint32_t row = 0; row < image.height; ++row) {
      const uint8_t* source = image.coverage.data() + static_cast<size_t>(row) * image.width;
      uint32_t* dest = level->Row(static_cast<uint32_t>(glyph[i].y) + row) + glyph[i].x;
      for (uint32_t col = 0; col < image.width; ++col) {
        // Coverage becomes alpha over white: 0x80 is stored as 0x80FFFFFF.
        dest[col] = uint32_t{source[col]} << 24 | 0x00FFFFFFu;
        // A glyph without a covered pixel, such as a space, stays invisible: PrintText moves the
        // pen for it but draws no quad.
        if (source[col] != 0) glyph[i].visible = true;
      }
    }
  }
  return level != nullptr;
}

TextFont::TextFont(const std::string& face, uint32_t points, uint32_t flags)
    : face_(face), points_(points), flags_(flags) {}

// Defined here, where Glyphs is a complete type, as its unique_ptr needs for deletion.
TextFont::~TextFont() { DestroyDeviceObjects(); }

// Can be called again to rebuild, since the old glyphs go first. The members are set only once
// everything has succeeded, so a failure leaves the font unbuilt. The device is borrowed, not
// owned.
Status TextFont::BuildDeviceObjects(Device* device) {
  DestroyDeviceObjects();
  if (!device || points_ == 0) return kFail;
  const bool bold = (flags_ & fontflag::Bold) != 0, italic = (flags_ & fontflag::Italic) != 0;
  Result<std::unique_ptr<GlyphFace>> opened = CurrentCodecs().OpenFace(face_, points_, bold, italic);
  if (!opened) {
    Report(ReportKind::NoFont, face_, opened.Why().reason);
    return kFail;
  }
  auto glyphs = std::make_unique<Glyphs>();
  glyphs->face = std::move(*opened);
  glyphs->lineHeight = glyphs->face->LineHeight();
  glyphs->glyph.resize(static_cast<size_t>(GlyphCount(flags_)));
  if (!glyphs->BuildAtlas(*device)) return kFail;
  glyphs_ = std::move(glyphs);
  device_ = device;
  return kOk;
}

// The atlas is a managed texture: nothing to do around a reset.
Status TextFont::RestoreDeviceState() { return glyphs_ ? kOk : kFail; }
Status TextFont::DropDeviceState() { return kOk; }

Status TextFont::DestroyDeviceObjects() {
  glyphs_.reset();
  device_ = nullptr;
  return kOk;
}

const std::string& TextFont::MatchedFile() const {
  static const std::string none;
  return glyphs_ ? glyphs_->face->File() : none;
}

// Lists each character once, in order of first appearance. An unbuilt font returns an empty list
// too, so empty does not prove that the text can be drawn. Malformed bytes show up as U+FFFD.
std::u32string TextFont::MissingGlyphs(const std::string& text) const {
  std::u32string missing;
  if (!glyphs_) return missing;
  const int count = static_cast<int>(glyphs_->glyph.size());
  for (size_t at = 0; at < text.size();) {
    const char32_t c = NextChar(text, at);
    if (c == '\n' || c == ' ') continue;
    const int index = GlyphIndex(c, count);
    // An advance without pixels counts as drawn, which covers blanks such as the no-break space.
    const bool drawn = index >= 0 && (glyphs_->glyph[static_cast<size_t>(index)].visible ||
                                      glyphs_->glyph[static_cast<size_t>(index)].advance > 0);
    if (!drawn && missing.find(c) == std::u32string::npos) missing += c;
  }
  return missing;
}

Status TextFont::MeasureText(const std::string& text, TextSize* size) const {
  // The size is zeroed before the built check, so a caller that ignores the failure reads 0 by 0.
  if (!size) return kFail;
  *size = TextSize{};
  if (!glyphs_) return kFail;
  // Lines start at 1, so an empty text is one line high and a trailing "\n" adds another. With
  // advances 7, 7 and 6 and a line height of 16, "ab\nc" measures 14 by 32.
  int32_t widest = 0, line = 0, lines = 1;
  const int count = static_cast<int>(glyphs_->glyph.size());
  for (size_t at = 0; at < text.size();) {
    const char32_t c = NextChar(text, at);
    if (c == '\n') {
      ++lines;
      line = 0;
    } else if (const int index = GlyphIndex(c, count); index >= 0) {
      line += glyphs_->glyph[static_cast<size_t>(index)].advance;
      widest = std::max(widest, line);
    }
  }
  size->width = widest;
  size->height = lines * glyphs_->lineHeight;
  return kOk;
}

Status TextFont::PrintText(float x, float y, uint32_t color, const std::string& text) {
  if (!glyphs_ || !device_) return kFail;
  const Glyphs& g = *glyphs_;
  if (TextLogPart& log = TextLog(); log.keep) {
    // A line each, as each covers its own width.
    int32_t top = static_cast<int32_t>(std::floor(y));
    // `<=` lets an empty text or an empty last line take its turn. With no further "\n", `end` is
    // the text size and `start` then passes it, which ends the loop. `top` moves on for skipped
    // blank lines as well.
    for (size_t start = 0; start <= text.size(); top += g.lineHeight) {
      const size_t end = std::min(text.find('\n', start), text.size());
      // The spaces around a line's words cover nothing.
      const std::string line = text.substr(start, end - start);
      const size_t first = line.find_first_not_of(' ');
      // Must come before the `continue` below, or a blank line would repeat forever.
      start = end + 1;
      if (first == std::string::npos) continue;
      const std::string words = line.substr(first, line.find_last_not_of(' ') - first + 1);
      TextSize before, size;
      MeasureText(line.substr(0, first), &before);
      MeasureText(words, &size);
      // The box starts after the leading spaces: x 10.7 with two spaces of advance 4 gives 10 + 8
      // = 18.
      log.texts.push_back({words, static_cast<int32_t>(std::floor(x)) + before.width, top, size.width, g.lineHeight});
    }
  }
  // Lives until the function returns, so every quad below is drawn with these states.
  GlyphDrawState state(*device_);
  device_->SetTexture(0, g.atlas.get());
  const auto left = static_cast<int32_t>(std::floor(x));
  // Floor, not a plain cast, so that negative positions also round down: -0.5 becomes -1.
  int32_t penX = left, penY = static_cast<int32_t>(std::floor(y));
  const int count = static_cast<int>(g.glyph.size());
  for (size_t at = 0; at < text.size();) {
    const char32_t c = NextChar(text, at);
    if (c == '\n') {
      penX = left;
      penY += g.lineHeight;
      continue;
    }
    const int index = GlyphIndex(c, count);
    // A character without a cell takes no width, just as in MeasureText, so measured and printed
    // widths agree.
    if (index < 0) continue;
    const Glyphs::Glyph& glyph = g.glyph[static_cast<size_t>(index)];
    if (glyph.visible) {
      // Corners on pixel centres: each atlas texel lands on exactly one frame pixel.
      const float x0 = static_cast<float>(penX + glyph.offsetX) + 0.5f, y0 = static_cast<float>(penY) + 0.5f;
      const float x1 = x0 + static_cast<float>(glyph.w), y1 = y0 + static_cast<float>(glyph.h);
      const float u0 = static_cast<float>(glyph.x) / g.atlasWidth, v0 = static_cast<float>(glyph.y) / g.atlasHeight;
      const float u1 = static_cast<float>(glyph.x + glyph.w) / g.atlasWidth;
      const float v1 = static_cast<float>(glyph.y + glyph.h) / g.atlasHeight;
      const ScreenVertex quad[4] = {{x0, y0, 0.0f, 1.0f, color, u0, v0},
                                    {x1, y0, 0.0f, 1.0f, color, u1, v0},
                                    {x1, y1, 0.0f, 1.0f, color, u1, v1},
                                    {x0, y1, 0.0f, 1.0f, color, u0, v1}};
      // Four corners in order around the cell make a fan of two triangles.
      device_->DrawPrimitiveUp(PrimitiveType::TriangleFan, 2, quad, sizeof(ScreenVertex));
    }
    // Outside the visibility test, so that blanks still move the pen.
    penX += glyph.advance;
  }
  return kOk;
}

}  // namespace platform
