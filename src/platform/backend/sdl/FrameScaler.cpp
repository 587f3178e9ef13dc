// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/backend/sdl/FrameScaler.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <utility>

#include "platform/device/PixelMath.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VELMORA_AVX2_SCALER 1
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::sdl {
namespace {

// Rows at least this long are written with streaming stores: the window's memory is cold when a
// frame comes 16.7 ms after the last, and reading each line in before overwriting it cost a
// third more time in the paced play benchmark at 3840x2160 (a part of a scaled row is 128 bytes
// at least).
constexpr size_t kStreamingRowBytes = 128;

struct Channel {
  uint32_t shift = 0;  // where the channel starts in the target's value
  int32_t widen = 0;   // bits to add (positive) or drop (negative) from 8
};

Channel ChannelOf(uint32_t mask) {
  if (mask == 0) return {0, -8};
  return {static_cast<uint32_t>(std::countr_zero(mask)), std::popcount(mask) - 8};
}

uint32_t Place(uint32_t value8, const Channel& c) {
  if (c.widen <= -8) return 0;
  const uint32_t v = c.widen >= 0 ? value8 << c.widen : value8 >> -c.widen;
  return v << c.shift;
}

// The conversion of one row, decided once per layout: the common window formats take a single
// mask (and a swap of red and blue), anything else goes channel by channel.
struct RowConverter {
  enum class Kind { SameOrder, Swapped, General } kind = Kind::General;
  uint32_t alpha = 0;  // the opaque alpha bits of the target
  PixelLayout layout;

  explicit RowConverter(const PixelLayout& l) : layout(l) {
    alpha = l.amask;
    const bool bytes = l.bytesPerPixel == 4 && (l.amask == 0 || l.amask == 0xFF000000u);
    if (bytes && l.rmask == 0x00FF0000u && l.gmask == 0x0000FF00u && l.bmask == 0x000000FFu) kind = Kind::SameOrder;
    if (bytes && l.rmask == 0x000000FFu && l.gmask == 0x0000FF00u && l.bmask == 0x00FF0000u) kind = Kind::Swapped;
  }

  void Convert(const uint32_t* in, int32_t n, uint32_t* out) const {
    int32_t i = 0;
    switch (kind) {
      case Kind::SameOrder: {
#if defined(__SSE2__)
        const __m128i keep = _mm_set1_epi32(0x00FFFFFF), set = _mm_set1_epi32(static_cast<int>(alpha));
        for (; i + 4 <= n; i += 4) {
          const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(_mm_and_si128(v, keep), set));
        }
#endif
        for (; i < n; ++i) out[i] = (in[i] & 0x00FFFFFFu) | alpha;
        return;
      }
      case Kind::Swapped:
        for (; i < n; ++i) {
          const uint32_t s = in[i];
          out[i] = ((s >> 16) & 0xFFu) | (s & 0xFF00u) | ((s & 0xFFu) << 16) | alpha;
        }
        return;
      case Kind::General:
        for (; i < n; ++i) out[i] = MapPixel(in[i], layout);
        return;
    }
  }
};

void StorePixel(uint8_t* at, uint32_t value, uint32_t bytesPerPixel) {
  if (bytesPerPixel == 4) {
    std::memcpy(at, &value, 4);
  } else if (bytesPerPixel == 2) {
    const auto v = static_cast<uint16_t>(value);
    std::memcpy(at, &v, 2);
  } else {
    // Three bytes: the low three of the value in memory order.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
    std::memcpy(at, std::endian::native == std::endian::little ? bytes : bytes + 1, 3);
  }
}

void FillSpan(uint8_t* at, int32_t count, uint32_t value, uint32_t bytesPerPixel) {
  for (int32_t i = 0; i < count; ++i) StorePixel(at + static_cast<size_t>(i) * bytesPerPixel, value, bytesPerPixel);
}

// Each of n pixels k times over. `out` has room for three pixels more than n × k.
void Widen32(const uint32_t* in, int32_t n, int32_t k, uint32_t* out) {
  int32_t i = 0;
#if defined(__SSE2__)
  auto* o = reinterpret_cast<__m128i*>(out);
  if (k == 2) {
    for (; i + 4 <= n; i += 4, o += 2) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
      _mm_storeu_si128(o, _mm_unpacklo_epi32(v, v));
      _mm_storeu_si128(o + 1, _mm_unpackhi_epi32(v, v));
    }
  } else if (k == 3) {
    for (; i + 4 <= n; i += 4, o += 3) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
      _mm_storeu_si128(o, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 0, 0)));
      _mm_storeu_si128(o + 1, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 2, 1, 1)));
      _mm_storeu_si128(o + 2, _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 3, 2)));
    }
  } else if (k >= 4) {
    // Whole registers of one pixel; the last may run into the next pixel's place (or the
    // slack), which the next pixel then overwrites.
    uint32_t* at = out;
    for (; i < n; ++i, at += k) {
      const __m128i v = _mm_set1_epi32(static_cast<int>(in[i]));
      for (int32_t j = 0; j < k; j += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(at + j), v);
    }
    return;
  }
