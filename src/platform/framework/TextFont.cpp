// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/framework/TextFont.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "platform/codecs/Codecs.h"
#include "platform/device/Device.h"
#include "platform/report/Report.h"

namespace platform {
namespace {

constexpr int kFirstChar = 32, kLastChar = 126;
constexpr int kGlyphCount = kLastChar - kFirstChar + 1;

bool InRange(unsigned char c) { return c >= kFirstChar && c <= kLastChar; }

// The render states a glyph quad needs, set for the call and put back afterwards so that the
// caller's drawing state is untouched.
class GlyphDrawState {
 public:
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
  GlyphDrawState(const GlyphDrawState&) = delete;
  GlyphDrawState& operator=(const GlyphDrawState&) = delete;

 private:
  static constexpr std::array<std::pair<RenderState, uint32_t>, 3> kRender{{
      {RenderState::AlphaBlendEnable, 1},
      {RenderState::SrcBlend, blend::SrcAlpha},
      {RenderState::DestBlend, blend::InvSrcAlpha},
  }};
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

}  // namespace

struct TextFont::Glyphs {
  struct Glyph {
    int32_t advance = 0;
    int32_t offsetX = 0;  // where the cell starts relative to the pen (negative for overhangs)
    int32_t x = 0, y = 0, w = 0, h = 0;  // the cell in the atlas
    bool visible = false;
  };

  bool BuildAtlas(Device& device);

  std::unique_ptr<GlyphFace> face;
  int32_t lineHeight = 0;
  std::array<Glyph, kGlyphCount> glyph{};
  std::unique_ptr<Texture> atlas;
  float atlasWidth = 1.0f, atlasHeight = 1.0f;
};

bool TextFont::Glyphs::BuildAtlas(Device& device) {
  std::array<GlyphImage, kGlyphCount> rendered{};
  int64_t area = 0;
  for (int i = 0; i < kGlyphCount; ++i) {
    rendered[i] = face->Draw(static_cast<char32_t>(kFirstChar + i));
    glyph[i].advance = rendered[i].advance;
    glyph[i].offsetX = std::min(0, rendered[i].minX);
    if (rendered[i].drawn) area += static_cast<int64_t>(rendered[i].width + 1) * (rendered[i].height + 1);
  }

  // One row after another, a pixel of space between cells.
  int32_t width = 128;
  while (static_cast<int64_t>(width) * width < area * 2 && width < 4096) width *= 2;
  int32_t x = 0, y = 0, rowHeight = 0;
  for (int i = 0; i < kGlyphCount; ++i) {
    if (!rendered[i].drawn) continue;
    const auto w = static_cast<int32_t>(rendered[i].width), h = static_cast<int32_t>(rendered[i].height);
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
  const int32_t height = std::max(1, y + rowHeight);

  atlas = device.CreateTexture(static_cast<uint32_t>(width), static_cast<uint32_t>(height), PixelFormat::A8R8G8B8);
  Surface* level = atlas ? atlas->GetSurfaceLevel(0) : nullptr;
  if (level) {
    std::fill(level->Pixels().begin(), level->Pixels().end(), 0u);
    atlasWidth = static_cast<float>(level->Width());
    atlasHeight = static_cast<float>(level->Height());
  }
  for (int i = 0; i < kGlyphCount && level; ++i) {
    const GlyphImage& image = rendered[i];
    for (uint32_t row = 0; row < image.height; ++row) {
      const uint8_t* source = image.coverage.data() + static_cast<size_t>(row) * image.width;
      uint32_t* dest = level->Row(static_cast<uint32_t>(glyph[i].y) + row) + glyph[i].x;
      for (uint32_t col = 0; col < image.width; ++col) {
        dest[col] = uint32_t{source[col]} << 24 | 0x00FFFFFFu;
        if (source[col] != 0) glyph[i].visible = true;
      }
    }
  }
  return level != nullptr;
}

TextFont::TextFont(const std::string& face, uint32_t points, uint32_t flags)
    : face_(face), points_(points), flags_(flags) {}

TextFont::~TextFont() { DestroyDeviceObjects(); }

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

Status TextFont::MeasureText(const std::string& text, TextSize* size) const {
  if (!size) return kFail;
  *size = TextSize{};
  if (!glyphs_) return kFail;
  int32_t widest = 0, line = 0, lines = 1;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\n') {
      ++lines;
      line = 0;
    } else if (InRange(c)) {
      line += glyphs_->glyph[c - kFirstChar].advance;
      widest = std::max(widest, line);
    }
  }
  size->cx = widest;
  size->cy = lines * glyphs_->lineHeight;
  return kOk;
}

Status TextFont::PrintText(float x, float y, uint32_t color, const std::string& text, uint32_t) {
  if (!glyphs_ || !device_) return kFail;
  const Glyphs& g = *glyphs_;
  GlyphDrawState state(*device_);
  device_->SetTexture(0, g.atlas.get());
  const auto left = static_cast<int32_t>(std::floor(x));
  int32_t penX = left, penY = static_cast<int32_t>(std::floor(y));
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\n') {
      penX = left;
      penY += g.lineHeight;
      continue;
    }
    if (!InRange(c)) continue;
    const Glyphs::Glyph& glyph = g.glyph[c - kFirstChar];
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
      device_->DrawPrimitiveUp(PrimitiveType::TriangleFan, 2, quad, sizeof(ScreenVertex));
    }
    penX += glyph.advance;
  }
  return kOk;
}

}  // namespace platform
