// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "device/DeviceTestSupport.h"
#include "platform/device/Matrix.h"

namespace {

using namespace platform;
using namespace devtest;

// Draws quads on a device and reads the frame back to check which pixels they touch and which
// colour each gets. Painter supplies a prepared device, DrawFan hands it a quad that may take the
// span path, DrawAsTriangles sends the same quad as separate triangles, and Covered and At inspect
// the result. Both paths must give the same pixels, so many tests loop over them, and
// SpanQuadsSinceClear shows which path really ran. Throughout, pixel i has its centre at i + 0.5.
// Expected colours come from Coded textures, from a table of worked values or from ReferenceOver.
constexpr uint32_t kW = Device::kFrameWidth, kH = Device::kFrameHeight;

// Starts each device from the game's render state and an opaque black frame. Tests pass that same
// 0xFF000000 to Covered as the background, so a test that clears to another colour must compare
// with that one instead.
struct Painter {
  explicit Painter(DeviceCaps caps = {}) : device(caps) {
    ApplyGameState(device);
    device.Clear(0xFF000000u);
  }
  uint32_t At(uint32_t x, uint32_t y) const { return device.Frame().Pixel(x, y); }
  Device device;
};

// Which pixels differ from `background`, as the smallest box holding them (empty: first == end).
struct Box {
  uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  uint32_t count = 0;
};
// The box starts inside out, with its minimum at the frame size and its maximum at 0, so the first
// differing pixel sets all four sides. x1 and y1 are one past the last pixel: a single pixel at
// (60, 3) gives 60..61 by 3..4 and a count of 1. A pixel drawn in exactly the background colour
// isn't counted.
Box Covered(const Device& device, uint32_t background) {
  Box box{kW, kH, 0, 0, 0};
  for (uint32_t y = 0; y < kH; ++y)
    for (uint32_t x = 0; x < kW; ++x)
      if (device.Frame().Pixel(x, y) != background) {
        box.x0 = std::min(box.x0, x), box.y0 = std::min(box.y0, y);
        box.x1 = std::max(box.x1, x + 1), box.y1 = std::max(box.y1, y + 1);
        ++box.count;
      }
  // Without this reset an empty result would keep its first side at the frame size and its end at
  // 0, instead of first == end.
  if (box.count == 0) box = {};
  return box;
}

// Edges of a quad along one axis and the pixels they must cover, [first, end).
struct EdgeCase {
  float lo, hi;
  uint32_t first, end;
};
// Pixel i is covered when lo <= i + 0.5 < hi. For 10.6..20.4 the centre 10.5 is out, 11.5 is the
// first one in and 19.5 the last, hence [11, 20).
const EdgeCase kEdgeCases[] = {
    {10.5f, 20.5f, 10, 20},  // centres on both edges: left/top in, right/bottom out
    {10.0f, 20.0f, 10, 20}, {10.6f, 20.4f, 11, 20},    {10.4f, 20.6f, 10, 21},
    {10.5f, 10.9f, 10, 11}, {10.6f, 11.4f, 11, 11},     // a sliver holding no centre
    {-5.5f, 3.5f, 0, 3},    {470.5f, 900.f, 470, 900},  // clipped at the frame's edge
};

TEST(Rasterizer, FillRuleOnQuadEdgesOnBothPaths) {
  for (bool span : {true, false})
    for (const EdgeCase& c : kEdgeCases)
      for (bool alongX : {true, false}) {
        SCOPED_TRACE(testing::Message() << "span " << span << " x " << alongX << " edges " << c.lo << ".." << c.hi);
        Painter p;
        const Quad q = alongX ? MakeQuad(c.lo, 50.5f, c.hi, 60.5f) : MakeQuad(50.5f, c.lo, 60.5f, c.hi);
        // The cast gives both arms of the conditional the type void, which lets one expression
        // choose the path.
        span ? (void)DrawFan(p.device, nullptr, q) : DrawAsTriangles(p.device, nullptr, q);
        const Box box = Covered(p.device, 0xFF000000u);
        // The table isn't clipped at the far side, as the limit depends on the axis: 470.5..900
        // leaves 170 columns along x but only 10 rows along y.
        const uint32_t end = std::min(c.end, alongX ? kW : kH);
        const uint32_t expected = (end - c.first) * 10;
        EXPECT_EQ(box.count, expected);
        // An empty box is all zeros, so comparing its sides with c.first, 11 for the sliver, would
        // fail although nothing was drawn.
        if (expected == 0) continue;
        EXPECT_EQ(alongX ? box.x0 : box.y0, c.first);
        EXPECT_EQ(alongX ? box.x1 : box.y1, end);
        EXPECT_EQ(alongX ? box.y0 : box.x0, 50u);
        EXPECT_EQ(alongX ? box.y1 : box.x1, 60u);
      }
}

// Half-transparent quads meeting at shared edges: every pixel blended exactly once.
TEST(Rasterizer, NeighbouringQuadsNeitherOverlapNorLeaveGaps) {
  // Alpha is blended by the same formula as colour: (128 × 128 + 255 × 127) / 255 = 191.25, which
  // is BF. A second blend would give 0x9FC0C0C0 and a gap would stay black, so both mistakes show
  // up as another value.
  const uint32_t once = 0xBF808080u;  // 50 % white over opaque black
  for (bool span : {true, false}) {
    Painter p;
    // The inner edges lie between pixel centres. At x = 20.3 the left quad ends with pixel 19
    // (centre 19.5) and the right one begins with pixel 20; at y = 9.1 the split is between rows 8
    // and 9. Together they cover columns 10 to 33 and rows 5 to 16.
    const float xs[] = {10.5f, 20.3f, 33.75f}, ys[] = {5.5f, 9.1f, 17.5f};
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) {
        const Quad q = MakeQuad(xs[i], ys[j], xs[i + 1], ys[j + 1], 0x80FFFFFFu);
        span ? (void)DrawFan(p.device, nullptr, q) : DrawAsTriangles(p.device, nullptr, q);
      }
    const Box box = Covered(p.device, 0xFF000000u);
    EXPECT_EQ(box.x0, 10u);
    EXPECT_EQ(box.x1, 34u);
    EXPECT_EQ(box.y0, 5u);
    EXPECT_EQ(box.y1, 17u);
    EXPECT_EQ(box.count, 24u * 12u);
    for (uint32_t y = box.y0; y < box.y1; ++y)
      for (uint32_t x = box.x0; x < box.x1; ++x) ASSERT_EQ(p.At(x, y), once) << x << "," << y << " span " << span;
  }
}