#endif
  for (; i < n; ++i) std::fill_n(out + static_cast<size_t>(i) * k, k, in[i]);
}

void WidenBytes(const uint32_t* in, int32_t n, int32_t k, uint32_t bytesPerPixel, uint8_t* out) {
  for (int32_t i = 0; i < n; ++i) FillSpan(out + static_cast<size_t>(i) * k * bytesPerPixel, k, in[i], bytesPerPixel);
}

void CopyRow(uint8_t* to, const uint8_t* from, size_t bytes) {
#if defined(__SSE2__)
  if (bytes >= kStreamingRowBytes) {
    const size_t head = (16 - (reinterpret_cast<uintptr_t>(to) & 15)) & 15;
    std::memcpy(to, from, head);
    size_t i = head;
    for (; i + 16 <= bytes; i += 16)
      _mm_stream_si128(reinterpret_cast<__m128i*>(to + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
    std::memcpy(to + i, from + i, bytes - i);
    return;
  }
#endif
  std::memcpy(to, from, bytes);
}

void FinishStreaming() {
#if defined(__SSE2__)
  _mm_sfence();  // the window's memory is read by the display server next
#endif
}

uint8_t* At(const PixelTarget& target, int32_t x, int32_t y) {
  return target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + static_cast<std::ptrdiff_t>(x) * target.layout.bytesPerPixel;
}

bool Inside(const FrameRect& r, const PixelTarget& target) {
  return r.x >= 0 && r.y >= 0 && r.w <= target.width - r.x && r.h <= target.height - r.y;
}

}  // namespace

int32_t WholeFactor(const FrameRect& placed, int32_t frameWidth, int32_t frameHeight) {
  if (frameWidth <= 0 || frameHeight <= 0 || placed.w <= 0 || placed.w % frameWidth != 0) return 0;
  const int32_t k = placed.w / frameWidth;
  return static_cast<int64_t>(placed.h) == static_cast<int64_t>(k) * frameHeight ? k : 0;
}

uint32_t MapPixel(uint32_t argb, const PixelLayout& layout) {
  return Place((argb >> 16) & 0xFFu, ChannelOf(layout.rmask)) | Place((argb >> 8) & 0xFFu, ChannelOf(layout.gmask)) |
         Place(argb & 0xFFu, ChannelOf(layout.bmask)) | layout.amask;
}

void FrameScaler::Draw(const FrameView& frame, const PixelTarget& target, const FrameRect& placed) {
  if (!frame.pixels || !target.pixels || frame.width <= 0 || frame.height <= 0 || placed.w <= 0 || placed.h <= 0)
    return;
  const uint32_t bpp = target.layout.bytesPerPixel;
  if (bpp < 2 || bpp > 4) return;
  converted_.resize(static_cast<size_t>(frame.width));
  const int32_t k = WholeFactor(placed, frame.width, frame.height);
  if (k > 0 && Inside(placed, target))
    DrawWhole(frame, target, placed, k);
  else if (placed.w > frame.width && placed.h > frame.height)
    DrawSharp(frame, target, placed);
  else
    DrawNearest(frame, target, placed);
}

void FrameScaler::DrawParts(const FrameView& frame, const PixelTarget& target, const FrameRect& placed,
                            const std::vector<Rect>& parts, std::vector<FrameRect>& sent) {
  sent.clear();
  const int32_t k = WholeFactor(placed, frame.width, frame.height);
  const bool sharp = k == 0 && placed.w > frame.width && placed.h > frame.height;
  if ((k == 0 && !sharp) || !Inside(placed, target) || !frame.pixels || !target.pixels ||
      target.layout.bytesPerPixel < 2 || target.layout.bytesPerPixel > 4) {
    Draw(frame, target, placed);
    const int32_t x0 = std::max(placed.x, 0), y0 = std::max(placed.y, 0);
    const auto x1 = static_cast<int32_t>(std::min<int64_t>(int64_t{placed.x} + placed.w, target.width));
    const auto y1 = static_cast<int32_t>(std::min<int64_t>(int64_t{placed.y} + placed.h, target.height));
    if (x0 < x1 && y0 < y1) sent.push_back({x0, y0, x1 - x0, y1 - y0});
    return;
  }
  converted_.resize(static_cast<size_t>(frame.width));
  if (sharp) {
    DrawSharpParts(frame, target, placed, parts, sent);
    return;
  }
  for (const Rect& part : parts) {
    const int32_t left = std::max(part.left, 0), top = std::max(part.top, 0);
    const int32_t right = std::min(part.right, frame.width), bottom = std::min(part.bottom, frame.height);
    if (left >= right || top >= bottom) continue;
    const FrameView piece{frame.pixels + static_cast<std::ptrdiff_t>(top) * frame.stride + left, right - left,
                          bottom - top, frame.stride};
    const FrameRect where{placed.x + left * k, placed.y + top * k, piece.width * k, piece.height * k};
    DrawWhole(piece, target, where, k);
    sent.push_back(where);
  }
}

namespace {

// Where one target pixel's centre falls in the frame magnified by the next whole factor up,
// along one axis: the frame pixel before it, the one after, and how much of the second to take
// (0 to 256). Inside a magnified pixel both are the same and the weight is 0, so pixels stay
// flat and only their edges are blended, by at most one target pixel.
void SharpTaps(int32_t placedSize, int32_t frameSize, std::vector<SharpTap>& taps) {
  const int64_t factor = (placedSize + frameSize - 1) / frameSize;
  const int64_t magnified = factor * frameSize;
  taps.resize(static_cast<size_t>(placedSize));
  for (int32_t i = 0; i < placedSize; ++i) {
    // In 1/256 of a magnified pixel: (i + 0.5) * magnified / placed - 0.5.
    const int64_t u = std::max<int64_t>(0, ((2 * i + 1) * magnified * 256) / (2 * int64_t{placedSize}) - 128);
    const int64_t first = std::min<int64_t>(u >> 8, magnified - 1), second = std::min<int64_t>(first + 1, magnified - 1);
    SharpTap& tap = taps[static_cast<size_t>(i)];
    tap.first = static_cast<int32_t>(first / factor);
    tap.second = static_cast<int32_t>(second / factor);
    tap.weight = tap.first == tap.second ? 0 : static_cast<uint32_t>(u & 255);
  }
}

// Blends two pixels byte by byte, so it serves ARGB and any target layout whose channels are
// whole bytes alike.
uint32_t BlendBytes(uint32_t a, uint32_t b, uint32_t weight) {
  if (weight == 0) return a;
  const uint32_t keep = 256 - weight;
  const uint32_t even = (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
  const uint32_t odd = (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight) & 0xFF00FF00u;
  return even | odd;
}

bool WholeByteChannels(const PixelLayout& layout) {
  auto byte = [](uint32_t mask) {
    return mask == 0 || mask == 0xFFu || mask == 0xFF00u || mask == 0xFF0000u || mask == 0xFF000000u;
  };
  return layout.bytesPerPixel == 4 && byte(layout.rmask) && byte(layout.gmask) && byte(layout.bmask) &&
         byte(layout.amask);
}

}  // namespace

namespace {

// BlendBytes on every pixel of a row: out[i] = blend(a[i], b[i], weight), four at a time. out may
// be a.
#if defined(VELMORA_AVX2_SCALER)
// (x × (256 − w) + y × w) / 256 in each 16-bit lane.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Mix16(__m256i x, __m256i y, __m256i w) {
  const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(256), w);
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(x, keep), _mm256_mullo_epi16(y, w)), 8);
}

