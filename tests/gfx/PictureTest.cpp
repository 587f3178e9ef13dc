// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "gfx/GUIPicture.h"
#include "gfx/GfxTestSupport.h"
#include "platform/report/Report.h"

namespace {

using gfxtest::MakeNode;
using gfxtest::Rgb;

// Loads GUIPicture and GUIBPicture from property nodes, draws them through a platform device and
// compares the frame's pixels with the source images. Each test makes its image folder and node,
// calls Load, then checks fields or calls Draw; the drawing tests set the game's drawing state
// first. This pattern writes a texel's own position into its colour, red 2x and green 4y, so a
// shift or a stretch of one texel shows. In a 120 by 60 image the largest values are 238 and 236,
// which still fit a byte.
uint32_t Pattern(uint32_t x, uint32_t y) { return 0xFF000000u | (x * 2) << 16 | (y * 4) << 8 | 0x40; }

TEST(GUIPicture, DrawsAtTheTexturesRealSizeSoThePictureStays1To1) {
  // The second pass uses a device limited to power-of-two textures, where texture size and
  // requested size differ.
  for (bool pow2 : {false, true}) {
    gfxtest::ImageFolder folder;
    platform::Device device(platform::DeviceCaps{pow2});
    gfxtest::SetGameDrawingState(device);
    auto node = MakeNode("GUIPicture", "part1",
                         {{"ImageFName", folder.Png("pic.png", 120, 60, Pattern)},
                          {"Width", "100"},
                          {"Height", "50"},
                          {"SourceX", "5"},
                          {"SourceY", "3"},
                          {"DestX", "40"},
                          {"DestY", "20"}});
    gfx::GUIPicture picture;
    picture.Load(node.get(), &device);
    ASSERT_NE(picture.texture, nullptr);
    // The requested width of 100 is rounded up to 128 under the power-of-two limit and kept
    // otherwise.
    EXPECT_EQ(picture.texture->GetLevelDesc(0).width, pow2 ? 128u : 100u);
    picture.Draw();
    // The scan reaches past the 100 by 50 picture on all sides, and past the 128 by 64 area a
    // padded texture would cover from (40, 20), so padding that drew anything would fail here.
    for (uint32_t y = 10; y < 100; ++y)
      for (uint32_t x = 30; x < 180; ++x) {
        const bool in = x >= 40 && x < 140 && y >= 20 && y < 70;
        // Screen pixel (40, 20) must show image texel (5, 3), that is red 10 and green 12. The
        // pattern's blue is 0x40 throughout, so no picture pixel can pass for the black
        // background.
        ASSERT_EQ(Rgb(device.Frame().Pixel(x, y)), in ? Rgb(Pattern(x - 40 + 5, y - 20 + 3)) : 0u)
            << x << "," << y << (pow2 ? " pow2" : "");
      }
  }
}

TEST(GUIPicture, ReleaseResetsFields) {
  gfxtest::ImageFolder folder;
  platform::Device device;
  auto node = MakeNode("GUIPicture", "p", {{"ImageFName", folder.Png("pic.png", 8, 8, Pattern)},
                                           {"SourceX", "1"}, {"SourceY", "2"}, {"DestX", "3"}, {"DestY", "4"}});
  gfx::GUIPicture picture;
  picture.Load(node.get(), &device);
  // The second round releases a picture that holds nothing any more, so Release must be
  // repeatable.
  for (int i = 0; i < 2; ++i) {
    picture.Release();
    EXPECT_FALSE(picture.Loaded());
    EXPECT_EQ(picture.texture, nullptr);
    EXPECT_EQ(picture.sourceX + picture.sourceY + picture.destX + picture.destY, 0);
  }
}

// Six solid 40 by 40 parts, part i at (10 i, 10 i), each overlapping the next.
constexpr uint32_t kPartColours[6] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u, 0xFF00FFFFu, 0xFFFF00FFu};