// With corners at half pixels, the centre of pixel 20 + x lies exactly x texels from the left
// edge, right on a texel's boundary. An error that made the coordinate slightly too small would
// show texel x − 1, and widths such as 7 and 100 have steps that a float can't hold exactly.
TEST(Rasterizer, CornersAtHalfPixelsShowTexelsOneToOne) {
  for (bool span : {true, false})
    for (auto [w, h] : {std::pair{7u, 5u}, {10u, 3u}, {64u, 48u}, {100u, 50u}}) {
      Painter p;
      auto texture = MakeTexture(p.device, w, h, Coded);
      const Quad q = MakeQuad(20.5f, 30.5f, 20.5f + static_cast<float>(w), 30.5f + static_cast<float>(h));
      span ? (void)DrawFan(p.device, texture.get(), q) : DrawAsTriangles(p.device, texture.get(), q);
      for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) ASSERT_EQ(p.At(20 + x, 30 + y), Coded(x, y)) << w << "x" << h;
      EXPECT_EQ(Covered(p.device, 0xFF000000u).count, w * h);
    }
}

// The game draws a texture at its real size: on a power-of-two device the extra area is
// transparent and leaves the frame as it was.
TEST(Rasterizer, RoundedUpTextureShowsOnlyThePictureAtRealSize) {
  Painter p(DeviceCaps{true});
  auto texture = p.device.CreateTexture(5, 3, PixelFormat::A8R8G8B8);
  for (uint32_t y = 0; y < 3; ++y)
    for (uint32_t x = 0; x < 5; ++x) texture->GetSurfaceLevel(0)->Row(y)[x] = Coded(x, y);
  const auto desc = texture->GetLevelDesc(0);
  ASSERT_EQ(desc.width, 8u);
  ASSERT_EQ(desc.height, 4u);
  // The quad has the rounded-up size, 8 by 4, to keep one texel per pixel. Only the 5 by 3 texels
  // written above may show; the rest of the texture was never written and must count as
  // transparent.
  DrawFan(p.device, texture.get(), MakeQuad(40.5f, 40.5f, 48.5f, 44.5f));
  const Box box = Covered(p.device, 0xFF000000u);
  EXPECT_EQ(box.count, 15u);
  EXPECT_EQ(box.x0, 40u);
  EXPECT_EQ(box.y1, 43u);
  EXPECT_EQ(p.At(44, 42), Coded(4, 2));
}

// One draw and its result: setup changes the game state, texel fills the whole texture, diffuse is
// the colour of all four corners and dest is what the frame holds beforehand. When textured is
// false the draw gets a null texture and texel has no effect.
struct ShadeCase {
  const char* name;
  void (*setup)(Device&);
  bool textured;
  uint32_t texel, diffuse, dest, expected;
};