[[gnu::target("avx2")]] int32_t BlendRowsAvx2(const uint32_t* a, const uint32_t* b, uint32_t weight, int32_t n,
                                              uint32_t* out) {
  const __m256i zero = _mm256_setzero_si256(), w = _mm256_set1_epi16(static_cast<int16_t>(weight));
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
    const __m256i low = Mix16(_mm256_unpacklo_epi8(x, zero), _mm256_unpacklo_epi8(y, zero), w);
    const __m256i high = Mix16(_mm256_unpackhi_epi8(x, zero), _mm256_unpackhi_epi8(y, zero), w);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(low, high));
  }
  return i;
}
#endif

void BlendRows(const uint32_t* a, const uint32_t* b, uint32_t weight, int32_t n, uint32_t* out) {
  if (weight == 0) {
    std::memcpy(out, a, static_cast<size_t>(n) * sizeof(uint32_t));
    return;
  }
  int32_t i = 0;
#if defined(VELMORA_AVX2_SCALER)
  if (platform::pixel::HasAvx2()) i = BlendRowsAvx2(a, b, weight, n, out);
#endif
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), w = _mm_set1_epi16(static_cast<int16_t>(weight));
  const __m128i keep = _mm_set1_epi16(static_cast<int16_t>(256 - weight));
  auto mix = [&](__m128i x, __m128i y) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(x, keep), _mm_mullo_epi16(y, w)), 8);
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    const __m128i low = mix(_mm_unpacklo_epi8(x, zero), _mm_unpacklo_epi8(y, zero));
    const __m128i high = mix(_mm_unpackhi_epi8(x, zero), _mm_unpackhi_epi8(y, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
  }
#endif
  for (; i < n; ++i) out[i] = BlendBytes(a[i], b[i], weight);
}

