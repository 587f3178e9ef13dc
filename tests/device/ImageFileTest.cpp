// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "platform/device/ImageFile.h"
#include "support/MemoryData.h"
#include "support/Png.h"
#include "support/TestSupport.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

// Every kind of pixel the game's pictures hold, black with and without alpha included.
uint32_t Sample(uint32_t x, uint32_t y) {
  // The kind of pixel repeats every five columns and shifts by two per row, while x and y tint the
  // colour so that neighbours differ. At (2, 0), k is 2 and the result 0x4D143456. The mask drops
  // a carry out of red, as at (3, 0), where white plus 0x030000 would otherwise spill into the
  // alpha.
  const uint32_t alphas[] = {0xFF, 0x00, 0x4D, 0xFF, 0x80};
  const uint32_t colors[] = {0x000000, 0x000000, 0x123456, 0xFFFFFF, 0xA0B0C0};
  const uint32_t k = (x + 2 * y) % 5;
  if (alphas[k] == 0) return 0;  // fully transparent pixels carry no colour in every format
  return alphas[k] << 24 | ((colors[k] + x * 0x010000 + y * 0x000100) & 0xFFFFFF);
}

// Sets the time stamp back by age. Giving two versions of a file different ages makes the rewrite
// visible even if both were written within one clock tick.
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
  test::WriteImage(path, 100, 50, Sample);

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

  // Filled with a value that is not 0 beforehand, so the zeros below prove that the load itself
  // cleared the area beyond the picture.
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
    // The surface and the info both start with recognisable values: a failed load must keep the
    // first and set the second to 0 by 0.
    Surface dest = Filled(4, 4, 0x01020304u);
    ImageInfo info{7, 7};
    EXPECT_EQ(LoadSurfaceFromFile(dest, path.string(), &info), kFail) << path;
    EXPECT_EQ(info.width, 0u);
    EXPECT_EQ(info.height, 0u);
    EXPECT_EQ(dest.Pixels(), Filled(4, 4, 0x01020304u).Pixels());
  }
}

// The bitwise CRC-32 that PNG chunks carry. The subtraction gives a mask of all ones when the
// lowest bit is set and 0 otherwise. Without the cast to uint8_t, a negative char would extend its
// sign into the upper 24 bits.
uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    crc ^= static_cast<uint8_t>(c);
    for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Writes the lowest bytes of v, highest first: 60000 is 0xEA60, so two bytes give EA 60 and four
// give 00 00 EA 60.
std::string BigEndian(uint32_t v, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>(v >> (8 * i)));
  return out;
}

std::string LittleEndian(uint32_t v, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
  return out;
}

// The length counts the body alone, whereas the checksum covers the kind as well.
std::string PngChunk(const std::string& kind, const std::string& body) {
  return BigEndian(static_cast<uint32_t>(body.size()), 4) + kind + body + BigEndian(Crc32(kind + body), 4);
}

// Small files whose headers promise 60000 by 60000 pixels; every checksum is right, so only
// the size tells them from a picture.
std::string PngBomb() {
  // A stored (uncompressed) zlib block holding one filter byte, checksum included.
  const std::string idat("\x78\x01\x01\x01\x00\xfe\xff\x00\x00\x01\x00\x01", 12);
  // Strings with zero bytes inside are built with an explicit length, since a plain literal would
  // end at the first zero.
  return std::string("\x89PNG\r\n\x1a\n", 8) +
         PngChunk("IHDR", BigEndian(60000, 4) + BigEndian(60000, 4) + std::string("\x08\x06\0\0\0", 5)) +
         PngChunk("IDAT", idat) + PngChunk("IEND", "");
}

// The two headers take 14 + 40 = 54 bytes and the padding brings the file to the 70 it declares.
// The pixel offset is 70 too, so the pixels would start where the file ends.
std::string BmpBomb() {
  std::string header = "BM" + LittleEndian(70, 4) + LittleEndian(0, 4) + LittleEndian(70, 4);
  header += LittleEndian(40, 4) + LittleEndian(60000, 4) + LittleEndian(60000, 4) + LittleEndian(1, 2) +
            LittleEndian(32, 2) + std::string(24, '\0');
  return header + std::string(70 - header.size(), '\0');
}

// The frame header's length of 17 counts itself (2), the precision (1), height and width (4) and
// the component table (10). The end marker follows directly, with no scan between.
std::string JpegBomb() {
  return std::string("\xff\xd8\xff\xe0\0\x10JFIF\0\1\1\0\0\1\0\1\0\0", 20) + "\xff\xc0" + BigEndian(17, 2) +
         "\x08" + BigEndian(60000, 2) + BigEndian(60000, 2) + std::string("\x03\x01\x11\0\x02\x11\0\x03\x11\0", 10) +
         "\xff\xd9";
}

