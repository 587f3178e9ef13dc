// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The software present path: a frame scaled into a window's own pixel memory. The reference for
// every target pixel is the frame pixel the pointer maps back to there, in the target's format.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "platform/backend/sdl/FrameScaler.h"
#include "platform/backend/sdl/Letterbox.h"

namespace {

using platform::sdl::FitFrame;
using platform::sdl::FrameRect;
using platform::sdl::FrameScaler;
using platform::sdl::FrameView;
using platform::sdl::MapPixel;
using platform::sdl::MapToFrame;
using platform::sdl::PixelLayout;
using platform::sdl::PixelTarget;
using platform::sdl::WholeFactor;

constexpr uint32_t kSentinel = 0xA5A5A5A5u;

const PixelLayout kXrgb{4, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0};
const PixelLayout kArgb{4, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u};
const PixelLayout kXbgr{4, 0x000000FFu, 0x0000FF00u, 0x00FF0000u, 0};
const PixelLayout kRgbx{4, 0xFF000000u, 0x00FF0000u, 0x0000FF00u, 0};
const PixelLayout kRgb565{2, 0xF800u, 0x07E0u, 0x001Fu, 0};
const PixelLayout kRgb24{3, 0xFF0000u, 0x00FF00u, 0x0000FFu, 0};

// A window's memory, with a pitch wider than its rows (as SDL surfaces may have) and a margin
// of sentinel bytes after the last row, so that a write outside shows.
struct Window {
  PixelLayout layout;
  int32_t width, height, pitch;
  std::vector<uint8_t> bytes;

