// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "device/DeviceTestSupport.h"

namespace {

using namespace platform;
using namespace devtest;

// Exercises the device's textures, surfaces, rectangle copies and stored state, with each test
// building its own devices so that nothing carries over between them. Pixel checks rest on two
// helpers: one fills a surface with values that tell their own position, so a copied pixel shows
// where it came from, and the other scans what lies outside a top-left block for zero. The copy
// tests compare every destination pixel with the source pixel it should hold, while the state
// tests follow return codes, draw counts and single pixels.
bool AllZero(const Surface& s, uint32_t fromX, uint32_t fromY) {
  for (uint32_t y = 0; y < s.Height(); ++y)
    for (uint32_t x = 0; x < s.Width(); ++x)
      if ((x >= fromX || y >= fromY) && s.Pixel(x, y) != 0) return false;
  return true;
}

TEST(DeviceTextures, SizesFollowTheCapability) {
  struct Case {
    bool pow2;
    // Here w and h are the size asked for, realW and realH the size the level must have. With pow2
    // each side is rounded up on its own: 65 by 3 becomes 128 by 4, while 64 by 1 stays. A side of
    // zero counts as 1 on either kind of device.
    uint32_t w, h, realW, realH;
  } cases[] = {
      {false, 100, 50, 100, 50}, {true, 100, 50, 128, 64}, {true, 64, 1, 64, 1},
      {true, 65, 3, 128, 4},     {false, 0, 0, 1, 1},      {true, 0, 5, 1, 8},
  };
  for (const Case& c : cases) {
    Device device(DeviceCaps{c.pow2});
    auto texture = device.CreateTexture(c.w, c.h, PixelFormat::A8R8G8B8);
    ASSERT_NE(texture, nullptr);
    const auto desc = texture->GetLevelDesc(0);
    EXPECT_EQ(desc.width, c.realW) << c.w << "x" << c.h << " pow2 " << c.pow2;
    EXPECT_EQ(desc.height, c.realH);
    EXPECT_EQ(desc.format, PixelFormat::A8R8G8B8);
    EXPECT_TRUE(AllZero(*texture->GetSurfaceLevel(0), 0, 0));  // transparent black
    EXPECT_EQ(texture->GetSurfaceLevel(1), nullptr);
  }
  Device device;
  // One past the largest side is refused with null, not cut down to the limit.
  EXPECT_EQ(device.CreateTexture(Device::kMaxSurfaceSide + 1, 4, PixelFormat::A8R8G8B8), nullptr);
  EXPECT_EQ(device.CreateTexture(4, 4, PixelFormat::Unknown), nullptr);
  EXPECT_EQ(device.CreateImageSurface(4, Device::kMaxSurfaceSide + 1, PixelFormat::A8R8G8B8), nullptr);
  auto surface = device.CreateImageSurface(0, 0, PixelFormat::A8R8G8B8);
  ASSERT_NE(surface, nullptr);  // an empty picture is a valid surface
  EXPECT_EQ(surface->GetDesc().width, 0u);
}

TEST(DeviceTextures, LiveTexturesStayWithinTheTextureMemory) {
  DeviceCaps caps;
  caps.pow2Textures = true;
  caps.textureMemoryBytes = 1 << 20;
  Device device(caps);
  // 200 by 200 is 256 by 256 on this device: a quarter of its memory, counted at the real size.
  std::vector<std::unique_ptr<Texture>> live;
  // Each texture takes 256 * 256 * 4 = 262144 bytes, so four of them fill the 1048576 exactly.
  for (int i = 0; i < 4; ++i) live.push_back(device.CreateTexture(200, 200, PixelFormat::A8R8G8B8));
  for (const auto& texture : live) ASSERT_NE(texture, nullptr);
  EXPECT_EQ(device.TextureBytesInUse(), uint64_t{1} << 20);
  EXPECT_EQ(device.CreateTexture(1, 1, PixelFormat::A8R8G8B8), nullptr) << "full";
  live.pop_back();
  // One texture's room, 262144 bytes, is free now; 257 rows round up to 512, which would need
  // 524288.
  EXPECT_EQ(device.CreateTexture(256, 257, PixelFormat::A8R8G8B8), nullptr) << "larger than what is free";
  // The returned texture is dropped at the end of this statement, so its memory is given back at
  // once and only the three in the vector still count.
  EXPECT_NE(device.CreateTexture(256, 256, PixelFormat::A8R8G8B8), nullptr) << "a texture that went makes room";
  // A texture that outlives its device leaves nothing behind it.
  auto survivor = Device(caps).CreateTexture(8, 8, PixelFormat::A8R8G8B8);
  // The temporary device is already gone here, so the reset below runs the texture's destructor
  // without a living device.
  EXPECT_NE(survivor, nullptr);
  survivor.reset();
  live.clear();
  EXPECT_EQ(device.TextureBytesInUse(), 0u);
  EXPECT_EQ(Device().Caps().textureMemoryBytes, uint64_t{256} << 20);
}

TEST(DeviceSurfaces, LockedRowsAreThePixels) {
  Device device;
  auto surface = device.CreateImageSurface(3, 2, PixelFormat::A8R8G8B8);
  const Surface::LockedRect locked = surface->LockRect();
  EXPECT_EQ(locked.pitch, 12);
  // The pitch is in bytes, so it is added before the cast: 12 bytes on is the start of row 1, and
  // index 2 is then its last pixel.
  reinterpret_cast<uint32_t*>(locked.bits + locked.pitch)[2] = 0x11223344u;
  surface->UnlockRect();
  EXPECT_EQ(surface->Pixel(2, 1), 0x11223344u);
}

// Puts x in the low byte and y in the next, so pixel (3, 2) is 0xFF000203. Values are unique while
// both sides are at most 256, and the opaque alpha keeps them from equalling the zero of an
// untouched pixel.
Surface Numbered(uint32_t w, uint32_t h) {
  Surface s(w, h);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) s.Row(y)[x] = 0xFF000000u | y << 8 | x;
  return s;
}

