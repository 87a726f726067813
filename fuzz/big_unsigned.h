// A small unsigned big integer, enough to hold a float or a decimal text exactly and to round a
// quotient of two such numbers: the slow, exact side of the number checks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace pinloom::fuzz {

// The number is held in base 2^32. The highest limb is never zero and zero itself is an empty
// vector; Compare, IsZero and BitLength depend on this, so whatever can clear a top limb must call
// Trim.
class BigUnsigned {
 public:
  BigUnsigned() = default;
  explicit BigUnsigned(std::uint64_t value) {
    // Splits from the low end: 2^32 + 5 becomes the limbs 5 and 1, and 0 adds none.
    for (; value != 0; value >>= 32) limbs_.push_back(static_cast<std::uint32_t>(value));
  }

  bool IsZero() const { return limbs_.empty(); }

  BigUnsigned& MultiplySmall(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      // Cannot overflow: the largest product plus the largest carry is still below 2^64.
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    // Needed for a factor of 0, which leaves only zero limbs.
    Trim();
    return *this;
  }

  BigUnsigned& AddSmall(std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::size_t i = 0; carry != 0; ++i) {
      // Grows the number when the carry runs past the top, which also covers adding to zero.
      if (i == limbs_.size()) limbs_.push_back(0);
      const std::uint64_t sum = std::uint64_t{limbs_[i]} + carry;
      limbs_[i] = static_cast<std::uint32_t>(sum);
      carry = sum >> 32;
    }
    return *this;
  }

  BigUnsigned& MultiplyPowerOfTen(int exponent) {
    // 10^9 is the largest power of ten that fits in 32 bits. An exponent of 20 takes two of these
    // steps and two by ten; a negative one changes nothing.
    for (; exponent >= 9; exponent -= 9) MultiplySmall(1000000000);
    for (; exponent > 0; --exponent) MultiplySmall(10);
    return *this;
  }

  BigUnsigned& ShiftLeft(int bits) {
    if (IsZero() || bits == 0) return *this;
    const auto whole = static_cast<std::size_t>(bits / 32);
    const int part = bits % 32;
    std::vector<std::uint32_t> shifted(whole, 0);
    std::uint32_t carry = 0;
    for (const std::uint32_t limb : limbs_) {
      // A zero part is handled apart because shifting a 32-bit limb by 32 is undefined. A shift by
      // 33 gives one whole zero limb and a part of 1.
      shifted.push_back(part == 0 ? limb : (limb << part) | carry);
      carry = part == 0 ? 0 : limb >> (32 - part);
    }
    if (carry != 0) shifted.push_back(carry);
    limbs_ = std::move(shifted);
    return *this;
  }

  BigUnsigned& ShiftRightOne() {
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      // The lowest bit of the next limb becomes the top bit of this one; going upwards, that limb
      // is still unshifted when read.
      limbs_[i] = (limbs_[i] >> 1) | (i + 1 < limbs_.size() ? limbs_[i + 1] << 31 : 0);
    }
    Trim();
    return *this;
  }

  // Requires *this >= other.
  BigUnsigned& Subtract(const BigUnsigned& other) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::int64_t difference = std::int64_t{limbs_[i]} - borrow -
                                (i < other.limbs_.size() ? std::int64_t{other.limbs_[i]} : 0);
      borrow = difference < 0 ? 1 : 0;
      if (difference < 0) difference += std::int64_t{1} << 32;
      limbs_[i] = static_cast<std::uint32_t>(difference);
    }
    Trim();
    return *this;
  }

  friend BigUnsigned operator+(BigUnsigned a, const BigUnsigned& b) {
    // The extra limb takes the last carry, and Trim drops it again if unused.
    a.limbs_.resize(std::max(a.limbs_.size(), b.limbs_.size()) + 1, 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
      const std::uint64_t sum =
          std::uint64_t{a.limbs_[i]} + (i < b.limbs_.size() ? b.limbs_[i] : 0) + carry;
      a.limbs_[i] = static_cast<std::uint32_t>(sum);
      carry = sum >> 32;
    }
    a.Trim();
    return a;
  }

  friend int Compare(const BigUnsigned& a, const BigUnsigned& b) {
    // With no leading zero limbs, the longer number is the larger.
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

  // numerator / denominator rounded to nearest, ties to even; the quotient must be below 2^64
  // before rounding (the rounded one may reach 2^64).
  friend unsigned __int128 RoundedQuotient(BigUnsigned numerator, const BigUnsigned& denominator) {
    std::uint64_t quotient = 0;
    BigUnsigned step = denominator;
    // Binary long division: step runs from denominator * 2^63 down to the denominator, and each
    // step that fits sets its quotient bit. A quotient below 2^64 is what leaves a remainder
    // smaller than the denominator.
    step.ShiftLeft(63);
    for (int bit = 63; bit >= 0; --bit, step.ShiftRightOne()) {
      if (Compare(numerator, step) >= 0) {
        numerator.Subtract(step);
        quotient |= std::uint64_t{1} << bit;
      }
    }
    numerator.ShiftLeft(1);  // twice the remainder against the denominator
    const int half = Compare(numerator, denominator);
    // Wider than the quotient so that 2^64 - 1 can round up. For 7 / 2 the quotient is 3 and twice
    // the remainder equals the denominator, a tie, so the odd 3 becomes 4; 5 / 2 stays at 2.
    unsigned __int128 rounded = quotient;
    if (half > 0 || (half == 0 && (quotient & 1) != 0)) ++rounded;
    return rounded;
  }

  int BitLength() const {
    if (IsZero()) return 0;
    // The count of leading zeros is undefined for 0, which a trimmed top limb never is. Limbs 0
    // and 1 give 64 - 31 = 33 bits.
    return static_cast<int>(limbs_.size() * 32) - __builtin_clz(limbs_.back());
  }

 private:
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  std::vector<std::uint32_t> limbs_;  // least significant first
};

}  // namespace pinloom::fuzz