// A 32-bit BMP of 2 by 3 pixels whose height is negative: its rows are stored top row first.
std::string TopDownBmp() {
  const uint32_t rows[3][2] = {{0xFF112233u, 0x80445566u}, {0xFF778899u, 0x40AABBCCu}, {0xFFDDEEFFu, 0x20010203u}};
  std::string pixels;
  for (const auto& row : rows)
    for (const uint32_t argb : row) pixels += LittleEndian(argb, 4);  // B, G, R, A in the file
  // BITMAPV4HEADER (108 bytes) with BI_BITFIELDS, so the alpha mask is stated.
  std::string info = LittleEndian(108, 4) + LittleEndian(2, 4) + LittleEndian(static_cast<uint32_t>(-3), 4) +
                     LittleEndian(1, 2) + LittleEndian(32, 2) + LittleEndian(3, 4) +
                     LittleEndian(static_cast<uint32_t>(pixels.size()), 4) + LittleEndian(2835, 4) +
                     LittleEndian(2835, 4) + LittleEndian(0, 4) + LittleEndian(0, 4) + LittleEndian(0x00FF0000u, 4) +
                     LittleEndian(0x0000FF00u, 4) + LittleEndian(0x000000FFu, 4) + LittleEndian(0xFF000000u, 4);
  info += std::string(108 - info.size(), '\0');
  const uint32_t offset = 14 + static_cast<uint32_t>(info.size());
  return "BM" + LittleEndian(offset + static_cast<uint32_t>(pixels.size()), 4) + LittleEndian(0, 4) +
         LittleEndian(offset, 4) + info + pixels;
}

TEST(ImageFile, ATopDownBmpLoadsWithItsFirstRowOnTop) {
  test::TempDir dir;
  test::WriteFile(dir / "top-down.bmp", TopDownBmp());
  Surface dest(2, 3);
  ImageInfo info;
  ASSERT_EQ(LoadSurfaceFromFile(dest, (dir / "top-down.bmp").string(), &info), kOk);
  EXPECT_EQ(info.width, 2u);
  EXPECT_EQ(info.height, 3u);
  EXPECT_EQ(dest.Pixel(0, 0), 0xFF112233u);
  EXPECT_EQ(dest.Pixel(1, 1), 0x40AABBCCu);
  EXPECT_EQ(dest.Pixel(1, 2), 0x20010203u);
}

// A real 48 by 48 JPEG whose Huffman tables (DHT, marker C4, inside the frame markers' range)
// come before its frame header: the size is the frame header's, whatever comes first.
TEST(ImageFile, AJpegWithItsTablesBeforeTheFrameHeaderIsSizedByTheFrameHeader) {
  const std::string jpeg = test::ReadFile(test::SourceDir() / "tests/fixtures/images/tables_before_frame_48x48.jpg");
  const size_t frame = jpeg.find("\xff\xc0");
  ASSERT_NE(frame, std::string::npos);
  ASSERT_LT(jpeg.find("\xff\xc4"), frame);
  test::TempDir dir;
  test::WriteFile(dir / "tables-first.jpg", jpeg);
  Surface dest(48, 48);
  ImageInfo info;
  ASSERT_EQ(LoadSurfaceFromFile(dest, (dir / "tables-first.jpg").string(), &info), kOk);
  EXPECT_EQ(info.width, 48u);
  EXPECT_EQ(info.height, 48u);
  // The same file claiming 60000 by 60000 in its frame header is refused by that header.
  std::string bomb = jpeg;
  bomb.replace(frame + 5, 4, BigEndian(60000, 2) + BigEndian(60000, 2));
  test::WriteFile(dir / "bomb.jpg", bomb);
  EXPECT_EQ(LoadSurfaceFromFile(dest, (dir / "bomb.jpg").string(), &info), kFail);
}

TEST(ImageFile, PicturesBeyondTheDeviceOrThePixelBudgetAreRefusedByTheirHeaders) {
  test::TempDir dir;
  test::WriteFile(dir / "bomb.png", PngBomb());
  test::WriteFile(dir / "bomb.bmp", BmpBomb());
  test::WriteFile(dir / "bomb.jpg", JpegBomb());
  test::WriteImage(dir / "wide.png", Device::kMaxSurfaceSide + 1, 1, Sample);
  // One column more than the 4096 by 4096 picture accepted below: 16,781,312 pixels against
  // 16,777,216.
  test::WriteImage(dir / "budget.png", 4097, 4096, [](uint32_t, uint32_t) { return 0u; });
  for (const char* name : {"bomb.png", "bomb.bmp", "bomb.jpg", "wide.png", "budget.png"}) {
    // The destination is a single pixel, so a refusal must come from the size of the picture and
    // not of the surface.
    Surface dest(1, 1);
    ImageInfo info;
    EXPECT_EQ(LoadSurfaceFromFile(dest, (dir / name).string(), &info), kFail) << name;
  }
  // Just within both bounds.
  test::WriteImage(dir / "widest.png", Device::kMaxSurfaceSide, 1, Sample);
  test::WriteImage(dir / "largest.png", 4096, 4096, [](uint32_t, uint32_t) { return 0u; });
  for (const char* name : {"widest.png", "largest.png"}) {
    Surface dest(1, 1);
    ImageInfo info;
    EXPECT_EQ(LoadSurfaceFromFile(dest, (dir / name).string(), &info), kOk) << name;
  }
}