  Window(const PixelLayout& l, int32_t w, int32_t h)
      : layout(l), width(w), height(h), pitch(w * static_cast<int32_t>(l.bytesPerPixel) + 12),
        bytes(static_cast<size_t>(pitch) * h + 64) {
    Fill();
  }
  void Fill() {
    for (size_t i = 0; i < bytes.size(); i += 4) std::memcpy(&bytes[i], &kSentinel, std::min<size_t>(4, bytes.size() - i));
  }
  PixelTarget Target() { return {bytes.data(), pitch, width, height, layout}; }
  uint32_t At(int32_t x, int32_t y) const {
    uint32_t v = 0;
    std::memcpy(&v, &bytes[static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * layout.bytesPerPixel],
                layout.bytesPerPixel);
    return v;
  }
  uint32_t Untouched() const { return layout.bytesPerPixel == 4 ? kSentinel : kSentinel & ((1u << (8 * layout.bytesPerPixel)) - 1); }
  bool PaddingUntouched() const {
    for (int32_t y = 0; y < height; ++y)
      for (int32_t i = width * static_cast<int32_t>(layout.bytesPerPixel); i < pitch; ++i)
        if (bytes[static_cast<size_t>(y) * pitch + i] != 0xA5) return false;
    for (size_t i = static_cast<size_t>(pitch) * height; i < bytes.size(); ++i)
      if (bytes[i] != 0xA5) return false;
    return true;
  }
};

std::vector<uint32_t> NoiseFrame(int32_t w, int32_t h, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
  for (uint32_t& p : pixels) p = random();
  return pixels;
}

// Each target pixel inside `placed` shows the frame pixel under it; every other byte is as it was.
void ExpectScaled(const Window& window, const std::vector<uint32_t>& frame, int32_t fw, int32_t fh,
                  const FrameRect& placed) {
  int32_t wrong = 0;
  for (int32_t y = 0; y < window.height; ++y) {
    for (int32_t x = 0; x < window.width; ++x) {
      int32_t sx = 0, sy = 0;
      const bool inside = x >= placed.x && y >= placed.y && x < placed.x + placed.w && y < placed.y + placed.h;
      uint32_t expected = window.Untouched();
      if (inside) {
        EXPECT_TRUE(MapToFrame(placed, window.width, window.height, window.width, window.height, fw, fh, x, y, sx, sy));
        expected = MapPixel(frame[static_cast<size_t>(sy) * fw + sx], window.layout);
      }
      if (window.At(x, y) != expected && ++wrong <= 5)
        ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << window.At(x, y) << " not " << expected;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(window.PaddingUntouched());
}

TEST(FrameScalerTest, PixelsMapToEachLayout) {
  struct Case {
    const PixelLayout* layout;
    uint32_t argb, expected;
  } cases[] = {
      {&kXrgb, 0x80123456u, 0x00123456u},  // the frame's own alpha never reaches the window
      {&kArgb, 0x00123456u, 0xFF123456u},  // what is on screen is opaque
      {&kXbgr, 0xFF123456u, 0x00563412u},
      {&kRgbx, 0xFF123456u, 0x12345600u},
      {&kRgb565, 0xFFFFFFFFu, 0xFFFFu},
      {&kRgb565, 0xFF0804F8u, 0x0800u | (0x04u >> 2 << 5) | (0xF8u >> 3)},
      {&kRgb24, 0x7FABCDEFu, 0xABCDEFu},
  };
  for (const Case& c : cases) EXPECT_EQ(MapPixel(c.argb, *c.layout), c.expected) << std::hex << c.argb;
}

TEST(FrameScalerTest, WholeFactorOnlyWhenBothSidesAreThatFactor) {
  EXPECT_EQ(WholeFactor({0, 0, 640, 480}, 640, 480), 1);
  EXPECT_EQ(WholeFactor({320, 60, 1280, 960}, 640, 480), 2);
  EXPECT_EQ(WholeFactor({0, 0, 2560, 1920}, 640, 480), 4);
  EXPECT_EQ(WholeFactor({0, 0, 1280, 480}, 640, 480), 0);
  EXPECT_EQ(WholeFactor({0, 0, 320, 240}, 640, 480), 0);
  EXPECT_EQ(WholeFactor({0, 0, 960, 720}, 640, 480), 0);  // 1.5
  EXPECT_EQ(WholeFactor({0, 0, 0, 0}, 640, 480), 0);
}

// Whole factors 1 to 6 (each widening path: plain, pairs, threes, whole registers) into every
// layout, on frames whose width is not a multiple of the register width, placed off-centre; the
// wide frame's rows are long enough for the streaming copy, which starts unaligned there.
TEST(FrameScalerTest, WholeFactorsMatchTheNearestPixelInEveryLayout) {
  struct Size {
    int32_t w, h;
  } sizes[] = {{37, 11}, {341, 3}};
  for (const Size& size : sizes) {
    const std::vector<uint32_t> frame = NoiseFrame(size.w, size.h, 1);
    for (const PixelLayout* layout : {&kXrgb, &kArgb, &kXbgr, &kRgbx, &kRgb565, &kRgb24}) {
      for (int32_t k = 1; k <= 6; ++k) {
        SCOPED_TRACE(testing::Message() << size.w << " wide, factor " << k << ", " << layout->bytesPerPixel
                                        << " bytes, red " << std::hex << layout->rmask);
        Window window(*layout, size.w * k + 7, size.h * k + 3);
        const FrameRect placed{5, 2, size.w * k, size.h * k};
        FrameScaler scaler;
        scaler.Draw({frame.data(), size.w, size.h, size.w}, window.Target(), placed);
        ExpectScaled(window, frame, size.w, size.h, placed);
      }
    }
  }
}

// Sizes smaller than the frame, and placements that reach past the window, are sampled and
// clipped the same way.
TEST(FrameScalerTest, OtherSizesAndClippedPlacementsSampleTheNearestPixel) {
  const int32_t fw = 64, fh = 48;
  const std::vector<uint32_t> frame = NoiseFrame(fw, fh, 2);
  struct Case {
    int32_t windowW, windowH;
    FrameRect placed;
  } cases[] = {
      {40, 30, FitFrame(40, 30, fw, fh)},     // smaller than the frame
      {200, 100, {-20, -10, 128, 96}},         // a whole factor reaching past two sides
      {100, 100, {60, 70, 128, 96}},           // and past the other two
  };
  for (const PixelLayout* layout : {&kXrgb, &kRgb565}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.windowW << "x" << c.windowH << " at " << c.placed.x << "," << c.placed.y);
      Window window(*layout, c.windowW, c.windowH);
      FrameScaler scaler;
      scaler.Draw({frame.data(), fw, fh, fw}, window.Target(), c.placed);
      ExpectScaled(window, frame, fw, fh, c.placed);
    }
  }
}

uint32_t Channel(uint32_t argb, int shift) { return (argb >> shift) & 0xFF; }

// A fractional enlargement is sharp: every pixel is a frame pixel or lies between those that meet
// there, an edge between two colours is soft for one pixel at most, and a flat frame stays flat.
TEST(FrameScalerTest, FractionalEnlargementsKeepPixelsSquareWithEdgesOnePixelWide) {
  const int32_t fw = 64, fh = 48;
  for (const FrameRect& placed : {FrameRect{0, 0, 102, 77}, FrameRect{5, 3, 160, 120}, FrameRect{-7, -5, 150, 113}}) {
    SCOPED_TRACE(testing::Message() << placed.w << "x" << placed.h << " at " << placed.x << "," << placed.y);
    Window window(kXrgb, 140, 100);
    const std::vector<uint32_t> frame = NoiseFrame(fw, fh, 4);
    FrameScaler scaler;
    scaler.Draw({frame.data(), fw, fh, fw}, window.Target(), placed);
    for (int32_t y = 0; y < window.height; ++y) {
      for (int32_t x = 0; x < window.width; ++x) {
        const bool in = x >= placed.x && y >= placed.y && x < placed.x + placed.w && y < placed.y + placed.h;
        if (!in) {
          ASSERT_EQ(window.At(x, y), window.Untouched()) << x << "," << y;
          continue;
        }
        // The frame pixel under the centre and its neighbours toward the pixel's edges.
        const double fx = (x - placed.x + 0.5) * fw / placed.w, fy = (y - placed.y + 0.5) * fh / placed.h;
        const int32_t x0 = std::clamp(static_cast<int32_t>(fx - 0.5), 0, fw - 1), x1 = std::min(x0 + 1, fw - 1);
        const int32_t y0 = std::clamp(static_cast<int32_t>(fy - 0.5), 0, fh - 1), y1 = std::min(y0 + 1, fh - 1);
        const uint32_t shown = window.At(x, y) | 0xFF000000u;
        for (int shift : {0, 8, 16}) {
          uint32_t low = 255, high = 0;
          for (int32_t sy : {y0, y1})
            for (int32_t sx : {x0, x1}) {
              low = std::min(low, Channel(frame[static_cast<size_t>(sy) * fw + sx], shift));
              high = std::max(high, Channel(frame[static_cast<size_t>(sy) * fw + sx], shift));
            }
          ASSERT_GE(Channel(shown, shift), low) << x << "," << y;
          ASSERT_LE(Channel(shown, shift), high) << x << "," << y;
        }
      }
    }
    EXPECT_TRUE(window.PaddingUntouched());
  }

  // Black and white stripes four pixels wide: at most one grey pixel where they meet.
  std::vector<uint32_t> stripes(static_cast<size_t>(fw) * fh);
  for (int32_t i = 0; i < fw * fh; ++i) stripes[static_cast<size_t>(i)] = (i % fw) / 4 % 2 ? 0xFFFFFFFFu : 0xFF000000u;
  Window striped(kXrgb, 100, 75);
  FrameScaler scaler;
  scaler.Draw({stripes.data(), fw, fh, fw}, striped.Target(), {0, 0, 100, 75});
  int32_t greys = 0, run = 0;
  for (int32_t x = 0; x < 100; ++x) {
    const uint32_t v = striped.At(x, 37) & 0xFFFFFF;
    const bool grey = v != 0 && v != 0xFFFFFF;
    greys += grey;
    run = grey ? run + 1 : 0;
    EXPECT_LE(run, 1) << "a soft edge is one pixel wide, at " << x;
    EXPECT_EQ(striped.At(x, 0), striped.At(x, 74)) << "columns stay columns";
  }
  EXPECT_LE(greys, fw / 4 - 1) << "one soft pixel per edge at most";

  std::vector<uint32_t> flat(static_cast<size_t>(fw) * fh, 0xFF3C7A19u);
  for (const PixelLayout* layout : {&kXrgb, &kArgb, &kXbgr, &kRgb565, &kRgb24}) {
    Window plain(*layout, 100, 75);
    scaler.Draw({flat.data(), fw, fh, fw}, plain.Target(), {0, 0, 100, 75});
    for (int32_t y = 0; y < 75; ++y)
      for (int32_t x = 0; x < 100; ++x) ASSERT_EQ(plain.At(x, y), MapPixel(0xFF3C7A19u, *layout)) << x << "," << y;
  }
}

// The sharp enlargement's exact values, from its definition: each target pixel's centre placed
// in the frame magnified by the next whole factor up, the two magnified pixels around it (in
// 1/256), rows blended first and then columns, each blend rounded down per byte.
struct SharpAxis {
  int32_t first, second;
  uint32_t weight;
};

SharpAxis SharpAt(int32_t i, int32_t placedSize, int32_t frameSize) {
  const int64_t factor = (placedSize + frameSize - 1) / frameSize, magnified = factor * frameSize;
  const int64_t u = std::max<int64_t>(0, ((2 * i + 1) * magnified * 256) / (2 * int64_t{placedSize}) - 128);
  const int64_t a = std::min<int64_t>(u >> 8, magnified - 1), b = std::min<int64_t>(a + 1, magnified - 1);
  const auto first = static_cast<int32_t>(a / factor), second = static_cast<int32_t>(b / factor);
  return {first, second, first == second ? 0u : static_cast<uint32_t>(u & 255)};
}

uint32_t BlendEachByte(uint32_t a, uint32_t b, uint32_t weight) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
    out |= ((x * (256 - weight) + y * weight) >> 8) << shift;
  }
  return out;
}