void NoChange(Device&) {}
void BlendOff(Device& d) { d.SetRenderState(RenderState::AlphaBlendEnable, 0); }
// In the alpha and colour stages the first argument is the texture and the second the vertex
// colour, so SelectArg1 ignores the diffuse value and SelectArg2 the texel.
void AlphaFromTexture(Device& d) { d.SetTextureStageState(0, TextureStageState::AlphaOp, texop::SelectArg1); }
void AlphaFromDiffuse(Device& d) { d.SetTextureStageState(0, TextureStageState::AlphaOp, texop::SelectArg2); }
void ColorFromDiffuse(Device& d) { d.SetTextureStageState(0, TextureStageState::ColorOp, texop::SelectArg2); }
void Additive(Device& d) {
  d.SetRenderState(RenderState::SrcBlend, blend::One);
  d.SetRenderState(RenderState::DestBlend, blend::One);
}
void Replace(Device& d) {
  d.SetRenderState(RenderState::SrcBlend, blend::One);
  d.SetRenderState(RenderState::DestBlend, blend::Zero);
}
// The source colour drops out and the frame is scaled by the source alpha: 0xFF0000FF at alpha
// 0x80 becomes 0x80000080, its alpha channel included.
void KeepDest(Device& d) {
  d.SetRenderState(RenderState::SrcBlend, blend::Zero);
  d.SetRenderState(RenderState::DestBlend, blend::SrcAlpha);
}

// Expected values worked out from round(texel × diffuse / 255) and round((s·a + d·(255 − a)) / 255).
const ShadeCase kShadeCases[] = {
    {"opaque texel, white", NoChange, true, 0xFF336699u, 0xFFFFFFFFu, 0xFF000000u, 0xFF336699u},
    {"tinted and faded", NoChange, true, 0xFF336699u, 0x80FF0000u, 0xFF0000FFu, 0xBF1A007Fu},
    {"half-transparent texel", NoChange, true, 0x80FFFFFFu, 0xFFFFFFFFu, 0xFF000000u, 0xBF808080u},
    {"transparent texel", NoChange, true, 0x00FFFFFFu, 0xFFFFFFFFu, 0xFF123456u, 0xFF123456u},
    {"both partial", NoChange, true, 0xC8646464u, 0x7F808080u, 0xFFC8C8C8u, 0xC28D8D8Du},
    {"nearly transparent", NoChange, true, 0x01FFFFFFu, 0xFFFFFFFFu, 0xFF000000u, 0xFE010101u},
    {"nearly opaque", NoChange, true, 0xFE102030u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFE112131u},
    {"no texture draws the vertex colour", NoChange, false, 0, 0x80FF0000u, 0xFF0000FFu, 0xBF80007Fu},
    // 51, 102 and 153 at alpha 128 over black are 25.6, 51.2 and 76.8; over white 152.6, 178.2
    // and 203.8: each channel rounds to the nearest, never down.
    {"no texture rounds over black", NoChange, false, 0, 0x80336699u, 0xFF000000u, 0xBF1A334Du},
    {"no texture rounds over white", NoChange, false, 0, 0x80336699u, 0xFFFFFFFFu, 0xBF99B2CCu},
    {"blending off writes the modulated colour", BlendOff, true, 0x80336699u, 0x80FF0000u, 0xFF0000FFu, 0x40330000u},
    {"alpha from the texture only", AlphaFromTexture, true, 0x80FFFFFFu, 0x00FFFFFFu, 0xFF000000u, 0xBF808080u},
    {"alpha from the diffuse only", AlphaFromDiffuse, true, 0x00FFFFFFu, 0x80FFFFFFu, 0xFF000000u, 0xBF808080u},
    {"colour from the diffuse only", ColorFromDiffuse, true, 0xFF336699u, 0xFF00FF00u, 0xFF000000u, 0xFF00FF00u},
    {"one plus one saturates", Additive, true, 0xFF808080u, 0xFFFFFFFFu, 0xFF909090u, 0xFFFFFFFFu},
    {"one and zero replace", Replace, true, 0x80336699u, 0xFFFFFFFFu, 0xFF0000FFu, 0x80336699u},
    {"zero and source alpha", KeepDest, true, 0x80336699u, 0xFFFFFFFFu, 0xFF0000FFu, 0x80000080u},
};

