// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The contiguous-texel loop, eight pixels at a time where the processor has AVX2 (chosen once at
// run time), else four with SSE2, else one. All give the same values as pixel::ModulateOver.
#include <algorithm>
#include <cstdlib>

#include "platform/device/ExactPlane.h"
#include "platform/device/PixelMath.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// The AVX2 functions carry their own target attribute, so they compile without AVX2 being enabled
// for the whole build. In return they may only be called once HasAvx2 has said yes.
#define VELMORA_AVX2_KERNEL 1
#endif

namespace platform::pixel {

namespace {

#if defined(VELMORA_AVX2_KERNEL)

// Rounded t / 255 in each 16-bit lane, for t up to 255 × 255. Nothing overflows even at that
// limit: 65025 + 128 = 65153, plus 254 is 65407, and the shift gives 255.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Div255x8(__m256i t) {
  t = _mm256_add_epi16(t, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// Alpha is the highest of a pixel's four 16-bit lanes. The low shuffle copies it across the first
// pixel of each 128-bit half, the high shuffle across the second.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i SpreadAlpha8(__m256i wide) {
  return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(wide, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// Unpacking and packing both work within 128-bit halves, so pixels come back in their order.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Over8(__m256i s, __m256i d) {
  const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(255);
  const __m256i sLo = _mm256_unpacklo_epi8(s, zero), sHi = _mm256_unpackhi_epi8(s, zero);
  const __m256i aLo = SpreadAlpha8(sLo), aHi = SpreadAlpha8(sHi);
  // The two weights add up to 255, so each sum is at most 255 × 255 and fits an unsigned 16-bit
  // lane, as Div255x8 requires.
  const __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(sLo, aLo),
                                      _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(full, aLo)));
  const __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(sHi, aHi),
                                      _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(full, aHi)));
  return _mm256_packus_epi16(Div255x8(lo), Div255x8(hi));
}

// Mul8 adds 127 before dividing where Div255x8 adds 128, yet they agree: 255 is odd, so no product
// lies exactly halfway between two results. Both turn 127 into 0 and 128 into 1.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Modulate8(__m256i t, __m256i wideColor) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lo = _mm256_mullo_epi16(_mm256_unpacklo_epi8(t, zero), wideColor);
  const __m256i hi = _mm256_mullo_epi16(_mm256_unpackhi_epi8(t, zero), wideColor);
  return _mm256_packus_epi16(Div255x8(lo), Div255x8(hi));
}

// `alpha` is compared in place, so it must already sit in the top byte. The mask has one bit per
// byte, and all 32 set read as -1.
[[gnu::target("avx2"), gnu::always_inline]] inline bool AllAlpha8(__m256i t, __m256i alphaMask, __m256i alpha) {
  return _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(t, alphaMask), alpha)) == -1;
}

// kWhite drops the modulation, since multiplying by 255 and dividing by 255 changes no channel.
template <bool kWhite>
[[gnu::target("avx2")]] void ModulateOverAvx2(uint32_t* dst, int64_t n, uint32_t diffuse, const uint32_t* src) {
  const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u)), zero = _mm256_setzero_si256();
  const __m256i wideColor = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(diffuse)), zero);
  int64_t k = 0;
  for (; k + 8 <= n; k += 8) {
    __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + k));
    if (AllAlpha8(t, alphaMask, zero)) continue;
    if (!kWhite) {
      t = Modulate8(t, wideColor);
      // Modulation can round a faint alpha down to nothing: 1 × 100 / 255 gives 0. Hence the
      // second test.
      if (AllAlpha8(t, alphaMask, zero)) continue;
    }
    __m256i* out = reinterpret_cast<__m256i*>(dst + k);
    // An opaque block is stored without reading the destination. Mixed blocks need no special
    // case, as the blend itself yields the destination at alpha 0 and the source at alpha 255.
    _mm256_storeu_si256(out, AllAlpha8(t, alphaMask, alphaMask) ? t : Over8(t, _mm256_loadu_si256(out)));
  }
  if (k == n) return;
  // The last one to seven pixels, masked: lanes past the end are neither read nor written (a
  // transparent texel there would leave the destination as it is anyway).
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  // With three pixels left, lanes 0 to 2 compare as all ones and the others as zero; the masked
  // loads and the store look at each lane's top bit.
  const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(n - k)), lane);
  __m256i t = _mm256_maskload_epi32(reinterpret_cast<const int*>(src + k), mask);
  if (!kWhite) t = Modulate8(t, wideColor);
  int* out = reinterpret_cast<int*>(dst + k);
  _mm256_maskstore_epi32(out, mask, Over8(t, _mm256_maskload_epi32(out, mask)));
}