// The horizontal half of the sharp enlargement for n target pixels: each is row[first] blended
// with row[first + 1] by its weight (a weight of 0 takes row[first] whole, as BlendBytes does).
// `row` has room to read eight pixels past the last first. Gives how many pixels it did; the
// caller does the rest one by one.
#if defined(VELMORA_AVX2_SCALER)
[[gnu::target("avx2")]] int32_t SpreadColumnsAvx2(const uint32_t* row, const int32_t* firsts, const uint32_t* weights,
                                                  int32_t n, uint32_t* out) {
  const __m256i zero = _mm256_setzero_si256();
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const int32_t base = firsts[i];
    // An enlargement moves at most one frame pixel a target pixel, so eight targets read from
    // eight neighbours: one load and a permute instead of eight loads.
    if (firsts[i + 7] - base > 7) break;
    const __m256i index = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(firsts + i)),
                                           _mm256_set1_epi32(base));
    const __m256i a = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + base)), index);
    const __m256i b =
        _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + base + 1)), index);
    const __m256i w32 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + i));
    const __m256i w2 = _mm256_or_si256(w32, _mm256_slli_epi32(w32, 16));
    const __m256i low = Mix16(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero), _mm256_unpacklo_epi32(w2, w2));
    const __m256i high =
        Mix16(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero), _mm256_unpackhi_epi32(w2, w2));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(low, high));
  }
  return i;
}
#endif