// Runs each table row on both paths. With blending off, for instance, 0x80336699 times 0x80FF0000
// is written as it stands: alpha 128 × 128 / 255 = 64.25 gives 40, red stays 33, green and blue
// become 0, so 0x40330000.
TEST(Rasterizer, ModulateAndBlendValues) {
  for (const ShadeCase& c : kShadeCases)
    for (bool span : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.name << (span ? " (span)" : " (triangles)"));
      Painter p;
      c.setup(p.device);
      // Has to follow the Painter's own clear, as this colour is the destination the blend reads.
      p.device.Clear(c.dest);
      auto texture = MakeTexture(p.device, 2, 2, [&](uint32_t, uint32_t) { return c.texel; });
      const Quad q = MakeQuad(10.5f, 10.5f, 12.5f, 12.5f, c.diffuse);
      span ? (void)DrawFan(p.device, c.textured ? texture.get() : nullptr, q)
           : DrawAsTriangles(p.device, c.textured ? texture.get() : nullptr, q);
      EXPECT_EQ(p.At(11, 11), c.expected) << std::hex << p.At(11, 11);
      // The quad 10.5..12.5 covers pixels 10 and 11, so (12, 12) lies just past its corner and
      // must keep the cleared colour.
      EXPECT_EQ(p.At(12, 12), c.dest);
    }
}

// Reference arithmetic, written out per channel.
uint32_t Channel(uint32_t c, int shift) { return (c >> shift) & 0xFF; }
// 255 is odd, so x / 255 never falls exactly halfway between two integers and the way lround
// treats ties can't matter.
uint32_t RoundDiv255(uint32_t x) { return static_cast<uint32_t>(std::lround(x / 255.0)); }
// Rounds twice, first after texel × diffuse and then after the blend; a single rounding at the end
// could differ by one. For texel FF336699, diffuse 80FF0000 and dest FF0000FF the source is
// 80330000, red is 51 × 128 / 255 = 25.6, so 1A, blue is 127, so 7F, and the result is BF1A007F.
// The weights a and 255 − a add up to 255, so no channel can exceed 255 and spill into the next.
uint32_t ReferenceOver(uint32_t texel, uint32_t diffuse, uint32_t dest) {
  uint32_t src = 0;
  for (int shift = 0; shift < 32; shift += 8)
    src |= RoundDiv255(Channel(texel, shift) * Channel(diffuse, shift)) << shift;
  const uint32_t a = src >> 24;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8)
    out |= RoundDiv255(Channel(src, shift) * a + Channel(dest, shift) * (255 - a)) << shift;
  return out;
}

// Long spans go through the vector loops; every pixel must still follow the formula.
TEST(Rasterizer, WideSpansFollowThePerPixelFormula) {
  std::mt19937 rng(99);
  for (bool turned : {false, true})
    for (uint32_t color : {0xFFFFFFFFu, 0xFFFF8040u, 0x80FFFFFFu, 0x7F3060C0u}) {
      Painter p;
      for (uint32_t& px : p.device.Frame().Pixels()) px = rng();
      // The formula needs the pixels as they were before the draw, so they are kept here before
      // DrawFan overwrites them.
      const Surface before = p.device.Frame();
      auto texture = MakeTexture(p.device, 301, 7, [&](uint32_t, uint32_t) {
        // Alpha is 0, 255 or a random value with equal chance, so transparent, opaque and partial
        // texels alternate within one span instead of forming long uniform runs.
        const uint32_t alpha[] = {0, 255, static_cast<uint32_t>(rng() & 0xFF)};
        return alpha[rng() % 3] << 24 | (rng() & 0xFFFFFFu);
      });
      // Corners moved by less than the sub-pixel grid no longer form a rectangle as floats: the
      // triangles draw it, with the same pixels.
      Quad q = MakeQuad(3.5f, 2.5f, 304.5f, 9.5f, color);
      // Lowers only the two right-hand corners, so the top and bottom edges are no longer level.
      // The count below proves that this really leaves the span path.
      if (turned) q[1].y += 1.0f / 1024, q[2].y += 1.0f / 1024;
      DrawFan(p.device, texture.get(), q);
      EXPECT_EQ(p.device.SpanQuadsSinceClear(), turned ? 0u : 1u);
      for (uint32_t y = 0; y < 7; ++y)
        for (uint32_t x = 0; x < 301; ++x)
          ASSERT_EQ(p.At(3 + x, 2 + y), ReferenceOver(texture->Level0().Pixel(x, y), color, before.Pixel(3 + x, 2 + y)))
              << x << "," << y << " colour " << std::hex << color << " turned " << turned;
    }
}