// How a texture is cut from a picture: rectangle 10,10,42,42 lands at 0,0 of a 32 by 32 level.
TEST(DeviceCopyRects, CutsARectangleIntoATexture) {
  for (bool pow2 : {false, true}) {
    Device device(DeviceCaps{pow2});
    const Surface picture = Numbered(100, 50);
    auto texture = device.CreateTexture(32, 32, PixelFormat::A8R8G8B8);
    const Rect rect{10, 10, 42, 42};
    ASSERT_EQ(device.CopyRects(picture, &rect, *texture->GetSurfaceLevel(0)), kOk);
    const Surface& level = texture->Level0();
    for (uint32_t y = 0; y < 32; ++y)
      for (uint32_t x = 0; x < 32; ++x) ASSERT_EQ(level.Pixel(x, y), picture.Pixel(10 + x, 10 + y));
    // 100 by 50 on a power-of-two device: 128 by 64 with the right and bottom edges transparent.
    auto wide = device.CreateTexture(100, 50, PixelFormat::A8R8G8B8);
    ASSERT_EQ(device.CopyRects(picture, nullptr, *wide->GetSurfaceLevel(0)), kOk);
    EXPECT_EQ(wide->Level0().Pixel(99, 49), picture.Pixel(99, 49));
    // Without pow2 the level is exactly 100 by 50, so no pixel lies outside the block and this
    // holds trivially; the padding is tested only in the pow2 pass.
    EXPECT_TRUE(AllZero(wide->Level0(), 100, 50));
  }
}

TEST(DeviceCopyRects, ClipsToBothSurfaces) {
  struct Case {
    const char* name;
    Rect rect;
    // When set, a null rectangle is passed and rect is ignored.
    bool whole;
    int32_t dx, dy;
    // Expected: dest (x, y) holds source (x + ox, y + oy) inside [x0, x1) × [y0, y1), else 0.
    int32_t ox, oy, x0, y0, x1, y1;
  } cases[] = {
      {"whole source", {}, true, 0, 0, 0, 0, 0, 0, 6, 4},
      {"whole source moved", {}, true, 2, 1, -2, -1, 2, 1, 8, 5},
      {"past the right and bottom", {}, true, 5, 6, -5, -6, 5, 6, 8, 8},
      {"negative destination", {}, true, -3, -2, 3, 2, 0, 0, 3, 2},
      {"rectangle", {1, 1, 4, 3}, false, 0, 0, 1, 1, 0, 0, 3, 2},
      {"rectangle beyond the source", {-2, -1, 9, 2}, false, 0, 0, -2, -1, 2, 1, 8, 3},
      {"empty rectangle", {2, 2, 2, 3}, false, 0, 0, 0, 0, 0, 0, 0, 0},
      {"entirely outside", {}, true, 20, 0, 0, 0, 0, 0, 0, 0},
  };
  Device device;
  const Surface source = Numbered(6, 4);
  for (const Case& c : cases) {
    Surface dest(8, 8);
    ASSERT_EQ(device.CopyRects(source, c.whole ? nullptr : &c.rect, dest, c.dx, c.dy), kOk) << c.name;
    for (int32_t y = 0; y < 8; ++y)
      for (int32_t x = 0; x < 8; ++x) {
        const bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
        // The source is read only inside the expected area, as x + ox may be negative or past its
        // edge elsewhere.
        const uint32_t expected =
            inside ? source.Pixel(static_cast<uint32_t>(x + c.ox), static_cast<uint32_t>(y + c.oy)) : 0;
        ASSERT_EQ(dest.Pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y)), expected)
            << c.name << " at " << x << "," << y;
      }
  }
  Surface dest(8, 8);
  // Right is less than left here, which is an error, unlike the empty rectangle above that
  // succeeds and copies nothing.
  const Rect inverted{4, 0, 2, 2};
  EXPECT_EQ(device.CopyRects(source, &inverted, dest), kFail);
  const Surface other(2, 2, PixelFormat::Unknown);
  EXPECT_EQ(device.CopyRects(other, nullptr, dest), kFail);
}