int32_t SpreadColumnsSse2(const uint32_t* row, const int32_t* firsts, const uint32_t* weights, int32_t n,
                          uint32_t* out) {
  int32_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(256);
  auto mix = [&](__m128i x, __m128i y, __m128i w) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(x, _mm_sub_epi16(full, w)), _mm_mullo_epi16(y, w)), 8);
  };
  auto pick = [row](const int32_t* f, int32_t step) {
    return _mm_setr_epi32(static_cast<int>(row[f[0] + step]), static_cast<int>(row[f[1] + step]),
                          static_cast<int>(row[f[2] + step]), static_cast<int>(row[f[3] + step]));
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i a = pick(firsts + i, 0), b = pick(firsts + i, 1);
    const __m128i w32 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + i));
    const __m128i w2 = _mm_or_si128(w32, _mm_slli_epi32(w32, 16));
    const __m128i low = mix(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi32(w2, w2));
    const __m128i high = mix(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi32(w2, w2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
  }
#else
  (void)row, (void)firsts, (void)weights, (void)n, (void)out;
#endif
  return i;
}

void SpreadColumns(const uint32_t* row, const int32_t* firsts, const uint32_t* weights, int32_t n, uint32_t* out) {
  int32_t i = 0;
#if defined(VELMORA_AVX2_SCALER)
  if (platform::pixel::HasAvx2()) i = SpreadColumnsAvx2(row, firsts, weights, n, out);
#endif
  i += SpreadColumnsSse2(row, firsts + i, weights + i, n - i, out + i);
  for (; i < n; ++i) out[i] = BlendBytes(row[firsts[i]], row[firsts[i] + 1], weights[i]);
}

}  // namespace

void FrameScaler::PlanSharp(const FrameView& frame, const FrameRect& placed) {
  const std::array<int32_t, 4> sizes{placed.w, placed.h, frame.width, frame.height};
  if (sizes == sharpSizes_ && !columnTaps_.empty()) return;
  sharpSizes_ = sizes;
  SharpTaps(placed.w, frame.width, columnTaps_);
  SharpTaps(placed.h, frame.height, rowTaps_);
  columnFirsts_.resize(columnTaps_.size());
  columnWeights_.resize(columnTaps_.size());
  for (size_t i = 0; i < columnTaps_.size(); ++i) {
    columnFirsts_[i] = columnTaps_[i].first;
    columnWeights_[i] = columnTaps_[i].weight;
  }
}

void FrameScaler::DrawSharp(const FrameView& frame, const PixelTarget& target, const FrameRect& placed) {
  const int32_t x0 = std::max(placed.x, 0), x1 = std::min<int64_t>(int64_t{placed.x} + placed.w, target.width);
  const int32_t y0 = std::max(placed.y, 0), y1 = std::min<int64_t>(int64_t{placed.y} + placed.h, target.height);
  if (x0 >= x1 || y0 >= y1) return;
  PlanSharp(frame, placed);
  DrawSharpArea(frame, target, placed, {x0, y0, x1 - x0, y1 - y0});
}

namespace {

// The span of target pixels along one axis whose taps read any frame pixel in [from, to): the
// taps only ever move forward, so it is one run.
std::pair<int32_t, int32_t> TouchedBy(const std::vector<SharpTap>& taps, int32_t from, int32_t to) {
  const auto begin = std::partition_point(taps.begin(), taps.end(), [&](const SharpTap& t) { return t.second < from; });
  const auto end = std::partition_point(begin, taps.end(), [&](const SharpTap& t) { return t.first < to; });
  return {static_cast<int32_t>(begin - taps.begin()), static_cast<int32_t>(end - taps.begin())};
}

}  // namespace