// Long transparent stretches are skipped without reading them; what lies between them, and
// where a quad starts or ends inside one, must still be drawn texel for texel.
TEST(Rasterizer, SparseRowsDrawTheirVisibleTexelsWherever) {
  // The pattern moves by 11 texels per row, so runs begin at different columns. Texel 23 of each
  // period of 53 is visible on odd rows, and texel 33 on rows that aren't multiples of 3, which
  // breaks up the long gap. The modulo keeps the colour within 24 bits, clear of the alpha.
  auto sparse = [](uint32_t x, uint32_t y) {
    const uint32_t k = (x + 11 * y) % 53;  // 13 visible texels, then gaps of 40, or of 10 or 20
    if (k >= 13 && !(k == 23 && y % 2) && !(k == 33 && y % 3)) return 0u;
    return (k % 3 ? 0xFFu : 0x30u + k) << 24 | (x * 0x010305u + y) % 0xFFFFFFu;
  };
  for (float left : {0.5f, 37.5f, -123.5f})
    for (uint32_t color : {0xFFFFFFFFu, 0xC0FF8020u}) {
      Painter span, triangles;
      auto texture = MakeTexture(span.device, 700, 9, sparse);
      const Quad q = MakeQuad(left, 3.5f, left + 700, 12.5f, color);
      DrawFan(span.device, texture.get(), q);
      DrawAsTriangles(triangles.device, texture.get(), q);
      ASSERT_EQ(span.device.SpanQuadsSinceClear(), 1u);
      ASSERT_EQ(span.device.Frame().Pixels(), triangles.device.Frame().Pixels()) << left << " " << std::hex << color;
      // Pixel 300 shows texel 300, 263 or 424 for the three positions, and row 5 shows texel row
      // 2. The first texel is visible and the other two lie in gaps, where the frame must stay
      // black. Checking against the formula also catches an error that both paths share.
      const uint32_t x = 300, tx = static_cast<uint32_t>(static_cast<float>(x) + 0.5f - left);
      EXPECT_EQ(span.At(x, 5), ReferenceOver(sparse(tx, 2), color, 0xFF000000u));
    }
}

// What the device learns about a texture's pixels must not outlive a change to them.
TEST(Rasterizer, ChangedTexturePixelsAreDrawnAfterwards) {
  // The first draw, fully transparent, gives the device the chance to note that there is nothing
  // to show. Each later step changes the pixels by a different way in: a row pointer, a lock and a
  // surface copy.
  Painter p;
  auto texture = MakeTexture(p.device, 64, 4, [](uint32_t, uint32_t) { return 0u; });
  const Quad q = MakeQuad(0.5f, 0.5f, 64.5f, 4.5f);
  DrawFan(p.device, texture.get(), q);
  EXPECT_EQ(Covered(p.device, 0xFF000000u).count, 0u);
  texture->GetSurfaceLevel(0)->Row(2)[40] = 0xFF00FF00u;  // through a row pointer
  DrawFan(p.device, texture.get(), q);
  EXPECT_EQ(p.At(40, 2), 0xFF00FF00u);
  const Surface::LockedRect locked = texture->GetSurfaceLevel(0)->LockRect();
  reinterpret_cast<uint32_t*>(locked.bits)[10] = 0xFF0000FFu;
  texture->GetSurfaceLevel(0)->UnlockRect();
  DrawFan(p.device, texture.get(), q);
  EXPECT_EQ(p.At(10, 0), 0xFF0000FFu);
  Surface stripe(64, 4);
  stripe.Row(3)[60] = 0xFFFF0000u;
  p.device.CopyRects(stripe, nullptr, *texture->GetSurfaceLevel(0));
  // Transparent texels don't erase what earlier draws left in the frame, so it is cleared before
  // counting. The count of 1 then shows that the copy replaced the whole texture, including the
  // two texels set before.
  p.device.Clear(0xFF000000u);
  DrawFan(p.device, texture.get(), q);
  EXPECT_EQ(p.At(60, 3), 0xFFFF0000u);
  EXPECT_EQ(Covered(p.device, 0xFF000000u).count, 1u);
}

// The corners a sprite sends: M = T(−c) × S × Rz(angle) × T(c) applied to each corner.
Quad Transformed(const Quad& q, float cx, float cy, float angle, float sx, float sy) {
  // Only x and y change; colours and texture coordinates stay with their corners, which is what
  // turns the picture along with the quad.
  Matrix a, b, m;
  MatrixTranslation(&m, -cx, -cy, 0);
  MatrixScaling(&a, sx, sy, 1);
  MatrixMultiply(&m, &m, &a);
  MatrixRotationZ(&b, angle);
  MatrixMultiply(&m, &m, &b);
  MatrixTranslation(&a, cx, cy, 0);
  MatrixMultiply(&m, &m, &a);
  Quad out = q;
  for (ScreenVertex& v : out) {
    // Both coordinates are saved first, since the new y needs the old x.
    const float x = v.x, y = v.y;
    v.x = x * m.m[0][0] + y * m.m[1][0] + m.m[3][0];
    v.y = x * m.m[0][1] + y * m.m[1][1] + m.m[3][1];
  }
  return out;
}

