// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A scene over the background the last one had: the device puts the background back only where
// the last scene drew over it, and leaves the clear out where opaque pictures cover the frame.
// Whatever it keeps, each frame must be the one a fresh device draws from the same scene, and
// the changes it notes on the frame must hold every pixel that differs from the frame before.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "device/DeviceTestSupport.h"

namespace {

using namespace platform;
using namespace devtest;

uint32_t Half(uint32_t x, uint32_t y) { return 0x80000000u | (Coded(x, y) & 0xFFFFFF); }
// Opaque but for one texel a step short of it, which no background may count as opaque.
uint32_t AlmostOpaque(uint32_t x, uint32_t y) { return x == 7 && y == 9 ? 0xFE112233u : Coded(x + 3, y); }

struct Picture {
  const Texture* texture;
  Quad quad;
};

// The game's kind of scene: a clear, tiles of a background, then pictures over them.
struct SceneMaker {
  std::mt19937 random{20261218};
  std::unique_ptr<Texture> tile, other, almost, half;
  std::vector<Picture> background, sprites;
  uint32_t clearColor = 0xFF102030u;

  explicit SceneMaker(Device& device) {
    tile = MakeTexture(device, 160, 160, Coded);
    other = MakeTexture(device, 160, 160, [](uint32_t x, uint32_t y) { return Coded(y, x); });
    almost = MakeTexture(device, 64, 64, AlmostOpaque);
    half = MakeTexture(device, 40, 40, Half);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x)
        background.push_back({tile.get(), MakeQuad(x * 160 + 0.5f, y * 160 + 0.5f, x * 160 + 160.5f, y * 160 + 160.5f)});
    for (int i = 0; i < 6; ++i) sprites.push_back({half.get(), MakeQuad(0, 0, 40, 40)});
  }

  float Coordinate(int limit) { return static_cast<float>(static_cast<int>(random() % limit)) - 20.0f + 0.5f; }

  // Moves most pictures over the background, as every play frame does, and now and then changes
  // the background itself: a tile with another texture, a gap that lets the clear show, a tile
  // that is not quite opaque, another clear colour.
  void MoveSprites() {
    for (Picture& sprite : sprites) {
      if (random() % 3 == 0) continue;  // left where it was, as the game's texts and buttons are
      const float x = Coordinate(680), y = Coordinate(520);
      const uint32_t color = random() % 3 == 0 ? 0x80FFFFFFu : 0xFFFFFFFFu;
      sprite.quad = MakeQuad(x, y, x + 40, y + 40, color);
    }
  }
  void Step() {
    MoveSprites();
    switch (random() % 12) {
      case 0:
        background[random() % background.size()].texture = other.get();
        break;
      case 1: {
        // A one-pixel gap inside, or at the frame's edge.
        Quad& q = background[random() % background.size()].quad;
        q = random() % 2 ? MakeQuad(q[0].x + 1, q[0].y, q[2].x, q[2].y) : MakeQuad(q[0].x, q[0].y, q[2].x - 1, q[2].y);
        break;
      }
      case 2:
        background[random() % background.size()] = {almost.get(), MakeQuad(160.5f, 160.5f, 320.5f, 320.5f)};
        break;
      case 3:
        clearColor ^= 0x00FF00FFu;
        break;
      case 4:
        if (background.size() > 9) background.pop_back();  // a tile left out
        break;
      default:
        break;
    }
  }

  void Draw(Device& device) const {
    device.Clear(clearColor);
    device.BeginScene();
    for (const Picture& p : background) DrawFan(device, p.texture, p.quad);
    for (const Picture& p : sprites) DrawFan(device, p.texture, p.quad);
    DrawAsTriangles(device, nullptr, MakeQuad(100.25f, 300.75f, 180.5f, 340.5f, 0x60FF8000u));
    device.EndScene();
  }
};

std::vector<uint32_t> Fresh(const SceneMaker& scene) {
  Device device;
  ApplyGameState(device);
  scene.Draw(device);
  return device.Frame().Pixels();
}

