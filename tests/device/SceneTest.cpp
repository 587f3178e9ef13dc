// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A scene like the last one over an unchanged frame is not drawn again; anything else is, and
// work outside scenes shows as it always did.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "device/DeviceTestSupport.h"

namespace {

using namespace platform;
using namespace devtest;

uint32_t Half(uint32_t x, uint32_t y) { return 0x80000000u | (Coded(x, y) & 0xFFFFFF); }

// Two textures and the frame the game would draw from them: a clear outside the scene, an
// opaque quad that leaves the clear colour around it, a half-transparent quad over it both as
// a fan and as a triangle list, and a fading quad without a texture.
struct Game {
  explicit Game(Device& d) : device(d) {
    ApplyGameState(device);
    opaque = MakeTexture(device, 32, 32, Coded);
    half = MakeTexture(device, 16, 16, Half);
  }
  void DrawFrame() {
    device.Clear(clearColor);
    device.BeginScene();
    DrawFan(device, opaque.get(), quads[0]);
    DrawFan(device, half.get(), quads[1]);
    DrawAsTriangles(device, half.get(), quads[2]);
    DrawFan(device, nullptr, quads[3]);
    device.EndScene();
  }

  Device& device;
  std::unique_ptr<Texture> opaque, half;
  uint32_t clearColor = 0xFF203040u;
  std::vector<Quad> quads{MakeQuad(10.5f, 10.5f, 300.5f, 200.5f), MakeQuad(50, 40, 130, 120),
                          MakeQuad(200.25f, 150.5f, 260.75f, 230.5f),
                          MakeQuad(0, 400, 640, 480, 0x40FF8000u)};
};

// The same frame on a device that has drawn nothing before.
std::vector<uint32_t> Fresh(const std::function<void(Game&)>& change) {
  Device device;
  Game game(device);
  change(game);
  game.DrawFrame();
  return device.Frame().Pixels();
}

TEST(Scene, AnIdenticalFrameLeavesTheFrameAlone) {
  Device device;
  Game game(device);
  game.DrawFrame();
  const uint64_t version = std::as_const(device).Frame().Version();
  const uint32_t spans = device.SpanQuadsSinceClear();
  EXPECT_EQ(spans, 3u);
  for (int frame = 0; frame < 3; ++frame) {
    game.DrawFrame();
    EXPECT_EQ(std::as_const(device).Frame().Version(), version) << frame;
    EXPECT_EQ(device.DrawCallsSinceClear(), 5u);
    EXPECT_EQ(device.SpanQuadsSinceClear(), spans);
  }
  EXPECT_EQ(device.Frame().Pixels(), Fresh([](Game&) {}));
}

TEST(Scene, AnyDifferenceDrawsTheFrameAgain) {
  struct Case {
    const char* what;
    std::function<void(Game&)> change;
    bool visible;  // the new frame differs from the first one
  } cases[] = {
      {"one vertex", [](Game& g) { g.quads[2][1].x += 1; }, true},
      {"one vertex colour", [](Game& g) { g.quads[3][2].color = 0x40FFFFFFu; }, true},
      {"a texel through a row", [](Game& g) { g.opaque->GetSurfaceLevel(0)->Row(5)[5] = 0xFFFFFFFFu; }, true},
      {"a texel through a lock",
       [](Game& g) {
         reinterpret_cast<uint32_t*>(g.half->GetSurfaceLevel(0)->LockRect().bits)[20] = 0xFF00FF00u;
         g.half->GetSurfaceLevel(0)->UnlockRect();
       },
       true},
      {"a texture copied into",
       [](Game& g) {
         Surface white(4, 4);
         std::fill(white.Pixels().begin(), white.Pixels().end(), 0xFFFFFFFFu);
         g.device.CopyRects(white, nullptr, *g.opaque->GetSurfaceLevel(0));
       },
       true},
      {"another texture", [](Game& g) { std::swap(g.opaque, g.half); }, true},
      {"a render state", [](Game& g) { g.device.SetRenderState(RenderState::AlphaBlendEnable, 0); }, true},
      {"a stage state",
       [](Game& g) { g.device.SetTextureStageState(0, TextureStageState::ColorOp, texop::SelectArg2); }, true},
      {"the clear colour", [](Game& g) { g.clearColor = 0xFF000000u; }, true},
      {"a write into the frame", [](Game& g) { g.device.Frame().Row(0)[0] = 0xFFABCDEFu; }, false},
      {"a copy into the frame",
       [](Game& g) { g.device.CopyRects(*g.opaque->GetSurfaceLevel(0), nullptr, g.device.Frame(), 400, 300); },
       false},
  };
  for (const Case& c : cases) {
    Device device;
    Game game(device);
    game.DrawFrame();
    const std::vector<uint32_t> first = std::as_const(device).Frame().Pixels();
    const uint64_t version = std::as_const(device).Frame().Version();
    c.change(game);
    game.DrawFrame();
    EXPECT_NE(std::as_const(device).Frame().Version(), version) << c.what;
    const std::vector<uint32_t> expected = Fresh(c.change);
    EXPECT_TRUE(std::as_const(device).Frame().Pixels() == expected) << c.what;
    EXPECT_EQ(expected != first, c.visible) << c.what;
  }
}

// Without a clear, a scene draws over what the frame holds: twice is not once.
TEST(Scene, AFrameWithoutAClearIsDrawnEachTime) {
  Device scenes, twice, once;
  for (Device* d : {&scenes, &twice, &once}) ApplyGameState(*d);
  const Quad q = MakeQuad(0, 0, 64, 64, 0x80FFFFFFu);
  for (int frame = 0; frame < 2; ++frame) {
    scenes.BeginScene();
    DrawFan(scenes, nullptr, q);
    scenes.EndScene();
    DrawFan(twice, nullptr, q);
  }
  DrawFan(once, nullptr, q);
  EXPECT_EQ(scenes.Frame().Pixels(), twice.Frame().Pixels());
  EXPECT_NE(twice.Frame().Pixel(10, 10), once.Frame().Pixel(10, 10));
}

// Work outside a scene, and a frame looked at inside one, show what was asked for so far.
TEST(Scene, TheFrameShowsTheWorkSoFarWheneverItIsTaken) {
  Device device;
  ApplyGameState(device);
  const Quad left = MakeQuad(0, 0, 10, 10), right = MakeQuad(20, 0, 30, 10);
  device.Clear(0xFF112233u);
  EXPECT_EQ(device.Frame().Pixel(5, 5), 0xFF112233u);
  device.Clear(0xFF445566u);
  EXPECT_EQ(std::as_const(device).Frame().Pixel(600, 400), 0xFF445566u);

  device.Clear(0xFF000000u);
  EXPECT_EQ(DrawFan(device, nullptr, left), kOk);  // outside a scene: drawn over the clear at once
  EXPECT_EQ(device.Frame().Pixel(5, 5), 0xFFFFFFFFu);
  EXPECT_EQ(device.Frame().Pixel(15, 5), 0xFF000000u);

  Surface& frame = device.Frame();  // taken before the clear
  device.Clear(0xFF000000u);
  Surface copy(40, 10);
  device.CopyRects(frame, nullptr, copy);
  EXPECT_EQ(copy.Pixel(5, 5), 0xFF000000u);

  for (int frame = 0; frame < 2; ++frame) {
    device.Clear(0xFF000000u);
    device.BeginScene();
    DrawFan(device, nullptr, left);
    Surface& inside = device.Frame();
    EXPECT_EQ(inside.Pixel(5, 5), 0xFFFFFFFFu) << frame;
    DrawFan(device, nullptr, right);  // the rest of the scene is drawn at once
    EXPECT_EQ(inside.Pixel(25, 5), 0xFFFFFFFFu) << frame;
    device.Clear(0xFF00FF00u);
    inside.Row(5)[15] = 0xFF0000FFu;
    DrawFan(device, nullptr, right);
    device.EndScene();
    EXPECT_EQ(inside.Pixel(5, 5), 0xFF00FF00u) << frame;
    EXPECT_EQ(inside.Pixel(15, 5), 0xFF0000FFu) << frame;
    EXPECT_EQ(inside.Pixel(25, 5), 0xFFFFFFFFu) << frame;
    EXPECT_EQ(device.DrawCallsSinceClear(), 1u);
  }
}

TEST(Scene, SurfaceVersionsFollowThePixels) {
  Surface a(4, 4), b(4, 4);
  const Surface& view = a;
  EXPECT_NE(a.Version(), b.Version());
  const uint64_t first = a.Version();
  EXPECT_EQ(view.Pixel(1, 1), 0u);
  (void)view.Pixels();
  EXPECT_EQ(a.Version(), first) << "reading is no change";
  const Surface copy = a;
  EXPECT_EQ(copy.Version(), first);
  a.Row(1)[1] = 7;
  EXPECT_NE(a.Version(), first);
  EXPECT_EQ(copy.Version(), first);
  b = a;
  EXPECT_EQ(b.Version(), a.Version());
  b.Pixels()[0] = 1;
  a.Pixels()[0] = 2;
  EXPECT_NE(b.Version(), a.Version()) << "copies that part ways differ";
}

}  // namespace