// A 32 by 32 sprite at 100, 100 turned a quarter about (116, 116) lands clockwise on
// x 99.5..131.5, y 100.5..132.5; texel column tx shows on row 100 + tx.
TEST(Rasterizer, QuarterTurnIsClockwiseAndSamplesExactly) {
  Painter p;
  auto texture = MakeTexture(p.device, 32, 32, Coded);
  const Quad q = Transformed(MakeQuad(100.5f, 100.5f, 132.5f, 132.5f), 116, 116, 1.5707964f, 1, 1);
  EXPECT_NEAR(q[0].x, 131.5f, 1e-4f);
  EXPECT_NEAR(q[0].y, 100.5f, 1e-4f);
  DrawFan(p.device, texture.get(), q);
  EXPECT_EQ(p.device.SpanQuadsSinceClear(), 0u);  // texture axes swapped: the general path
  const Box box = Covered(p.device, 0xFF000000u);
  EXPECT_EQ(box.x0, 99u);
  EXPECT_EQ(box.x1, 131u);
  EXPECT_EQ(box.y0, 100u);
  EXPECT_EQ(box.y1, 132u);
  // The texture's rows run from right to left here: column i shows row 131 − i. Column 130
  // therefore shows row 1, column 100 shows row 31, and column 99 would need row 32, which is
  // clamped to 31.
  EXPECT_EQ(box.count, 32u * 32u);
  // Pixel centres fall on texel boundaries here; the exact floor takes the texel after them.
  for (uint32_t j = 100; j < 132; ++j)
    for (uint32_t i = 99; i < 131; ++i) ASSERT_EQ(p.At(i, j), Coded(j - 100, std::min(131u - i, 31u))) << i << "," << j;
}

TEST(Rasterizer, RotatedQuadIsBlendedOncePerPixel) {
  for (float angle : {0.3f, 0.7853982f, 2.0f, -1.0f}) {
    Painter p;
    auto texture = MakeTexture(p.device, 32, 32, [](uint32_t, uint32_t) { return 0x80FFFFFFu; });
    DrawFan(p.device, texture.get(), Transformed(MakeQuad(200.5f, 200.5f, 232.5f, 232.5f), 216, 216, angle, 1, 1));
    const Box box = Covered(p.device, 0xFF000000u);
    // Turning keeps the area of 32 × 32 = 1024, but the number of centres inside varies a little
    // with the angle, hence the tolerance. The loop below accepts only untouched or once-blended
    // pixels, so a double blend along the diagonal shared by the two triangles would fail.
    EXPECT_NEAR(static_cast<double>(box.count), 1024.0, 40.0) << angle;
    for (uint32_t y = box.y0; y < box.y1; ++y)
      for (uint32_t x = box.x0; x < box.x1; ++x) {
        const uint32_t v = p.At(x, y);
        ASSERT_TRUE(v == 0xFF000000u || v == 0xBF808080u) << std::hex << v << " at " << std::dec << x << "," << y;
      }
  }
}

TEST(Rasterizer, ScaledQuadRepeatsEachTexel) {
  Painter p;
  auto texture = MakeTexture(p.device, 4, 4, Coded);
  // scaleX 2 about (102, 102): x from 97 to 105 (the sprite example's arithmetic), y unchanged.
  const Quad q = Transformed(MakeQuad(100.5f, 100.5f, 104.5f, 104.5f), 102, 102, 0, 2, 1);
  // 102 + 2 × (100.5 − 102) = 99 and 102 + 2 × (104.5 − 102) = 107, so 4 texels spread over 8
  // columns. The centre of pixel 100 lies 1.5 pixels in, or 0.75 texel, and still shows texel 0;
  // pixel 101 lies at 1.25 and shows texel 1.
  EXPECT_FLOAT_EQ(q[0].x, 99.0f);
  EXPECT_FLOAT_EQ(q[1].x, 107.0f);
  DrawFan(p.device, texture.get(), q);
  EXPECT_EQ(p.device.SpanQuadsSinceClear(), 1u);
  for (uint32_t x = 99; x < 107; ++x) EXPECT_EQ(p.At(x, 101), Coded((x - 99) / 2, 1)) << x;
  EXPECT_EQ(Covered(p.device, 0xFF000000u).count, 32u);
}

