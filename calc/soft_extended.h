// The extended real format in software, for targets whose long double is something else.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string_view>

namespace pinloom::calc {

// 64-bit significand, 15-bit exponent, subnormals down to 2^-16445, round to nearest even,
// overflow to infinity: bit for bit what x87 long double gives for the operations below. The
// arithmetic is Boost.Multiprecision's (in the source file only, so that no includer parses it):
// each operation is done exactly, or correctly rounded to far more bits, and rounded once into
// this format, since cpp_bin_float alone neither keeps subnormals nor, in Boost 1.74, rounds every
// sum correctly.
class SoftExtended {
 public:
  constexpr SoftExtended() = default;
  // Implicit, as between the built-in types, and exact: every float, double and 64-bit integer is
  // a value of the format. (No long double: its layout is what this type stands in for.)
  SoftExtended(float value) : SoftExtended(static_cast<double>(value)) {}
  SoftExtended(double value);
  SoftExtended(int value) : SoftExtended(static_cast<std::int64_t>(value)) {}
  SoftExtended(long value);
  SoftExtended(long long value);
  SoftExtended(unsigned long value);
  SoftExtended(unsigned long long value);

  // significand × 2^exponent, rounded into the format.
  static SoftExtended FromParts(std::uint64_t significand, int exponent, bool negative);

  // Rounded to single precision (to nearest even), and cut toward zero to an integer; the integer
  // must fit.
  explicit operator float() const;
  explicit operator std::int32_t() const;
  explicit operator std::int64_t() const;
  explicit operator std::uint64_t() const;

  friend SoftExtended operator+(const SoftExtended& a, const SoftExtended& b);
  friend SoftExtended operator-(const SoftExtended& a, const SoftExtended& b) { return a + -b; }
  friend SoftExtended operator*(const SoftExtended& a, const SoftExtended& b);
  friend SoftExtended operator/(const SoftExtended& a, const SoftExtended& b);
  friend SoftExtended operator-(SoftExtended a) {
    a.negative_ = !a.negative_;
    return a;
  }
  SoftExtended& operator+=(const SoftExtended& b) { return *this = *this + b; }
  SoftExtended& operator*=(const SoftExtended& b) { return *this = *this * b; }
  SoftExtended& operator/=(const SoftExtended& b) { return *this = *this / b; }

  // IEEE comparisons: NaN is unordered, the two zeros are equal.
  friend bool operator==(const SoftExtended& a, const SoftExtended& b) {
    return Compare(a, b) == Order::kEqual;
  }
  friend bool operator<(const SoftExtended& a, const SoftExtended& b) {
    return Compare(a, b) == Order::kLess;
  }
  friend bool operator>(const SoftExtended& a, const SoftExtended& b) { return b < a; }
  friend bool operator<=(const SoftExtended& a, const SoftExtended& b) {
    const Order order = Compare(a, b);
    return order == Order::kLess || order == Order::kEqual;
  }
  friend bool operator>=(const SoftExtended& a, const SoftExtended& b) { return b <= a; }

  friend bool IsNan(const SoftExtended& x) { return x.kind_ == Kind::kNan; }
  friend bool IsInf(const SoftExtended& x) { return x.kind_ == Kind::kInfinity; }
  friend bool SignBit(const SoftExtended& x) { return x.negative_; }
  friend SoftExtended Abs(SoftExtended x) {
    x.negative_ = false;
    return x;
  }
  // To the nearest integer, ties to even, as llrint does; the result must fit.
  friend std::int64_t RoundToInt64(const SoftExtended& x);
  // A validated "[+|-]digits[.digits]" text, rounded once (beyond the range: infinity), as
  // strtold rounds it on x86-64.
  friend SoftExtended ReadSoftDecimal(std::string_view text);
  // The value in hexadecimal ("-0x8000000000000000p-60"), for test messages.
  friend std::ostream& operator<<(std::ostream& out, const SoftExtended& x);

  static SoftExtended NaN();
  static SoftExtended Infinity(bool negative);

 private:
  enum class Kind : std::uint8_t { kFinite, kInfinity, kNan };
  enum class Order : std::uint8_t { kLess, kEqual, kGreater, kUnordered };
  static Order Compare(const SoftExtended& a, const SoftExtended& b);
  // The arithmetic's side (Boost) reads and builds values through these.
  friend struct SoftExtendedAccess;

  // Finite: significand × 2^exponent, the significand's top bit set unless it is zero (subnormals
  // are held normalised too; only their low bits are always zero).
  std::uint64_t significand_ = 0;
  std::int32_t exponent_ = 0;
  Kind kind_ = Kind::kFinite;
  bool negative_ = false;
};

bool IsNan(const SoftExtended& x);
bool IsInf(const SoftExtended& x);
bool SignBit(const SoftExtended& x);
SoftExtended Abs(SoftExtended x);
std::int64_t RoundToInt64(const SoftExtended& x);
SoftExtended ReadSoftDecimal(std::string_view text);
std::ostream& operator<<(std::ostream& out, const SoftExtended& x);

}  // namespace pinloom::calc
