#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "platform/device/ImageFile.h"
#include "support/TestSupport.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

// Every kind of pixel the game's pictures hold, black with and without alpha included.
uint32_t Sample(uint32_t x, uint32_t y) {
  const uint32_t alphas[] = {0xFF, 0x00, 0x4D, 0xFF, 0x80};
  const uint32_t colors[] = {0x000000, 0x000000, 0x123456, 0xFFFFFF, 0xA0B0C0};
  const uint32_t k = (x + 2 * y) % 5;
  if (alphas[k] == 0) return 0;  // fully transparent pixels carry no colour in every format
  return alphas[k] << 24 | ((colors[k] + x * 0x010000 + y * 0x000100) & 0xFFFFFF);
}

enum class Format { Png, Bmp };

void WriteImage(const fs::path& path, uint32_t w, uint32_t h, const std::function<uint32_t(uint32_t, uint32_t)>& pixel,
                Format format = Format::Png) {
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(w), static_cast<int>(h), 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(s, nullptr);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x)
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch)[x] =
          pixel(x, y);
  const int result = format == Format::Png ? IMG_SavePNG(s, path.c_str()) : SDL_SaveBMP(s, path.c_str());
  SDL_FreeSurface(s);
  ASSERT_EQ(result, 0) << SDL_GetError();
}

void SetAge(const fs::path& path, std::chrono::minutes age) {
  fs::last_write_time(path, fs::file_time_type::clock::now() - age);
}

Surface Filled(uint32_t w, uint32_t h, uint32_t value) {
  Surface s(w, h);
  std::fill(s.Pixels().begin(), s.Pixels().end(), value);
  return s;
}

TEST(ImageFile, DecodesUnscaledWithItsOwnAlphaAndSize) {
  test::TempDir dir;
  const fs::path path = dir / "picture.png";
  WriteImage(path, 100, 50, Sample);

  // The game first learns the size through a 1 by 1 surface, then decodes at full size.
  Surface probe(1, 1);
  ImageInfo info;
  ASSERT_EQ(LoadSurfaceFromFile(probe, path.string(), &info), kOk);
  EXPECT_EQ(info.width, 100u);
  EXPECT_EQ(info.height, 50u);
  EXPECT_EQ(probe.Pixel(0, 0), Sample(0, 0));

  Surface exact(100, 50);
  ASSERT_EQ(LoadSurfaceFromFile(exact, path.string(), &info), kOk);
  for (uint32_t y = 0; y < 50; ++y)
    for (uint32_t x = 0; x < 100; ++x) ASSERT_EQ(exact.Pixel(x, y), Sample(x, y)) << x << "," << y;

  Surface larger = Filled(120, 60, 0xDEADBEEFu);
  ASSERT_EQ(LoadSurfaceFromFile(larger, path.string(), nullptr), kOk);
  EXPECT_EQ(larger.Pixel(99, 49), Sample(99, 49));
  EXPECT_EQ(larger.Pixel(100, 10), 0u);  // beyond the picture: transparent black
  EXPECT_EQ(larger.Pixel(10, 50), 0u);
}

TEST(ImageFile, MissingOrUndecodableFileLeavesTheSurfaceAlone) {
  test::TempDir dir;
  test::WriteFile(dir / "broken.png", "not an image at all");
  // A palette PNG cut off inside its tRNS chunk: the system decoder alone spins on it for ever.
  static const unsigned char kCutOff[] = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
      0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x08, 0x03, 0x00, 0x00, 0x00, 0x2c, 0x3e, 0xe4,
      0x86, 0x00, 0x00, 0x00, 0x09, 0x50, 0x4c, 0x54, 0x45, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0x20,
      0x80, 0x20, 0x4b, 0x66, 0x7d, 0x12, 0x00, 0x00, 0x00, 0x02, 0x74, 0x52, 0x4e, 0x53};
  test::WriteFile(dir / "cut.png", std::string(reinterpret_cast<const char*>(kCutOff), sizeof kCutOff));
  // A damaged GIMP picture that its reader decodes to 0 by 55,806,277 pixels.
  test::WriteFile(dir / "zero.xcf", std::string("gimp xcf BMN\0\0\0\0\0\0\0\x36\0\x01\0\x5d\0\0\x78\x28", 28));
  for (const fs::path& path : {dir / "missing.png", dir / "broken.png", dir / "cut.png", dir / "zero.xcf", dir.Path()}) {
    Surface dest = Filled(4, 4, 0x01020304u);
    ImageInfo info{7, 7};
    EXPECT_EQ(LoadSurfaceFromFile(dest, path.string(), &info), kFail) << path;
    EXPECT_EQ(info.width, 0u);
    EXPECT_EQ(info.height, 0u);
    EXPECT_EQ(dest.Pixels(), Filled(4, 4, 0x01020304u).Pixels());
  }
}

TEST(ImageFile, RepeatedLoadsDecodeOnceUntilTheFileChanges) {
  test::TempDir dir;
  const fs::path path = dir / "gift.png";
  WriteImage(path, 3, 2, [](uint32_t, uint32_t) { return 0xFF0000FFu; });
  SetAge(path, std::chrono::minutes(60));
  Surface dest(4, 2);
  ImageInfo info;

  const uint64_t before = ImageDecodeCount();
  for (int i = 0; i < 3; ++i) ASSERT_EQ(LoadSurfaceFromFile(dest, path.string(), &info), kOk);
  EXPECT_EQ(ImageDecodeCount() - before, 1u);
  EXPECT_EQ(dest.Pixel(2, 1), 0xFF0000FFu);

  WriteImage(path, 4, 2, [](uint32_t, uint32_t) { return 0x80FF0000u; });
  SetAge(path, std::chrono::minutes(30));
  ASSERT_EQ(LoadSurfaceFromFile(dest, path.string(), &info), kOk);
  ASSERT_EQ(LoadSurfaceFromFile(dest, path.string(), &info), kOk);
  EXPECT_EQ(ImageDecodeCount() - before, 2u);
  EXPECT_EQ(info.width, 4u);
  EXPECT_EQ(dest.Pixel(3, 1), 0x80FF0000u);

  fs::remove(path);
  EXPECT_EQ(LoadSurfaceFromFile(dest, path.string(), &info), kFail);
}

// A file rewritten within one tick of the file system's clock keeps its time stamp, and
// same-sized BMPs keep their size too; the cache must still see the new pixels.
TEST(ImageFile, FileRewrittenWithinTheSameClockTickIsReloaded) {
  test::TempDir dir;
  const fs::path path = dir / "smile.bmp";
  const fs::file_time_type tick = fs::file_time_type::clock::now();
  Surface dest(2, 2);
  for (uint32_t round = 0; round < 4; ++round) {
    const uint32_t color = 0xFF000000u | (round * 0x403020u);
    WriteImage(
        path, 2, 2, [&](uint32_t, uint32_t) { return color; }, Format::Bmp);
    fs::last_write_time(path, tick);
    ASSERT_EQ(LoadSurfaceFromFile(dest, path.string(), nullptr), kOk);
    EXPECT_EQ(dest.Pixel(1, 1), color) << round;
  }
}

}  // namespace