// Random quads of every kind the span path accepts must give the pixels of the two triangles.
TEST(Rasterizer, SpanPathMatchesTrianglesOnRandomQuads) {
  // The engine's sequence is fixed by the standard, but the distributions' results are not, so the
  // quads can differ between standard libraries. Both devices get the same quads in any one run.
  std::mt19937 rng(12345);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  auto pick = [&](uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(rng); };
  Painter span, triangles;
  std::vector<std::unique_ptr<Texture>> textures;
  for (auto [w, h] : {std::pair{1u, 1u}, {7u, 13u}, {32u, 32u}, {100u, 50u}, {640u, 480u}})
    textures.push_back(MakeTexture(span.device, w, h, [&](uint32_t, uint32_t) {
      const uint32_t alpha[] = {0, 255, 255, 128, pick(256)};
      return alpha[pick(5)] << 24 | (rng() & 0xFFFFFFu);
    }));
  // Both frames must start with the same random pixels, or the comparisons would fail before
  // anything was drawn.
  for (uint32_t i = 0; i < kW * kH; ++i) span.device.Frame().Pixels()[i] = triangles.device.Frame().Pixels()[i] = rng();

  const int kQuads = 1500;
  for (int n = 0; n < kQuads; ++n) {
    const float x0 = uniform(-80, 700), y0 = uniform(-80, 540);
    // Decided once per quad, so all its corners are rounded to half pixels or none are: 10.3
    // becomes round(20.6) / 2 = 10.5. Such corners put edges right on pixel centres, where the
    // fill rule decides.
    const bool coarse = pick(3) == 0;  // whole and half pixels as well as arbitrary fractions
    auto place = [&](float v) { return coarse ? std::round(v * 2) / 2 : v; };
    // One extent in four is negative, which puts the second corner left of or above the first and
    // so mirrors the quad.
    auto extent = [&] { return uniform(1, 240) * (pick(4) == 0 ? -1.0f : 1.0f); };
    const float x1 = place(x0 + extent()), y1 = place(y0 + extent());
    const float uv[][2] = {{0, 1}, {1, 0}, {0.25f, 0.75f}, {-0.5f, 1.5f}, {uniform(-1, 2), uniform(-1, 2)}};
    const auto& us = uv[pick(5)];
    const auto& vs = uv[pick(5)];
    const uint32_t colors[] = {0xFFFFFFFFu, 0x80FFFFFFu, static_cast<uint32_t>(rng())};
    Quad q = MakeQuad(place(x0), place(y0), x1, y1, colors[pick(3)], us[0], vs[0], us[1], vs[1]);
    std::rotate(q.begin(), q.begin() + pick(4), q.end());  // any starting corner
    if (pick(2)) std::swap(q[1], q[3]);                    // either winding
    const Texture* texture = pick(8) == 0 ? nullptr : textures[pick(textures.size())].get();
    const uint32_t blendOn = pick(6) != 0;
    for (Device* d : {&span.device, &triangles.device}) d->SetRenderState(RenderState::AlphaBlendEnable, blendOn);
    DrawFan(span.device, texture, q);
    DrawAsTriangles(triangles.device, texture, q);
    // Whole frames are compared only after every 25 quads, to save time; a reported difference
    // arose within the last 25.
    if (n % 25 == 24 || n == kQuads - 1) {
      ASSERT_EQ(span.device.Frame().Pixels(), triangles.device.Frame().Pixels()) << "after quad " << n;
    }
  }
  // The frames aren't cleared after the Painters are built, so the counter covers the whole run.
  // It must equal the number of quads, or some comparisons would only have set triangles against
  // triangles.
  EXPECT_EQ(span.device.SpanQuadsSinceClear(), static_cast<uint32_t>(kQuads));
  EXPECT_EQ(triangles.device.SpanQuadsSinceClear(), 0u);
}