// Four pixels' plane values in 64-bit lanes, stepped four columns at a time exactly as
// ExactPlane::NextX steps one, and turned into clamped texel indices.
class PlaneLanes {
 public:
  // Lanes 0 to 3 start at the first pixel and its three successors. Of `four` only the step is
  // used, so its position is irrelevant, but it must share the denominator of `first`.
  [[gnu::target("avx2")]] PlaneLanes(const ExactPlane& first, const ExactPlane& four, int32_t size) {
    ExactPlane p = first;
    alignas(32) int64_t q[4], r[4];
    for (int i = 0; i < 4; ++i, p.NextX()) {
      q[i] = static_cast<int64_t>(p.Quotient());
      r[i] = p.Remainder();
    }
    q_ = _mm256_load_si256(reinterpret_cast<const __m256i*>(q));
    r_ = _mm256_load_si256(reinterpret_cast<const __m256i*>(r));
    dq_ = _mm256_set1_epi64x(static_cast<int64_t>(four.QuotientStepX()));
    dr_ = _mm256_set1_epi64x(four.RemainderStepX());
    den_ = _mm256_set1_epi64x(first.Denominator());
    // AVX2 compares 64-bit lanes only for greater-than, so r >= den is tested as r > den - 1.
    denLess1_ = _mm256_set1_epi64x(first.Denominator() - 1);
    // The largest coordinate still inside the last texel: for size 4 it is 1023, and 1023 >> 8 is
    // 3.
    max_ = _mm256_set1_epi64x((static_cast<int64_t>(size) << kTexelFractionBits) - 1);
  }
  // clamp(q >> kTexelFractionBits, 0, size − 1) per lane.
  [[gnu::target("avx2"), gnu::always_inline]] __m256i Index() const {
    // Negative coordinates become 0 before the shift. That matters because AVX2 has no arithmetic
    // 64-bit right shift, and the logical one would turn a negative value into a huge index.
    __m256i q = _mm256_andnot_si256(_mm256_cmpgt_epi64(_mm256_setzero_si256(), q_), q_);
    q = _mm256_blendv_epi8(q, max_, _mm256_cmpgt_epi64(q, max_));
    return _mm256_srli_epi64(q, kTexelFractionBits);
  }
  // Lane 0, as a plane like `proto`.
  [[gnu::target("avx2")]] ExactPlane First(const ExactPlane& proto) const {
    return proto.WithState(static_cast<uint64_t>(_mm256_extract_epi64(q_, 0)), _mm256_extract_epi64(r_, 0));
  }
  [[gnu::target("avx2"), gnu::always_inline]] void Next() {
    q_ = _mm256_add_epi64(q_, dq_);
    r_ = _mm256_add_epi64(r_, dr_);
    // One correction is enough, because remainder and step are both below the denominator. With
    // den 5, remainder 4 and step 3, the sum 7 becomes 2 with a carry. The carry mask is -1, so
    // subtracting it from the quotient adds one.
    const __m256i carry = _mm256_cmpgt_epi64(r_, denLess1_);
    r_ = _mm256_sub_epi64(r_, _mm256_and_si256(carry, den_));
    q_ = _mm256_sub_epi64(q_, carry);
  }

 private:
  __m256i q_, r_, dq_, dr_, den_, denLess1_, max_;
};

