// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The browser build's decoders held to the desktop's on the shipped data: the same pixels, the
// same sounds, glyphs of the same sizes; and the same refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/codecs/Codecs.h"
#include "platform/backend/stb/StbCodecs.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(VELMORA_SOURCE_DIR) / "data";
constexpr const char* kFonts = "/usr/share/fonts/truetype/dejavu";
const PictureLimits kLimits{4096, uint64_t{4096} * 4096};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(StbCodecsTest, EveryShippedPictureDecodesToTheDesktopsPixels) {
  StbCodecs stb(kFonts);
  Codecs& system = CurrentCodecs();  // the desktop's, as each test program installs them
  int pictures = 0;
  for (const auto& entry : fs::directory_iterator(kData / "images")) {
    if (entry.path().extension() != ".png") continue;  // the icon's drawing is there too
    SCOPED_TRACE(entry.path().string());
    const std::string file = ReadFile(entry.path());
    const Result<Picture> ours = stb.DecodePicture(Bytes(file), kLimits);
    const Result<Picture> desktop = system.DecodePicture(Bytes(file), kLimits);
    ASSERT_TRUE(ours && desktop);
    EXPECT_EQ(ours->width, desktop->width);
    EXPECT_EQ(ours->height, desktop->height);
    EXPECT_TRUE(ours->pixels == desktop->pixels);
    ++pictures;
  }
  EXPECT_GT(pictures, 20);
}

// A PNG of one transparent pixel whose header then says another size (the checksum is not read
// before the size is).
std::string PngClaiming(uint32_t width, uint32_t height) {
  Picture one{1, 1, {0x80FF0000u}};
  Result<std::string> encoded = StbCodecs(kFonts).EncodePng(one);
  EXPECT_TRUE(encoded) << encoded.Why().reason;
  std::string png = encoded.ValueOr("");
  const uint8_t sides[8] = {static_cast<uint8_t>(width >> 24), static_cast<uint8_t>(width >> 16),
                            static_cast<uint8_t>(width >> 8), static_cast<uint8_t>(width),
                            static_cast<uint8_t>(height >> 24), static_cast<uint8_t>(height >> 16),
                            static_cast<uint8_t>(height >> 8), static_cast<uint8_t>(height)};
  std::memcpy(png.data() + 16, sides, 8);
  return png;
}

TEST(StbCodecsTest, RefusesWhatTheDesktopRefuses) {
  const std::string rabbit = ReadFile(kData / "images" / "rabbit.png");
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"nothing", ""},
      {"a GIF", "GIF89a\x01\x00\x01\x00\x00\x00\x00;"},
      {"text", "not a picture at all"},
      {"a cut-off PNG", rabbit.substr(0, rabbit.size() / 2)},
      {"a side beyond the limit", PngClaiming(5000, 1)},
      {"an area beyond the limit", PngClaiming(4096, 4097)},
      {"no pixels", PngClaiming(0, 10)},
  };
  StbCodecs stb(kFonts);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Result<Picture> picture = stb.DecodePicture(Bytes(c.bytes), kLimits);
    EXPECT_FALSE(picture);
    EXPECT_FALSE(picture.Why().reason.empty());
  }
}

TEST(StbCodecsTest, PngWrittenReadsBackWithItsAlpha) {
  StbCodecs stb(kFonts);
  Picture picture{3, 2, {0xFF000000u, 0x80FF8040u, 0x00000000u, 0xFFFFFFFFu, 0x01020304u, 0xC0123456u}};
  const Result<std::string> png = stb.EncodePng(picture);
  ASSERT_TRUE(png) << png.Why().reason;
  const Result<Picture> back = CurrentCodecs().DecodePicture(Bytes(*png), kLimits);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pixels, picture.pixels);
  const Result<std::string> none = stb.EncodePng(Picture{});
  EXPECT_FALSE(none);
  EXPECT_FALSE(none.Why().reason.empty());
}

TEST(StbCodecsTest, EveryShippedEffectDecodesToTheDesktopsSound) {
  StbCodecs stb(kFonts);
  Codecs& system = CurrentCodecs();  // the desktop's, as each test program installs them
  for (const auto& entry : fs::directory_iterator(kData / "sounds")) {
    SCOPED_TRACE(entry.path().string());
    const std::string file = ReadFile(entry.path());
    const Result<SoundClip> ours = stb.DecodeSound(file, 60);
    const Result<SoundClip> desktop = system.DecodeSound(file, 60);
    ASSERT_TRUE(ours && desktop) << ours.Why().reason << desktop.Why().reason;
    EXPECT_EQ(ours->rate, desktop->rate);
    ASSERT_EQ(ours->FrameCount(), desktop->FrameCount());
    float largest = 0.0f;
    for (size_t i = 0; i < ours->frames.size(); ++i)
      largest = std::max(largest, std::fabs(ours->frames[i] - desktop->frames[i]));
    EXPECT_LT(largest, 1e-3f) << "two decoders of one stream";
  }
}