TEST(Rasterizer, TriangleListsOfQuadsTakeTheSpanPath) {
  Painter list, triangles;
  uint32_t opaque = 0;
  auto texture = MakeTexture(list.device, 8, 12, [&](uint32_t x, uint32_t y) {
    // Counts the visible texels while the texture is filled, which relies on one call per texel.
    // Of 96 texels 64 are visible, so the five quads must cover 320 pixels.
    opaque += (x + y) % 3 != 0;
    return (x + y) % 3 ? 0xFFFFFFFFu : 0u;
  });
  std::vector<ScreenVertex> vertices;
  for (int i = 0; i < 5; ++i) {
    const Quad q = MakeQuad(10.5f + 9 * i, 20.5f, 18.5f + 9 * i, 32.5f, 0xFFFF8000u);
    // Two triangles per quad, 0-1-2 and 0-2-3, sharing the diagonal from corner 0 to corner 2. The
    // device has to recognise each such group of six vertices as one quad for the count of 5
    // below.
    vertices.insert(vertices.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
    DrawAsTriangles(triangles.device, texture.get(), q);
  }
  list.device.SetTexture(0, texture.get());
  ASSERT_EQ(list.device.DrawPrimitiveUp(PrimitiveType::TriangleList, 10, vertices.data(), sizeof(ScreenVertex)), kOk);
  EXPECT_EQ(list.device.SpanQuadsSinceClear(), 5u);
  EXPECT_EQ(list.device.Frame().Pixels(), triangles.device.Frame().Pixels());
  EXPECT_EQ(Covered(list.device, 0xFF000000u).count, 5u * opaque);
}

TEST(Rasterizer, QuadsPartlyOffScreenAreClippedWithTheirTexels) {
  for (bool span : {true, false}) {
    Painter p;
    auto texture = MakeTexture(p.device, 16, 16, Coded);
    const Quad left = MakeQuad(-10.5f, -3.5f, 5.5f, 12.5f), right = MakeQuad(630.5f, 470.5f, 646.5f, 486.5f);
    for (const Quad& q : {left, right})
      span ? (void)DrawFan(p.device, texture.get(), q) : DrawAsTriangles(p.device, texture.get(), q);
    // Clipping must not shift the picture: the centre 0.5 lies 11 texels right of −10.5 and 4
    // below −3.5. On screen remain 5 by 12 pixels of the left quad and 10 by 10 of the right one.
    EXPECT_EQ(p.At(0, 0), Coded(11, 4));
    EXPECT_EQ(p.At(4, 8), Coded(15, 12));
    EXPECT_EQ(p.At(639, 479), Coded(9, 9));
    EXPECT_EQ(p.At(630, 470), Coded(0, 0));
    EXPECT_EQ(Covered(p.device, 0xFF000000u).count, 5u * 12u + 10u * 10u);
  }
}

TEST(Rasterizer, BrokenOrFarAwayCoordinatesDrawNothingAndDoNotCrash) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // Besides NaN and infinity, the list holds finite corners too far out to draw, quads wholly
  // right of or above the frame, and one of zero width. The quad from −1e30 to 1e30 spans the
  // frame and still must draw nothing.
  const Quad cases[] = {
      MakeQuad(nan, 10, 20, 20),         MakeQuad(10, 10, inf, 20),  MakeQuad(-inf, -inf, inf, inf),
      MakeQuad(-1e30f, 10, 1e30f, 20),   MakeQuad(700, 10, 800, 20), MakeQuad(10, -50, 20, -10),
      MakeQuad(10.5f, 10.5f, 10.5f, 50),
  };
  for (const Quad& q : cases)
    for (bool span : {true, false}) {
      Painter p;
      auto texture = MakeTexture(p.device, 4, 4, Coded);
      span ? (void)DrawFan(p.device, texture.get(), q) : DrawAsTriangles(p.device, texture.get(), q);
      Quad rotated = q;
      // Makes u run down the quad instead of across it while the positions stay the same, so the
      // broken corners are also tried with texture axes that don't match the screen's.
      std::swap(rotated[1].u, rotated[3].u);
      DrawFan(p.device, texture.get(), rotated);
      EXPECT_EQ(Covered(p.device, 0xFF000000u).count, 0u) << q[0].x << " " << q[2].x;
    }
  // Broken texture coordinates only pick a clamped texel.
  Painter p;
  auto texture = MakeTexture(p.device, 4, 4, Coded);
  DrawFan(p.device, texture.get(), MakeQuad(10.5f, 10.5f, 14.5f, 14.5f, 0xFFFFFFFFu, nan, inf, -inf, nan));
  EXPECT_EQ(Covered(p.device, 0xFF000000u).count, 16u);
}

TEST(Rasterizer, VertexColoursAreInterpolated) {
  Painter p;
  // With blending off the frame receives the interpolated colour itself.
  p.device.SetRenderState(RenderState::AlphaBlendEnable, 0);
  Quad q = MakeQuad(0, 0, 256, 4, 0xFF000000u);
  q[1].color = q[2].color = 0xFFFFFFFFu;  // black on the left, white on the right
  DrawFan(p.device, nullptr, q);
  EXPECT_EQ(p.device.SpanQuadsSinceClear(), 0u);
  EXPECT_EQ(p.At(0, 1), 0xFF000000u);
  EXPECT_EQ(p.At(255, 1), 0xFFFFFFFFu);  // centre 255.5 of 256: 254.5, rounded up
  // Neighbouring pixels differ by 255 / 256 before rounding, so the value may repeat but never
  // fall. The last check requires equal red, green and blue and an alpha that stays FF, as it is
  // at every corner.
  for (uint32_t x = 1; x < 256; ++x) {
    const uint32_t v = p.At(x, 2) & 0xFF;
    ASSERT_GE(v, p.At(x - 1, 2) & 0xFF);
    ASSERT_NEAR(static_cast<double>(v), (x + 0.5) * 255.0 / 256.0, 1.0);
    ASSERT_EQ(p.At(x, 2), 0xFF000000u | v * 0x010101u);
  }
}

}  // namespace
