// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>

#include "gfx/DImage.h"
#include "gfx/DSprite.h"
#include "gfx/GfxTestSupport.h"
#include "platform/device/ImageFile.h"
#include "platform/report/Report.h"

namespace {

using gfxtest::MakeNode;

// Every pixel different, alpha varying, and two black pixels of different alpha at the start:
// black must keep its alpha (nothing is keyed out).
uint32_t Pattern(uint32_t x, uint32_t y) {
  if (y == 0 && x == 0) return 0x80000000u;
  if (y == 0 && x == 1) return 0xFF000000u;
  // Past 255 the coordinates spill into the neighbouring channels. Unsigned arithmetic keeps that
  // well defined, and the large picture's test compares against this same function, so it still
  // holds there.
  return (255 - x) << 24 | x << 16 | y << 8 | ((x * 3 + y * 5) & 0xFF);
}

// Neither 100 nor 50 is a power of two, so a loader that rounded the size or stretched the picture
// would fail on the dimensions or on the pixels.
TEST(DImage, LoadsFileAtItsOwnSizeWithPixelsUnscaled) {
  gfxtest::ImageFolder folder;
  const std::string file = folder.Png("pic.png", 100, 50, Pattern);
  platform::Device device;
  auto node = MakeNode("DSprite", "pic", {{"ImageFName", file}});

  gfx::DImage image;
  image.Load(node.get(), &device);

  EXPECT_TRUE(image.Loaded());
  EXPECT_EQ(image.name, "pic");
  EXPECT_EQ(image.path, "data/images/" + file);
  EXPECT_EQ(image.device, &device);
  EXPECT_EQ(image.width, 100);
  EXPECT_EQ(image.height, 50);
  ASSERT_NE(image.surface, nullptr);
  const platform::Surface::Description desc = image.surface->GetDesc();
  EXPECT_EQ(desc.format, platform::PixelFormat::A8R8G8B8);
  // Asserted before the loop, which would otherwise read outside a smaller surface.
  ASSERT_EQ(desc.width, 100u);
  ASSERT_EQ(desc.height, 50u);
  for (uint32_t y = 0; y < 50; ++y)
    for (uint32_t x = 0; x < 100; ++x) ASSERT_EQ(image.surface->Pixel(x, y), Pattern(x, y)) << x << "," << y;
}

// Release must work on an object that was never loaded and on one already released, so owners need
// not track which state it is in.
TEST(DImage, ReleaseClearsEverythingAndIsHarmlessTwiceOrUnloaded) {
  gfx::DImage never;
  never.Release();
  EXPECT_FALSE(never.Loaded());
  EXPECT_EQ(never.surface, nullptr);

  gfxtest::ImageFolder folder;
  platform::Device device;
  auto node = MakeNode("DSprite", "pic", {{"ImageFName", folder.Png("pic.png", 8, 4, Pattern)}});
  gfx::DImage image;
  image.Load(node.get(), &device);
  for (int i = 0; i < 2; ++i) {
    image.Release();
    EXPECT_FALSE(image.Loaded());
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
    EXPECT_EQ(image.surface, nullptr);
    EXPECT_EQ(image.device, nullptr);
    EXPECT_EQ(image.path, "");
  }
}

// `rect` has exclusive right and bottom edges, so {10, 10, 42, 42} is 32 by 32. The expected sides
// are those of the texture, which can be larger than the rectangle when `pow2` is set.
struct TextureCase {
  const char* label;
  bool pow2;
  platform::Rect rect;
  uint32_t expectWidth, expectHeight;
  friend void PrintTo(const TextureCase& c, std::ostream* os) { *os << c.label; }
};

class CreateTextureFromRect : public testing::TestWithParam<TextureCase> {};

// Checks every texel, including the ones added by rounding. For OddPow2 the rectangle is 20 - 3 =
// 17 by 40 - 7 = 33, which rounds up to 32 by 64: texel (0, 0) is image pixel (3, 7), while texel
// (17, 0) is already filler and must be 0.
TEST_P(CreateTextureFromRect, PlacesRectAtTopLeftAndLeavesTheRestTransparentBlack) {
  const TextureCase& c = GetParam();
  gfxtest::ImageFolder folder;
  platform::Device device(platform::DeviceCaps{c.pow2});
  auto node = MakeNode("DSprite", "pic", {{"ImageFName", folder.Png("pic.png", 100, 50, Pattern)}});
  gfx::DImage image;
  image.Load(node.get(), &device);

  auto texture = image.CreateTextureFromRect(*image.surface, c.rect);
  ASSERT_NE(texture, nullptr);
  const platform::Surface::Description real = texture->GetLevelDesc(0);
  EXPECT_EQ(real.format, platform::PixelFormat::A8R8G8B8);
  ASSERT_EQ(real.width, c.expectWidth);
  ASSERT_EQ(real.height, c.expectHeight);
  const uint32_t w = static_cast<uint32_t>(c.rect.right - c.rect.left);
  const uint32_t h = static_cast<uint32_t>(c.rect.bottom - c.rect.top);
  const platform::Surface& level = texture->Level0();
  for (uint32_t y = 0; y < real.height; ++y) {
    for (uint32_t x = 0; x < real.width; ++x) {
      const uint32_t expected = (x < w && y < h) ? Pattern(x + c.rect.left, y + c.rect.top) : 0u;
      ASSERT_EQ(level.Pixel(x, y), expected) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CreateTextureFromRect,
    testing::Values(TextureCase{"Inner32", false, {10, 10, 42, 42}, 32, 32},
                    TextureCase{"Inner32Pow2", true, {10, 10, 42, 42}, 32, 32},
                    TextureCase{"Whole", false, {0, 0, 100, 50}, 100, 50},
                    TextureCase{"WholePow2", true, {0, 0, 100, 50}, 128, 64},
                    TextureCase{"OddPow2", true, {3, 7, 20, 40}, 32, 64}),
    [](const testing::TestParamInfo<TextureCase>& info) { return std::string(info.param.label); });

// What the loader is given when the image cannot be had.
struct BadImageCase {
  // With a file name given and neither `writeGarbage` nor `tooWide` set, no file is put in the
  // folder at all, which is the Missing case.
  const char* label;
  bool writeGarbage;  // a file that exists but does not decode
  bool withFileName;  // false: the element has no "ImageFName"
  bool tooWide = false;  // a real picture wider than the device's largest surface
  friend void PrintTo(const BadImageCase& c, std::ostream* os) { *os << c.label; }
};

class UnloadableImage : public testing::TestWithParam<BadImageCase> {};

// A bad image still counts as loaded: it has a surface of 0 by 0 and no texture, and Draw skips
// it. The sprite is loaded twice from the same element to show that the report is not repeated for
// each load.
TEST_P(UnloadableImage, GivesALoadedEmptyImageThatDrawsNothingAndIsNamedOnce) {
  const BadImageCase& c = GetParam();
  gfxtest::ImageFolder folder;
  const std::string file = std::string("bad-") + c.label + ".png";
  if (c.writeGarbage) folder.Put(file, "not an image at all");
  // One pixel over the limit, and just one row high to keep the picture small.
  if (c.tooWide) folder.Png(file, platform::Device::kMaxSurfaceSide + 1, 1, [](uint32_t, uint32_t) { return 0xFF00FF00u; });
  auto node = c.withFileName ? MakeNode("DSprite", "bad", {{"ImageFName", file}, {"Width", "16"}})
                             : MakeNode("DSprite", "bad", {{"Width", "16"}});
  // Without "ImageFName" the path is the bare folder prefix, and the report names that.
  const std::string path = c.withFileName ? "data/images/" + file : "data/images/";
  platform::Device device;
  gfxtest::SetGameDrawingState(device);

  // Created before the first load so that it catches every message the loads write.
  platform::ReportCapture reports;
  for (int i = 0; i < 2; ++i) {
    gfx::DSprite sprite;
    sprite.Load(node.get(), &device);
    EXPECT_TRUE(sprite.Loaded());
    ASSERT_NE(sprite.surface, nullptr);
    EXPECT_EQ(sprite.surface->Width(), 0u);
    EXPECT_EQ(sprite.surface->Height(), 0u);
    EXPECT_EQ(sprite.texture, nullptr);
    sprite.Draw();
  }
  const std::string err = reports.Text();
  EXPECT_EQ(device.DrawCallsSinceClear(), 0u);
  const std::string quoted = "\"" + path + "\"";
  ASSERT_NE(err.find(quoted), std::string::npos) << err;
  // Searches again from one character past the first hit, so any second mention of the path is
  // found.
  EXPECT_EQ(err.find(quoted, err.find(quoted) + 1), std::string::npos) << "named more than once: " << err;
}

INSTANTIATE_TEST_SUITE_P(Cases, UnloadableImage,
                         testing::Values(BadImageCase{"Missing", false, true}, BadImageCase{"Garbage", true, true},
                                         BadImageCase{"NoFileName", false, false},
                                         BadImageCase{"TooWide", false, true, true}),
                         [](const testing::TestParamInfo<BadImageCase>& info) { return std::string(info.param.label); });

// Each picture takes 600 * 600 * 4 = 1,440,000 bytes of the 3,145,728 allowed. Two leave 265,728,
// too little for a third picture and also for the 512 by 512 texture, which needs 1,048,576.
TEST(DImage, DecodedPicturesTakeTheDevicesMemoryForPicturesWithTextures) {
  gfxtest::ImageFolder folder;
  const std::string file = folder.Png("pic.png", 600, 600, Pattern);
  auto node = MakeNode("DSprite", "pic", {{"ImageFName", file}});
  platform::DeviceCaps caps;
  caps.textureMemoryBytes = 3u << 20;  // two such pictures (1.44 MB each), not three
  platform::Device device(caps);
  platform::ReportCapture reports;
  // Declared after the device, so they are destroyed before it if an assertion ends the test
  // early.
  gfx::DImage first, second;
  first.Load(node.get(), &device);
  second.Load(node.get(), &device);
  ASSERT_EQ(second.surface->Width(), 600u);
  EXPECT_EQ(device.TextureBytesInUse(), 2u * 600 * 600 * 4);
  EXPECT_EQ(device.CreateTexture(512, 512, platform::PixelFormat::A8R8G8B8), nullptr) << "textures share what is left";

  // Taken after the two good loads, so an unchanged count means that the size check came before
  // any decoding.
  const uint64_t decodes = platform::ImageDecodeCount();
  for (int i = 0; i < 3; ++i) {
    gfx::DImage refused;
    refused.Load(node.get(), &device);
    EXPECT_TRUE(refused.Loaded());
    EXPECT_EQ(refused.surface->Width(), 0u);
  }
  EXPECT_EQ(platform::ImageDecodeCount(), decodes) << "a refusal costs no decode";
  // The whole text is compared, which also proves that three refusals of the same file give one
  // message.
  EXPECT_EQ(reports.Text(), "cannot load image \"data/images/" + file + "\": its 600 by 600 pixels do not fit in "
                            "what is left of the memory for pictures\n");

  // A copy of a picture is not the device's to count; the pictures that go give their share back.
  { const platform::Surface copy = *first.surface; }
  // The copy above is already gone here. If its destruction had given memory back as well, the
  // device's count would be out of step with the two pictures still held.
  first.Release();
  second.Release();
  EXPECT_EQ(device.TextureBytesInUse(), 0u);
}

// Each DImage is destroyed at the end of its pass, so the decoded pixels have to be kept somewhere
// outside it for the second and third load to avoid a decode.
TEST(DImage, APictureTooLargeForTheOldCacheIsDecodedOnceHoweverOftenItIsLoaded) {
  gfxtest::ImageFolder folder;
  // 2100 by 2100 is 17.6 MB decoded, as a big background or a gift sheet drawn at a high scale.
  const std::string file = folder.Png("big.png", 2100, 2100, Pattern);
  auto node = MakeNode("DSprite", "big", {{"ImageFName", file}});
  platform::Device device;
  // The counter also includes decodes made before this point, so the test works with the
  // difference.
  const uint64_t decodes = platform::ImageDecodeCount();
  for (int spawn = 0; spawn < 3; ++spawn) {
    gfx::DImage image;
    image.Load(node.get(), &device);
    ASSERT_EQ(image.surface->Width(), 2100u);
    EXPECT_EQ(image.surface->Pixel(2099, 2099), Pattern(2099, 2099));
  }
  EXPECT_EQ(platform::ImageDecodeCount() - decodes, 1u);
}

// Unlike an image that cannot be read, a null element leaves the sprite not loaded at all: its
// surface is null, not an empty one, and Draw must cope with that too.
TEST(DImage, NullNodeLeavesObjectUnloadedAndDrawingNothing) {
  platform::Device device;
  gfxtest::SetGameDrawingState(device);
  gfx::DSprite sprite;
  sprite.Load(nullptr, &device);
  EXPECT_FALSE(sprite.Loaded());
  EXPECT_EQ(sprite.surface, nullptr);
  EXPECT_EQ(sprite.texture, nullptr);
  sprite.Draw();
  EXPECT_EQ(device.DrawCallsSinceClear(), 0u);
}

}  // namespace