uint32_t SharpReference(const std::vector<uint32_t>& frame, int32_t fw, int32_t fh, const FrameRect& placed,
                        const PixelLayout& layout, int32_t x, int32_t y) {
  const SharpAxis row = SharpAt(y - placed.y, placed.h, fh), column = SharpAt(x - placed.x, placed.w, fw);
  // Windows whose channels are whole bytes blend in their own format, others in the frame's.
  const bool own = layout.bytesPerPixel == 4 && layout.rmask % 0xFF == 0 && layout.gmask % 0xFF == 0 &&
                   layout.bmask % 0xFF == 0;
  auto pixel = [&](int32_t fy, int32_t fx) {
    const uint32_t argb = frame[static_cast<size_t>(fy) * fw + fx];
    return own ? MapPixel(argb, layout) : argb;
  };
  auto rows = [&](int32_t fx) { return BlendEachByte(pixel(row.first, fx), pixel(row.second, fx), row.weight); };
  const uint32_t value = BlendEachByte(rows(column.first), rows(column.second), column.weight);
  return own ? value : MapPixel(value, layout);
}

// The sharp path's vector loops (AVX2 where the processor has it, SSE2 under VELMORA_NO_AVX2)
// give exactly the values of the definition, whole and in parts, at the factors of common screens.
TEST(FrameScalerTest, SharpEnlargementsGiveExactlyTheDefinedValues) {
  struct Case {
    const PixelLayout* layout;
    int32_t fw, fh;
    FrameRect placed;
    int32_t windowW, windowH;
  } cases[] = {
      {&kXrgb, 640, 480, {171, 0, 1024, 768}, 1366, 768},      // 1.6
      {&kXrgb, 640, 480, {0, 0, 1440, 1080}, 1440, 1080},      // 2.25
      {&kArgb, 64, 48, {3, 2, 102, 77}, 110, 80},
      {&kXbgr, 64, 48, {-7, -5, 150, 113}, 140, 100},          // clipped by the window
      {&kRgbx, 37, 23, {1, 1, 100, 61}, 104, 64},              // odd sizes, a step under one pixel
      {&kRgb565, 64, 48, {0, 0, 100, 75}, 100, 75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.placed.w << "x" << c.placed.h << " bpp " << c.layout->bytesPerPixel);
    const std::vector<uint32_t> frame = NoiseFrame(c.fw, c.fh, 9);
    Window window(*c.layout, c.windowW, c.windowH);
    FrameScaler scaler;
    scaler.Draw({frame.data(), c.fw, c.fh, c.fw}, window.Target(), c.placed);
    // Then a part drawn again on a window filled with sentinels: the same values inside what it sent.
    Window again(*c.layout, c.windowW, c.windowH);
    std::vector<FrameRect> sent;
    scaler.DrawParts({frame.data(), c.fw, c.fh, c.fw}, again.Target(), c.placed, {{c.fw / 3, c.fh / 4, c.fw / 2, c.fh / 2}},
                     sent);
    int32_t wrong = 0;
    for (int32_t y = 0; y < window.height; ++y)
      for (int32_t x = 0; x < window.width; ++x) {
        const bool in = x >= c.placed.x && y >= c.placed.y && x < c.placed.x + c.placed.w && y < c.placed.y + c.placed.h;
        const uint32_t expected = in ? SharpReference(frame, c.fw, c.fh, c.placed, *c.layout, x, y) : window.Untouched();
        if (window.At(x, y) != expected && ++wrong <= 5)
          ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << window.At(x, y) << " not " << expected;
        bool inSent = false;
        for (const FrameRect& r : sent) inSent |= x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
        if (inSent && again.At(x, y) != expected && ++wrong <= 5) ADD_FAILURE() << "part pixel " << x << "," << y;
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(window.PaddingUntouched());
    EXPECT_TRUE(again.PaddingUntouched());
    EXPECT_FALSE(sent.empty());
  }
}

TEST(FrameScalerTest, ReusedScalerFollowsANewFactorAndStride) {
  const int32_t fw = 20, fh = 10, stride = 24;
  const std::vector<uint32_t> frame = NoiseFrame(stride, fh, 3);
  FrameScaler scaler;
  for (int32_t k : {3, 1, 5}) {
    Window window(kXrgb, fw * k, fh * k);
    scaler.Draw({frame.data(), fw, fh, stride}, window.Target(), {0, 0, fw * k, fh * k});
    // The reference reads the frame with its stride.
    std::vector<uint32_t> packed;
    for (int32_t y = 0; y < fh; ++y) packed.insert(packed.end(), &frame[static_cast<size_t>(y) * stride], &frame[static_cast<size_t>(y) * stride + fw]);
    ExpectScaled(window, packed, fw, fh, {0, 0, fw * k, fh * k});
  }
}

// A frame drawn, then changed in a few places and only those parts drawn again: the window shows
// what drawing the changed frame whole shows, and only the rectangles sent hold new pixels. At a
// whole factor and at fractional ones, where a changed pixel's soft edges reach its neighbours.
TEST(FrameScalerTest, PartsDrawnAgainShowTheChangedFrame) {
  const int32_t fw = 64, fh = 48;
  const std::vector<platform::Rect> parts = {{0, 0, 16, 16}, {40, 30, 64, 48}, {60, -5, 80, 3}, {20, 20, 21, 21}};
  // The last two fill their windows exactly, with no bar to either side.
  const struct {
    FrameRect placed;
    int32_t marginX, marginY;
  } layouts[] = {{{5, 3, fw * 3, fh * 3}, 10, 6}, {{7, 0, 102, 77}, 10, 6}, {{2, 4, 154, 115}, 10, 6},
                 {{0, 0, fw * 2, fh * 2}, 0, 0}, {{0, 0, 100, 75}, 0, 0}};
  for (const auto& layout : layouts) {
    const FrameRect& placed = layout.placed;
    SCOPED_TRACE(testing::Message() << placed.w << "x" << placed.h);
    std::vector<uint32_t> frame = NoiseFrame(fw, fh, 4);
    Window window(kXrgb, placed.x + placed.w + layout.marginX, placed.y + placed.h + layout.marginY);
    FrameScaler scaler;
    scaler.Draw({frame.data(), fw, fh, fw}, window.Target(), placed);
    for (const platform::Rect& part : parts)
      for (int32_t y = std::max(part.top, 0); y < std::min(part.bottom, fh); ++y)
        for (int32_t x = std::max(part.left, 0); x < std::min(part.right, fw); ++x) frame[static_cast<size_t>(y) * fw + x] ^= 0x00FF00FFu;
    const std::vector<uint8_t> before = window.bytes;
    std::vector<FrameRect> sent;
    scaler.DrawParts({frame.data(), fw, fh, fw}, window.Target(), placed, parts, sent);

    Window whole(kXrgb, window.width, window.height);
    FrameScaler().Draw({frame.data(), fw, fh, fw}, whole.Target(), placed);
    int32_t wrong = 0;
    for (int32_t y = 0; y < window.height; ++y)
      for (int32_t x = 0; x < window.width; ++x) {
        const bool in = x >= placed.x && y >= placed.y && x < placed.x + placed.w && y < placed.y + placed.h;
        if (in && window.At(x, y) != whole.At(x, y) && ++wrong <= 5) ADD_FAILURE() << "pixel " << x << "," << y;
        bool inSent = false;
        for (const FrameRect& r : sent) inSent |= x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
        const size_t at = static_cast<size_t>(y) * window.pitch + static_cast<size_t>(x) * 4;
        if (!inSent) {
          ASSERT_EQ(std::memcmp(&window.bytes[at], &before[at], 4), 0) << x << "," << y;
        }
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(window.PaddingUntouched());
    ASSERT_EQ(sent.size(), parts.size());
    int64_t area = 0;
    for (const FrameRect& r : sent) area += int64_t{r.w} * r.h;
    EXPECT_LT(area, int64_t{placed.w} * placed.h / 3) << "the parts, not the frame";
    if (WholeFactor(placed, fw, fh) == 3) {
      EXPECT_EQ((std::array<int32_t, 4>{sent[2].x, sent[2].y, sent[2].w, sent[2].h}),
                (std::array<int32_t, 4>{5 + 60 * 3, 3, 4 * 3, 3 * 3}));  // clipped to the frame first
    }
  }
}

TEST(FrameScalerTest, PartsOfAPlacementSmallerThanTheFrameDrawTheWholeFrame) {
  const int32_t fw = 64, fh = 48;
  const std::vector<uint32_t> frame = NoiseFrame(fw, fh, 5);
  Window window(kXrgb, 40, 30);
  const FrameRect placed = FitFrame(40, 30, fw, fh);  // smaller than the frame
  FrameScaler scaler;
  std::vector<FrameRect> sent;
  scaler.DrawParts({frame.data(), fw, fh, fw}, window.Target(), placed, {{0, 0, 4, 4}}, sent);
  ExpectScaled(window, frame, fw, fh, placed);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ((std::array<int32_t, 4>{sent[0].x, sent[0].y, sent[0].w, sent[0].h}),
            (std::array<int32_t, 4>{placed.x, placed.y, placed.w, placed.h}));
}

TEST(FrameScalerTest, BarsAreBlackAroundThePlacementAndLeaveItAlone) {
  const FrameRect placements[] = {{3, 2, 10, 5}, {0, 0, 16, 4}, {-4, 1, 10, 3}, {0, 0, 0, 0}};
  for (const PixelLayout* layout : {&kXrgb, &kArgb, &kRgb565, &kRgb24}) {
    for (const FrameRect& placed : placements) {
      Window window(*layout, 16, 9);
      FrameScaler::PaintBars(window.Target(), placed);
      const uint32_t black = MapPixel(0xFF000000u, *layout);
      for (int32_t y = 0; y < window.height; ++y)
        for (int32_t x = 0; x < window.width; ++x) {
          const bool inside = x >= placed.x && y >= placed.y && x < placed.x + placed.w && y < placed.y + placed.h;
          EXPECT_EQ(window.At(x, y), inside ? window.Untouched() : black) << x << "," << y;
        }
      EXPECT_TRUE(window.PaddingUntouched());
    }
  }
}

}  // namespace