void FrameScaler::DrawSharpParts(const FrameView& frame, const PixelTarget& target, const FrameRect& placed,
                                 const std::vector<Rect>& parts, std::vector<FrameRect>& sent) {
  PlanSharp(frame, placed);
  for (const Rect& part : parts) {
    const auto [left, right] = TouchedBy(columnTaps_, std::max(part.left, 0), std::min(part.right, frame.width));
    const auto [top, bottom] = TouchedBy(rowTaps_, std::max(part.top, 0), std::min(part.bottom, frame.height));
    if (left >= right || top >= bottom) continue;
    const FrameRect area{placed.x + left, placed.y + top, right - left, bottom - top};
    DrawSharpArea(frame, target, placed, area);
    sent.push_back(area);
  }
}

// `area` lies inside both the target and `placed`; the taps are those of `placed`. Each target
// row blends its two frame rows first, then spreads that row across its columns.
void FrameScaler::DrawSharpArea(const FrameView& frame, const PixelTarget& target, const FrameRect& placed,
                                const FrameRect& area) {
  const int32_t x0 = area.x, x1 = area.x + area.w, y0 = area.y, y1 = area.y + area.h;
  const uint32_t bpp = target.layout.bytesPerPixel;
  // Usual windows blend in their own format; others blend the frame's colours and convert each.
  const bool inPlace = WholeByteChannels(target.layout);
  const RowConverter converter(target.layout);
  // Only the frame columns the area's taps read are converted and blended.
  const auto column0 = static_cast<size_t>(x0 - placed.x);
  const int32_t c0 = columnTaps_[column0].first;
  const int32_t c1 = columnTaps_[static_cast<size_t>(x1 - 1 - placed.x)].second + 1;
  // Room for the vector loads that read past the last column.
  blended_.resize(static_cast<size_t>(frame.width) + 9);
  converted_.resize(static_cast<size_t>(frame.width) + 9);
  const size_t rowBytes = static_cast<size_t>(x1 - x0) * bpp;
  const SharpTap* last = nullptr;
  for (int32_t y = y0; y < y1; ++y) {
    const SharpTap& row = rowTaps_[static_cast<size_t>(y - placed.y)];
    uint8_t* out = At(target, x0, y);
    if (last && row.weight == 0 && last->weight == 0 && row.first == last->first) {
      std::memcpy(out, At(target, x0, y - 1), rowBytes);
      continue;
    }
    last = &row;
    const uint32_t* upper = frame.pixels + static_cast<std::ptrdiff_t>(row.first) * frame.stride;
    const uint32_t* lower = frame.pixels + static_cast<std::ptrdiff_t>(row.second) * frame.stride;
    if (inPlace) {
      // Each channel is a byte that the conversion only moves, so blending before converting
      // gives what blending the converted rows gives, for one conversion instead of two.
      BlendRows(upper + c0, lower + c0, row.weight, c1 - c0, blended_.data() + c0);
      converter.Convert(blended_.data() + c0, c1 - c0, blended_.data() + c0);
      // The window's rows hold 32-bit pixels here, so the spread goes straight into them.
      SpreadColumns(blended_.data(), columnFirsts_.data() + column0, columnWeights_.data() + column0, x1 - x0,
                    reinterpret_cast<uint32_t*>(out));
      continue;
    }
    for (int32_t x = c0; x < c1; ++x) blended_[static_cast<size_t>(x)] = BlendBytes(upper[x], lower[x], row.weight);
    for (int32_t x = x0; x < x1; ++x) {
      const SharpTap& column = columnTaps_[static_cast<size_t>(x - placed.x)];
      const uint32_t value = BlendBytes(blended_[static_cast<size_t>(column.first)],
                                        blended_[static_cast<size_t>(column.second)], column.weight);
      StorePixel(out + static_cast<size_t>(x - x0) * bpp, MapPixel(value, target.layout), bpp);
    }
  }
}