bool Inside(const std::vector<Rect>& rects, int32_t x, int32_t y) {
  for (const Rect& r : rects)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

// Pixels that differ between the frames before and after, outside the rectangles said to hold
// every change.
int64_t ChangesOutside(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after,
                       const std::vector<Rect>& rects) {
  int64_t outside = 0;
  for (int32_t y = 0; y < static_cast<int32_t>(Device::kFrameHeight); ++y)
    for (int32_t x = 0; x < static_cast<int32_t>(Device::kFrameWidth); ++x) {
      const size_t i = static_cast<size_t>(y) * Device::kFrameWidth + static_cast<size_t>(x);
      outside += before[i] != after[i] && !Inside(rects, x, y);
    }
  return outside;
}

int64_t Area(const std::vector<Rect>& rects) {
  int64_t area = 0;
  for (const Rect& r : rects) area += int64_t{r.right - r.left} * (r.bottom - r.top);
  return area;
}

// Scenes in a row, with the frame now and then touched between them from outside the scenes: by
// a write to its pixels, a copy into it, a draw outside a scene, or a change of a texture the
// background uses. Every frame is the fresh one, and every noted change holds the differences.
TEST(Background, EveryFrameIsTheFreshOneAndNotedChangesHoldEveryDifference) {
  Device device;
  ApplyGameState(device);
  SceneMaker scene(device);
  auto patch = device.CreateImageSurface(8, 8, PixelFormat::A8R8G8B8);
  int kept = 0;
  for (int frame = 0; frame < 200; ++frame) {
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    const std::vector<uint32_t> before = std::as_const(device).Frame().Pixels();
    const uint64_t version = std::as_const(device).Frame().Version();
    scene.Step();
    switch (scene.random() % 16) {
      case 0:
        device.Frame().Pixels()[static_cast<size_t>(scene.random() % before.size())] ^= 0x00FFFFFFu;
        break;
      case 1:
        device.CopyRects(*patch, nullptr, device.Frame(), static_cast<int32_t>(scene.random() % 600), 30);
        break;
      case 2:
        DrawFan(device, scene.half.get(), MakeQuad(300, 200, 340, 240));
        break;
      case 3:
        scene.tile->GetSurfaceLevel(0)->Row(scene.random() % 160)[scene.random() % 160] = 0xFF00FF00u;
        break;
      default:
        break;
    }
    scene.Draw(device);
    const Surface& shown = std::as_const(device).Frame();
    ASSERT_EQ(shown.Pixels(), Fresh(scene));
    if (const std::vector<Rect>* changes = shown.ChangedSince(version)) {
      ++kept;
      EXPECT_EQ(ChangesOutside(before, shown.Pixels(), *changes), 0);
    }
  }
  // Most frames only move the pictures: the background stays.
  EXPECT_GT(kept, 80);
}

// A background that covers all but one pixel column or row lets the clear show there, after a
// scene whose background covered everything.
// Two half-transparent pictures that overlap, both unchanged, drawn in the other order in the
// next scene: where they overlap the other one is on top now, so neither may be left as it was.
TEST(Background, UnchangedOverlappingDrawsThatSwapOrderAreDrawnAgain) {
  Device device;
  ApplyGameState(device);
  SceneMaker scene(device);
  scene.sprites = {{scene.half.get(), MakeQuad(100.5f, 100.5f, 140.5f, 140.5f)},
                   {scene.almost.get(), MakeQuad(120.5f, 110.5f, 184.5f, 174.5f, 0x80FFFFFFu)}};
  for (int frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE(frame);
    scene.Draw(device);
    ASSERT_EQ(device.Frame().Pixels(), Fresh(scene));
    std::swap(scene.sprites[0], scene.sprites[1]);
  }
}

TEST(Background, AGapOfOnePixelShowsTheClear) {
  struct Gap {
    size_t tile;
    float left, top, right, bottom;  // added to the tile's edges
  } gaps[] = {{0, 1, 0, 0, 0}, {3, 0, 0, -1, 0}, {11, 0, 0, -1, 0}, {9, 0, 0, 0, -1}, {0, 0, 1, 0, 0}};
  for (const Gap& gap : gaps) {
    SCOPED_TRACE(testing::Message() << "tile " << gap.tile);
    Device device;
    ApplyGameState(device);
    SceneMaker scene(device);
    scene.Draw(device);
    Quad& q = scene.background[gap.tile].quad;
    q = MakeQuad(q[0].x + gap.left, q[0].y + gap.top, q[2].x + gap.right, q[2].y + gap.bottom);
    scene.Draw(device);
    EXPECT_EQ(std::as_const(device).Frame().Pixels(), Fresh(scene));
  }
}

TEST(Background, ChangesAreKnownOnlyAgainstTheFrameTheSceneWasDrawnOver) {
  Device device;
  ApplyGameState(device);
  SceneMaker scene(device);
  scene.Draw(device);
  const uint64_t first = std::as_const(device).Frame().Version();
  EXPECT_EQ(std::as_const(device).Frame().ChangedSince(first), nullptr);  // nothing before it

  scene.MoveSprites();
  scene.Draw(device);
  const uint64_t second = std::as_const(device).Frame().Version();
  const std::vector<Rect>* changes = std::as_const(device).Frame().ChangedSince(first);
  ASSERT_NE(changes, nullptr);
  // The tiles of six pictures, where they were and where they are: far from the whole frame.
  EXPECT_LT(Area(*changes), int64_t{Device::kFrameWidth} * Device::kFrameHeight / 3);
  EXPECT_EQ(std::as_const(device).Frame().ChangedSince(second), nullptr);
  EXPECT_EQ(std::as_const(device).Frame().ChangedSince(0), nullptr);

  device.Frame().Pixels()[0] ^= 1;  // a write from outside: what changed is no longer known
  EXPECT_EQ(std::as_const(device).Frame().ChangedSince(first), nullptr);
  const uint64_t touched = std::as_const(device).Frame().Version();
  scene.MoveSprites();
  scene.Draw(device);
  EXPECT_EQ(std::as_const(device).Frame().ChangedSince(touched), nullptr);
}

TEST(Background, SpanCountsAndDrawCountsAreThoseOfTheWholeScene) {
  Device fresh, kept;
  ApplyGameState(fresh);
  ApplyGameState(kept);
  SceneMaker scene(kept);
  scene.Draw(kept);
  const uint64_t before = std::as_const(kept).Frame().Version();
  scene.MoveSprites();
  scene.Draw(kept);
  ASSERT_NE(std::as_const(kept).Frame().ChangedSince(before), nullptr);  // the background was kept
  scene.Draw(fresh);
  EXPECT_EQ(kept.SpanQuadsSinceClear(), fresh.SpanQuadsSinceClear());
  EXPECT_EQ(kept.DrawCallsSinceClear(), fresh.DrawCallsSinceClear());
}

}  // namespace