TEST(DeviceCopyRects, OverlappingCopyWithinOneSurface) {
  Device device;
  Surface s = Numbered(6, 6);
  const Surface before = s;
  const Rect rect{0, 0, 4, 4};
  // Source and destination share a 3 by 3 block. A plain copy from the top left would overwrite
  // (1, 1) before reading it, so the result is held against the untouched copy in before.
  ASSERT_EQ(device.CopyRects(s, &rect, s, 1, 1), kOk);
  for (uint32_t y = 0; y < 4; ++y)
    for (uint32_t x = 0; x < 4; ++x) ASSERT_EQ(s.Pixel(x + 1, y + 1), before.Pixel(x, y));
  const Rect back{1, 1, 5, 5};
  // Moving back up and left needs the opposite care: a copy that always ran from the bottom right
  // would fail here.
  ASSERT_EQ(device.CopyRects(s, &back, s, 0, 0), kOk);
  for (uint32_t y = 0; y < 4; ++y)
    for (uint32_t x = 0; x < 4; ++x) ASSERT_EQ(s.Pixel(x, y), before.Pixel(x, y));
}

TEST(DeviceState, StoresTheFixedStateAndRefusesOtherVertexFormats) {
  Device device;
  EXPECT_EQ(device.GetRenderState(RenderState::AlphaBlendEnable), 0u);
  EXPECT_EQ(device.GetTextureStageState(0, TextureStageState::ColorOp), texop::Modulate);
  const Quad q = MakeQuad(0.5f, 0.5f, 4.5f, 4.5f);
  // No vertex format yet: nothing is drawn.
  EXPECT_EQ(DrawFan(device, nullptr, q), kFail);
  ApplyGameState(device);
  EXPECT_EQ(device.GetRenderState(RenderState::CullMode), cull::None);
  EXPECT_EQ(device.GetRenderState(RenderState::DestBlend), blend::InvSrcAlpha);
  EXPECT_EQ(device.GetTextureStageState(0, TextureStageState::AlphaArg2), texarg::Diffuse);
  EXPECT_EQ(device.GetVertexFormat(), 0x144u);
  device.SetTextureStageState(1, TextureStageState::ColorOp, texop::Disable);  // only stage 0 exists
  EXPECT_EQ(device.GetTextureStageState(0, TextureStageState::ColorOp), texop::Modulate);

  device.Clear(0);
  EXPECT_EQ(DrawFan(device, nullptr, q), kOk);
  // The stride must be that of ScreenVertex, which is 28 bytes; 32 is refused.
  EXPECT_EQ(device.DrawPrimitiveUp(PrimitiveType::TriangleFan, 2, q.data(), 32), kFail);
  EXPECT_EQ(device.DrawPrimitiveUp(PrimitiveType::TriangleFan, 2, nullptr, sizeof(ScreenVertex)), kFail);
  // Null vertices are accepted when there are no primitives to read them for.
  EXPECT_EQ(device.DrawPrimitiveUp(PrimitiveType::TriangleFan, 0, nullptr, sizeof(ScreenVertex)), kOk);
  // Only the quad counts: neither the two refused draws nor the empty one adds to the number.
  EXPECT_EQ(device.DrawCallsSinceClear(), 1u);
  EXPECT_EQ(device.Frame().Pixel(3, 3), 0xFFFFFFFFu);
  device.Clear(0x12345678u);
  EXPECT_EQ(device.DrawCallsSinceClear(), 0u);
  EXPECT_EQ(device.Frame().Pixel(639, 479), 0x12345678u);
}

TEST(DeviceState, ScenesDoNotNest) {
  Device device;
  EXPECT_EQ(device.EndScene(), kFail);
  EXPECT_EQ(device.BeginScene(), kOk);
  EXPECT_TRUE(device.InScene());
  // The refused call leaves the open scene as it was, so a single EndScene closes it.
  EXPECT_EQ(device.BeginScene(), kFail);
  EXPECT_EQ(device.EndScene(), kOk);
  EXPECT_FALSE(device.InScene());
}

}  // namespace