TEST(StbCodecsTest, RefusesSoundsThatAreNoneOrTooLong) {
  StbCodecs stb(kFonts);
  const std::string get = ReadFile(kData / "sounds" / "get.ogg");  // 0.43 s
  const Result<SoundClip> none = stb.DecodeSound("not a sound", 60);
  EXPECT_FALSE(none);
  EXPECT_FALSE(none.Why().reason.empty());
  const Result<SoundClip> tooLong = stb.DecodeSound(get, 0);
  EXPECT_FALSE(tooLong);
  EXPECT_NE(tooLong.Why().reason.find("too long"), std::string::npos) << tooLong.Why().reason;
  EXPECT_FALSE(stb.LoadTune(ReadFile(kData / "music" / "game.mod"))) << "the module itself is for the desktop";
}

// The shipped effect at 44.1 kHz stands in for a rendered loop.
TEST(StbCodecsTest, TheLoopRunsOnIntoItsStartAndEndsWhenNotLooping) {
  StbCodecs stb(kFonts);
  const std::string jump = ReadFile(kData / "sounds" / "jump.ogg");
  const Result<SoundClip> clip = stb.DecodeSound(jump, 60);
  ASSERT_TRUE(clip && clip->rate == 44100) << clip.Why().reason;
  const size_t n = clip->FrameCount();

  Result<std::unique_ptr<Tune>> loaded = stb.LoadTune(jump);
  ASSERT_TRUE(loaded) << loaded.Why().reason;
  std::unique_ptr<Tune>& tune = *loaded;
  tune->SetLooping(true);
  std::vector<float> out(2 * (n + 100));
  ASSERT_EQ(tune->Render(44100, n + 100, out.data()), n + 100);
  for (size_t i = 0; i < 2 * n; i += 97) ASSERT_FLOAT_EQ(out[i], clip->frames[i]) << i;
  for (size_t i = 0; i < 200; ++i) ASSERT_FLOAT_EQ(out[2 * n + i], clip->frames[i]) << "after the wrap, " << i;

  tune->Seek(0, 0);
  tune->SetLooping(false);
  EXPECT_EQ(tune->Render(44100, n + 100, out.data()), n);
  EXPECT_FLOAT_EQ(out[0], clip->frames[0]);
  // At another output rate it plays as long, in time.
  tune->Seek(0, 0);
  std::vector<float> slower(2 * (2 * n + 10));
  const size_t frames = tune->Render(88200, 2 * n + 10, slower.data());
  EXPECT_NEAR(static_cast<double>(frames), 2.0 * n, 2.0);
}

// The desktop's renderer (SDL_ttf on FreeType, Debian 12) on DejaVu Sans Bold, as it measured
// these: the line's height and the advances of the characters 32 to 126 added up. (The test
// does not open the desktop's face itself: fontconfig's first reading of its configuration
// leaves a block the leak checker sees.)
TEST(StbCodecsTest, GlyphsTakeTheDesktopsRoomInTheSameFace) {
  const struct {
    uint32_t points;
    int32_t lineHeight, lineOfAll;
  } desktop[] = {{10, 16, 814}, {40, 63, 3315}};
  StbCodecs stb(kFonts);
  for (const auto& d : desktop) {
    SCOPED_TRACE(d.points);
    Result<std::unique_ptr<GlyphFace>> ours = stb.OpenFace("Verdana", d.points, true, false);
    ASSERT_TRUE(ours) << ours.Why().reason;
    EXPECT_NEAR((*ours)->LineHeight(), d.lineHeight, 1);
    int32_t lineOfAll = 0;
    for (char32_t c = 32; c <= 126; ++c) {
      const GlyphImage glyph = (*ours)->Draw(c);
      EXPECT_EQ(glyph.height, static_cast<uint32_t>((*ours)->LineHeight()));
      lineOfAll += glyph.advance;
    }
    EXPECT_NEAR(lineOfAll, d.lineOfAll, 0.03 * d.lineOfAll);
    const GlyphImage a = (*ours)->Draw(U'A');
    ASSERT_TRUE(a.drawn);
    EXPECT_GT(*std::max_element(a.coverage.begin(), a.coverage.end()), 200);
  }
}

TEST(StbCodecsTest, AFaceThatIsNotThereIsNamed) {
  const Result<std::unique_ptr<GlyphFace>> face = StbCodecs("/nonexistent/fonts").OpenFace("Verdana", 10, false, false);
  EXPECT_FALSE(face);
  EXPECT_NE(face.Why().reason.find("/nonexistent/fonts/DejaVuSans.ttf"), std::string::npos) << face.Why().reason;
}

}  // namespace
}  // namespace platform