// Parts count from 1, so the default skip of 0 leaves none out. The tree holds only the file
// names; the images stay in the caller's folder.
std::unique_ptr<props::PropertyNode> SixParts(gfxtest::ImageFolder& folder, int skip = 0) {
  auto root = MakeNode("GUIBPicture", "StartScreen", {});
  for (int i = 1; i <= 6; ++i) {
    if (i == skip) continue;
    const std::string n = std::to_string(i);
    gfxtest::AddChild(*root, MakeNode("GUIPicture", "part" + n,
                                      {{"ImageFName", folder.Solid("part" + n + ".png", 40, 40, kPartColours[i - 1])},
                                       {"DestX", std::to_string(10 * i)},
                                       {"DestY", std::to_string(10 * i)}}));
  }
  // A look-alike that must not be taken for a part.
  gfxtest::AddChild(*root, MakeNode("DSprite", "part1", {{"ImageFName", "nothing.png"}}));
  return root;
}

TEST(GUIBPicture, DrawsPartsInOrderSoLaterOnesAreOnTop) {
  gfxtest::ImageFolder folder;
  auto root = SixParts(folder);
  platform::Device device;
  gfxtest::SetGameDrawingState(device);
  gfx::GUIBPicture picture;
  picture.Load(root.get(), &device);
  EXPECT_EQ(picture.name, "StartScreen");
  for (const gfx::GUIPicture& part : picture.parts) EXPECT_TRUE(part.Loaded());
  picture.Draw();
  // One draw call for each loaded part; the look-alike DSprite adds none.
  EXPECT_EQ(device.DrawCallsSinceClear(), 6u);
  // Pixel 10 i + 5 lies under parts up to i, so part i is what shows there.
  for (uint32_t i = 1; i <= 6; ++i)
    EXPECT_EQ(Rgb(device.Frame().Pixel(10 * i + 5, 10 * i + 5)), Rgb(kPartColours[i - 1])) << "part " << i;
  // Part 6 covers 60 to 99 and part 5 ends at 89, so part 6 alone reaches this pixel.
  EXPECT_EQ(Rgb(device.Frame().Pixel(95, 95)), Rgb(kPartColours[5]));
}

TEST(GUIBPicture, MissingPartStaysUnloadedIsSkippedAndNamedOnce) {
  gfxtest::ImageFolder folder;
  auto root = SixParts(folder, 3);
  root->nameAttribute = "MissingPart3";
  platform::Device device;
  gfxtest::SetGameDrawingState(device);
  platform::ReportCapture reports;
  gfx::GUIBPicture picture;
  picture.Load(root.get(), &device);
  // A second picture loaded from the same tree meets the same gap, and the report must still name
  // the part just once.
  gfx::GUIBPicture again;
  again.Load(root.get(), &device);
  const std::string err = reports.Text();
  const size_t first = err.find("\"part3\"");
  ASSERT_NE(first, std::string::npos) << err;
  EXPECT_EQ(err.find("\"part3\"", first + 1), std::string::npos) << "named more than once: " << err;
  EXPECT_NE(err.find("MissingPart3"), std::string::npos) << err;
  // Part names count from 1 and the array from 0, so part3 belongs at index 2. The later parts
  // keep their own places instead of moving up.
  EXPECT_FALSE(picture.parts[2].Loaded());
  picture.Draw();
  EXPECT_EQ(device.DrawCallsSinceClear(), 5u);
  EXPECT_EQ(Rgb(device.Frame().Pixel(35, 35)), Rgb(kPartColours[1]));  // part2 shows where part3 would be
  // Part 4 starts at (40, 40) and still lies over part 2 here, gap or not.
  EXPECT_EQ(Rgb(device.Frame().Pixel(45, 45)), Rgb(kPartColours[3]));
}

TEST(GUIBPicture, NullNodeAndReleaseTwice) {
  platform::Device device;
  gfx::GUIBPicture empty;
  // A null node leaves the picture unloaded, and Release must cope with that state too.
  empty.Load(nullptr, &device);
  EXPECT_FALSE(empty.Loaded());
  empty.Release();

  gfxtest::ImageFolder folder;
  auto root = SixParts(folder);
  gfx::GUIBPicture picture;
  picture.Load(root.get(), &device);
  for (int i = 0; i < 2; ++i) {
    picture.Release();
    EXPECT_FALSE(picture.Loaded());
    EXPECT_EQ(picture.device, nullptr);
    for (const gfx::GUIPicture& part : picture.parts) EXPECT_FALSE(part.Loaded());
  }
}

}  // namespace