// Returns how many pixels it did (a multiple of four); `u` and `v` are moved past them.
[[gnu::target("avx2")]] int64_t GatherTexelsAvx2(uint32_t* out, int64_t n, ExactPlane& u, ExactPlane& v,
                                                 const ExactPlane& u4, const ExactPlane& v4, const uint32_t* texels,
                                                 int32_t w, int32_t h) {
  PlaneLanes us(u, u4, w), vs(v, v4, h);
  // The multiply below reads only the low 32 bits of each lane, which suffices for a clamped row
  // and a 32-bit width.
  const __m256i width = _mm256_set1_epi64x(w);
  int64_t k = 0;
  alignas(32) int64_t index[4];
  for (; k + 4 <= n; k += 4, us.Next(), vs.Next()) {
    // Four plain loads beat the gather instruction on the processors we run on.
    _mm256_store_si256(reinterpret_cast<__m256i*>(index),
                       _mm256_add_epi64(_mm256_mul_epu32(vs.Index(), width), us.Index()));
    for (int i = 0; i < 4; ++i) out[k + i] = texels[index[i]];
  }
  // Lane 0 now stands at pixel k, so the caller's scalar loop can carry on from there.
  u = us.First(u);
  v = vs.First(v);
  return k;
}

#endif

template <bool kWhite>
void ModulateOverVector(uint32_t* dst, int64_t n, uint32_t diffuse, const uint32_t* src) {
#if defined(__SSE2__)
  // The load is unaligned because a span may start at any texel.
  auto fetch4 = [src](int64_t k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + k)); };
#else
  auto fetch4 = [](int64_t k) { return k; };
#endif
  ModulateOverSpan<kWhite>(dst, n, diffuse, fetch4, [src](int64_t k) { return src[k]; });
}

}  // namespace

bool HasAvx2() {
#if defined(VELMORA_AVX2_KERNEL)
  // The environment is read on the first call only, and the variable counts as set whatever its
  // value.
  static const bool has = __builtin_cpu_supports("avx2") && !std::getenv("VELMORA_NO_AVX2");
  return has;
#else
  return false;
#endif
}

// w and h must be at least 1, or the clamps below would have an upper bound under their lower one.
void GatherTexels(uint32_t* out, int64_t n, const ExactPlane& u, const ExactPlane& v, const ExactPlane& u4,
                  const ExactPlane& v4, const uint32_t* texels, int32_t w, int32_t h) {
  int64_t k = 0;
  ExactPlane pu = u, pv = v;
#if defined(VELMORA_AVX2_KERNEL)
  if (HasAvx2() && n >= 8) k = GatherTexelsAvx2(out, n, pu, pv, u4, v4, texels, w, h);
#else
  (void)u4, (void)v4;
#endif
  // Finishes what the vector loop left, or does the whole span: with AVX2, n = 11 leaves three
  // pixels here, while n = 7 is done entirely here.
  for (; k < n; ++k, pu.NextX(), pv.NextX()) {
    const int64_t tx = std::clamp<int64_t>(pu.Value() >> kTexelFractionBits, 0, w - 1);
    const int64_t ty = std::clamp<int64_t>(pv.Value() >> kTexelFractionBits, 0, h - 1);
    out[k] = texels[static_cast<size_t>(ty) * static_cast<size_t>(w) + static_cast<size_t>(tx)];
  }
}

void ModulateOverContiguous(uint32_t* dst, int64_t n, uint32_t diffuse, const uint32_t* src) {
  const bool white = diffuse == 0xFFFFFFFFu;
#if defined(VELMORA_AVX2_KERNEL)
  if (HasAvx2())
    return white ? ModulateOverAvx2<true>(dst, n, diffuse, src) : ModulateOverAvx2<false>(dst, n, diffuse, src);
#endif
  white ? ModulateOverVector<true>(dst, n, diffuse, src) : ModulateOverVector<false>(dst, n, diffuse, src);
}

}  // namespace platform::pixel