void FrameScaler::DrawWhole(const FrameView& frame, const PixelTarget& target, const FrameRect& placed, int32_t k) {
  const RowConverter converter(target.layout);
  const uint32_t bpp = target.layout.bytesPerPixel;
  const size_t rowBytes = static_cast<size_t>(placed.w) * bpp;
  if (k == 1 && bpp == 4) {
    // A window of the frame's size: converted straight into place.
    for (int32_t y = 0; y < frame.height; ++y)
      converter.Convert(frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.stride, frame.width,
                        reinterpret_cast<uint32_t*>(At(target, placed.x, placed.y + y)));
    return;
  }
  widened_.resize(rowBytes + 16);
  for (int32_t y = 0; y < frame.height; ++y) {
    converter.Convert(frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.stride, frame.width, converted_.data());
    if (bpp == 4)
      Widen32(converted_.data(), frame.width, k, reinterpret_cast<uint32_t*>(widened_.data()));
    else
      WidenBytes(converted_.data(), frame.width, k, bpp, widened_.data());
    for (int32_t copy = 0; copy < k; ++copy) CopyRow(At(target, placed.x, placed.y + y * k + copy), widened_.data(), rowBytes);
  }
  FinishStreaming();
}

void FrameScaler::DrawNearest(const FrameView& frame, const PixelTarget& target, const FrameRect& placed) {
  const int32_t x0 = std::max(placed.x, 0), x1 = std::min<int64_t>(int64_t{placed.x} + placed.w, target.width);
  const int32_t y0 = std::max(placed.y, 0), y1 = std::min<int64_t>(int64_t{placed.y} + placed.h, target.height);
  if (x0 >= x1 || y0 >= y1) return;
  const RowConverter converter(target.layout);
  const uint32_t bpp = target.layout.bytesPerPixel;
  // The frame pixel under each target pixel's centre.
  auto source = [](int32_t offset, int32_t frameSize, int32_t placedSize) {
    return static_cast<int32_t>((int64_t{2} * offset + 1) * frameSize / (int64_t{2} * placedSize));
  };
  columns_.resize(static_cast<size_t>(x1 - x0));
  for (int32_t x = x0; x < x1; ++x) columns_[static_cast<size_t>(x - x0)] = source(x - placed.x, frame.width, placed.w);
  int32_t lastRow = -1;
  for (int32_t y = y0; y < y1; ++y) {
    const int32_t row = source(y - placed.y, frame.height, placed.h);
    uint8_t* out = At(target, x0, y);
    if (row == lastRow) {
      std::memcpy(out, At(target, x0, y - 1), static_cast<size_t>(x1 - x0) * bpp);
      continue;
    }
    converter.Convert(frame.pixels + static_cast<std::ptrdiff_t>(row) * frame.stride, frame.width, converted_.data());
    for (size_t i = 0; i < columns_.size(); ++i) StorePixel(out + i * bpp, converted_[static_cast<size_t>(columns_[i])], bpp);
    lastRow = row;
  }
}

void FrameScaler::PaintBars(const PixelTarget& target, const FrameRect& placed) {
  if (!target.pixels || target.width <= 0 || target.height <= 0) return;
  const uint32_t bpp = target.layout.bytesPerPixel;
  if (bpp < 2 || bpp > 4) return;
  const uint32_t black = MapPixel(0xFF000000u, target.layout);
  const int32_t x0 = std::clamp(placed.x, 0, target.width);
  const int32_t x1 = static_cast<int32_t>(std::clamp<int64_t>(int64_t{placed.x} + placed.w, x0, target.width));
  const int32_t y0 = std::clamp(placed.y, 0, target.height);
  const int32_t y1 = static_cast<int32_t>(std::clamp<int64_t>(int64_t{placed.y} + placed.h, y0, target.height));
  for (int32_t y = 0; y < target.height; ++y) {
    if (y < y0 || y >= y1 || x0 == x1) {
      FillSpan(At(target, 0, y), target.width, black, bpp);
      continue;
    }
    FillSpan(At(target, 0, y), x0, black, bpp);
    FillSpan(At(target, x1, y), target.width - x1, black, bpp);
  }
}

}  // namespace platform::sdl