TEST(ImageFile, AFileThatFailsIsNotReadAgainUntilItChanges) {
  test::TempDir dir;
  const fs::path path = dir / "bomb.png";
  test::WriteFile(path, PngBomb());
  SetAge(path, std::chrono::minutes(60));
  Surface dest(1, 1);
  const uint64_t before = ImageDecodeCount();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(LoadSurfaceFromFile(dest, path.string(), nullptr), kFail);
  // The refused first load counts as one decode; the two after it must be answered without
  // another.
  EXPECT_EQ(ImageDecodeCount() - before, 1u);
  test::WriteImage(path, 2, 2, Sample);
  SetAge(path, std::chrono::minutes(30));
  EXPECT_EQ(LoadSurfaceFromFile(dest, path.string(), nullptr), kOk);
}

TEST(ImageFile, RepeatedLoadsDecodeOnceUntilTheFileChanges) {
  test::TempDir dir;
  const fs::path path = dir / "gift.png";
  test::WriteImage(path, 3, 2, [](uint32_t, uint32_t) { return 0xFF0000FFu; });
  SetAge(path, std::chrono::minutes(60));
  // One column wider than the first picture and as wide as the second, so one surface serves both:
  // (2, 1) is the last pixel of the first, (3, 1) of the second.
  Surface dest(4, 2);
  ImageInfo info;

  const uint64_t before = ImageDecodeCount();
  for (int i = 0; i < 3; ++i) ASSERT_EQ(LoadSurfaceFromFile(dest, path.string(), &info), kOk);
  EXPECT_EQ(ImageDecodeCount() - before, 1u);
  EXPECT_EQ(dest.Pixel(2, 1), 0xFF0000FFu);

  test::WriteImage(path, 4, 2, [](uint32_t, uint32_t) { return 0x80FF0000u; });
  SetAge(path, std::chrono::minutes(30));
  ASSERT_EQ(LoadSurfaceFromFile(dest, path.string(), &info), kOk);
  ASSERT_EQ(LoadSurfaceFromFile(dest, path.string(), &info), kOk);
  // Two loads of the new version add one decode to the earlier one.
  EXPECT_EQ(ImageDecodeCount() - before, 2u);
  EXPECT_EQ(info.width, 4u);
  EXPECT_EQ(dest.Pixel(3, 1), 0x80FF0000u);

  // Once the file is gone, the remembered picture must not stand in for it.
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
    // The rounds run from 0xFF000000 to 0xFFC09060 without a carry into the alpha, so a picture
    // left over from an earlier round cannot match.
    const uint32_t color = 0xFF000000u | (round * 0x403020u);
    test::WriteImage(
        path, 2, 2, [&](uint32_t, uint32_t) { return color; }, test::ImageFormat::Bmp);
    fs::last_write_time(path, tick);
    ASSERT_EQ(LoadSurfaceFromFile(dest, path.string(), nullptr), kOk);
    EXPECT_EQ(dest.Pixel(1, 1), color) << round;
  }
}

// Pictures held in memory go through the same decoders and the same cache: decoded once, and
// again after every change, even one that keeps the size.
TEST(ImageFile, APictureHeldInMemoryIsDecodedOnceUntilItChanges) {
  test::MemoryData data;
  files::MemoryFolder& folder = data.folder;
  folder.Put("data/images/gift.png", test::SolidPngBytes(3, 2, 0xFF0000FFu));
  Surface dest(3, 2);
  ImageInfo info;
  const uint64_t before = ImageDecodeCount();
  for (int i = 0; i < 3; ++i) ASSERT_EQ(LoadSurfaceFromFile(dest, "data/images/gift.png", &info), kOk);
  EXPECT_EQ(ImageDecodeCount() - before, 1u);
  EXPECT_EQ(info.width, 3u);
  EXPECT_EQ(dest.Pixel(2, 1), 0xFF0000FFu);

  folder.Put("data/images/gift.png", test::SolidPngBytes(3, 2, 0x80FF0000u));
  ASSERT_EQ(LoadSurfaceFromFile(dest, "data/images/gift.png", &info), kOk);
  EXPECT_EQ(ImageDecodeCount() - before, 2u);
  EXPECT_EQ(dest.Pixel(2, 1), 0x80FF0000u);

  folder.Remove("data/images/gift.png");
  EXPECT_EQ(LoadSurfaceFromFile(dest, "data/images/gift.png", &info), kFail);
}

}  // namespace
