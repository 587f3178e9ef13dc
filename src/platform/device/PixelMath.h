// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Per-pixel arithmetic of the device (internal): modulation and source-alpha blending, in a
// scalar form and, where SSE2 exists, four pixels at a time with exactly the same results.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::pixel {

// Texel coordinates are carried in 1/256 texels.
inline constexpr int kTexelFractionBits = 8;

// round(a × b / 255) for a, b ≤ 255.
[[gnu::always_inline]] inline uint32_t Mul8(uint32_t a, uint32_t b) { return (a * b + 127) / 255; }

[[gnu::always_inline]] inline uint32_t Modulate(uint32_t x, uint32_t y) {
  return Mul8(x >> 24, y >> 24) << 24 | Mul8((x >> 16) & 0xFF, (y >> 16) & 0xFF) << 16 |
         Mul8((x >> 8) & 0xFF, (y >> 8) & 0xFF) << 8 | Mul8(x & 0xFF, y & 0xFF);
}

// round((s·a + d·(255 − a)) / 255) per channel, a the source alpha, two channels per lane pair.
// For every t ≤ 255 × 255, ((t + 128) + ((t + 128) >> 8)) >> 8 is that rounded quotient.
[[gnu::always_inline]] inline uint32_t Over(uint32_t s, uint32_t d) {
  const uint32_t a = s >> 24, ia = 255 - a;
  uint32_t rb = (s & 0xFF00FFu) * a + (d & 0xFF00FFu) * ia + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  uint32_t ag = ((s >> 8) & 0xFF00FFu) * a + ((d >> 8) & 0xFF00FFu) * ia + 0x800080u;
  ag = (ag + ((ag >> 8) & 0xFF00FFu)) & 0xFF00FF00u;
  return rb | ag;
}

// Texel × diffuse, then over the destination. A transparent result leaves the destination as
// it is and an opaque one replaces it, exactly as the blend would.
[[gnu::always_inline]] inline void ModulateOver(uint32_t texel, uint32_t diffuse, uint32_t* dst) {
  if (diffuse != 0xFFFFFFFFu) {
    if ((texel >> 24) == 0) return;
    texel = Modulate(texel, diffuse);
  }
  const uint32_t a = texel >> 24;
  if (a == 0) return;
  *dst = a == 255 ? texel : Over(texel, *dst);
}

#if defined(__SSE2__)

[[gnu::always_inline]] inline __m128i Div255(__m128i t) {  // per 16-bit lane, t ≤ 255 × 255
  t = _mm_add_epi16(t, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Two pixels widened to 16-bit lanes: each pixel's alpha copied to its four lanes.
[[gnu::always_inline]] inline __m128i SpreadAlpha(__m128i wide) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

[[gnu::always_inline]] inline __m128i Over4(__m128i s, __m128i d) {
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
  const __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
  const __m128i aLo = SpreadAlpha(sLo), aHi = SpreadAlpha(sHi);
  const __m128i lo =
      _mm_add_epi16(_mm_mullo_epi16(sLo, aLo), _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full, aLo)));
  const __m128i hi =
      _mm_add_epi16(_mm_mullo_epi16(sHi, aHi), _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full, aHi)));
  return _mm_packus_epi16(Div255(lo), Div255(hi));
}

// `wideColor` is the diffuse colour widened to 16-bit lanes, twice.
[[gnu::always_inline]] inline __m128i Modulate4(__m128i t, __m128i wideColor) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(t, zero), wideColor);
  const __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(t, zero), wideColor);
  return _mm_packus_epi16(Div255(lo), Div255(hi));
}

// A mask of the pixels whose alpha byte equals `alpha` (one bit per byte, as movemask gives it).
[[gnu::always_inline]] inline int AlphaIs(__m128i t, __m128i alphaMask, __m128i alpha) {
  return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(t, alphaMask), alpha));
}

#endif

// ModulateOver for n pixels: fetch4(k) gives texels k..k+3 as a vector, fetch1(k) texel k.
template <bool kWhite, class Fetch4, class Fetch1>
inline void ModulateOverSpan(uint32_t* dst, int64_t n, uint32_t diffuse, Fetch4 fetch4, Fetch1 fetch1) {
  int64_t k = 0;
#if defined(__SSE2__)
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u)), zero = _mm_setzero_si128();
  const __m128i wideColor = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(diffuse)), zero);
  for (; k + 4 <= n; k += 4) {
    __m128i t = fetch4(k);
    if (AlphaIs(t, alphaMask, zero) == 0xFFFF) continue;
    if (!kWhite) {
      t = Modulate4(t, wideColor);
      if (AlphaIs(t, alphaMask, zero) == 0xFFFF) continue;
    }
    __m128i* out = reinterpret_cast<__m128i*>(dst + k);
    _mm_storeu_si128(out, AlphaIs(t, alphaMask, alphaMask) == 0xFFFF ? t : Over4(t, _mm_loadu_si128(out)));
  }
#else
  (void)fetch4;
#endif
  for (; k < n; ++k) ModulateOver(fetch1(k), kWhite ? 0xFFFFFFFFu : diffuse, dst + k);
}

}  // namespace platform::pixel

namespace platform {
class ExactPlane;
}

namespace platform::pixel {

// Whether the processor has AVX2, decided once; VELMORA_NO_AVX2 in the environment says no, to
// test the SSE2 loops on any machine.
bool HasAvx2();

// ModulateOver for n texels read in order from src, with the widest vector unit the processor has.
void ModulateOverContiguous(uint32_t* dst, int64_t n, uint32_t diffuse, const uint32_t* src);

// The texels of n pixels along a span whose texel coordinates (in 1/256 texels) are u and v at
// its first pixel, each clamped to the w by h texture. u4 and v4 are u.Strided(4) and
// v.Strided(4), or the same of any plane with u's and v's steps.
void GatherTexels(uint32_t* out, int64_t n, const ExactPlane& u, const ExactPlane& v, const ExactPlane& u4,
                  const ExactPlane& v4, const uint32_t* texels, int32_t w, int32_t h);

}  // namespace platform::pixel
