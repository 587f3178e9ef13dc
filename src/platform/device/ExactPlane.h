// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Exact integer arithmetic for interpolation (internal to the device).
#pragma once

#include <cstdint>

namespace platform {

using Int128 = __int128;

inline int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  const int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
inline int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }
inline int64_t FloorDiv(Int128 a, int64_t b) {
  if (a >= INT64_MIN && a <= INT64_MAX) return FloorDiv(static_cast<int64_t>(a), b);  // the cheap division
  const Int128 q = a / b;
  return static_cast<int64_t>((a % b != 0 && a < 0) ? q - 1 : q);
}

// An affine value num / den followed exactly over the pixel grid as quotient and remainder.
// The quotient is kept modulo 2^64: it may leave the 64-bit range between two pixels inside the
// triangle (moving through a row that is empty, say), but every value read is one inside it,
// which fits, so it comes out exact.
class ExactPlane {
 public:
  ExactPlane() = default;
  ExactPlane(Int128 num, int64_t den, int64_t stepX, int64_t stepY) : den_(den) {
    const int64_t q = FloorDiv(num, den);
    q_ = static_cast<uint64_t>(q);
    r_ = static_cast<int64_t>(num - static_cast<Int128>(q) * den);
    Split(stepX, dqx_, drx_);
    Split(stepY, dqy_, dry_);
  }
  int64_t Value() const { return static_cast<int64_t>(q_); }
  [[gnu::always_inline]] void NextX() {
    q_ += dqx_;
    r_ += drx_;
    const bool carry = r_ >= den_;
    r_ -= carry ? den_ : 0;
    q_ += carry;
  }
  [[gnu::always_inline]] void PrevX() {
    q_ -= dqx_;
    r_ -= drx_;
    const bool borrow = r_ < 0;
    r_ += borrow ? den_ : 0;
    q_ -= borrow;
  }
  [[gnu::always_inline]] void NextY() {
    q_ += dqy_;
    r_ += dry_;
    const bool carry = r_ >= den_;
    r_ -= carry ? den_ : 0;
    q_ += carry;
  }
  // The same plane stepping `stride` columns per NextX (stride ≤ 2^10).
  ExactPlane Strided(int64_t stride) const {
    ExactPlane p = *this;
    const int64_t rest = drx_ * stride, carry = rest / den_;
    p.dqx_ = dqx_ * static_cast<uint64_t>(stride) + static_cast<uint64_t>(carry);
    p.drx_ = rest - carry * den_;
    return p;
  }
  // The same plane at another pixel, given that pixel's quotient and remainder.
  ExactPlane WithState(uint64_t q, int64_t r) const {
    ExactPlane p = *this;
    p.q_ = q;
    p.r_ = r;
    return p;
  }
  // The raw state, for loops that follow several pixels at once.
  uint64_t Quotient() const { return q_; }
  int64_t Remainder() const { return r_; }
  uint64_t QuotientStepX() const { return dqx_; }
  int64_t RemainderStepX() const { return drx_; }
  int64_t Denominator() const { return den_; }
  // |columns| ≤ 2^10 and rows ≤ 2^10 keep the remainder sum within 2^62.
  void Move(int64_t columns, int64_t rows) {
    const int64_t rest = r_ + columns * drx_ + rows * dry_;
    const int64_t carry = FloorDiv(rest, den_);
    q_ += static_cast<uint64_t>(columns) * dqx_ + static_cast<uint64_t>(rows) * dqy_ + static_cast<uint64_t>(carry);
    r_ = rest - carry * den_;
  }

 private:
  void Split(int64_t step, uint64_t& q, int64_t& r) const {
    const int64_t whole = step == 0 ? 0 : FloorDiv(step, den_);
    q = static_cast<uint64_t>(whole);
    r = step - whole * den_;
  }
  uint64_t q_ = 0, dqx_ = 0, dqy_ = 0;
  int64_t r_ = 0, drx_ = 0, dry_ = 0, den_ = 1;
};

}  // namespace platform
