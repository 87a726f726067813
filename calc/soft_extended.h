// The extended real format in software, for targets whose long double is something else.
#pragma once

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cstdint>
#include <iosfwd>
#include <string_view>

namespace pinloom::calc {

// 64-bit significand, 15-bit exponent, subnormals down to 2^-16445, round to nearest even,
// overflow to infinity: bit for bit what x87 long double gives for the operations below. Boost's
// cpp_bin_float holds the values (its exponent range is wider, so that subnormals fit); every
// operation is done exactly, or correctly rounded to far more bits, in a wider cpp_bin_float and
// rounded once into this format here, since cpp_bin_float alone neither keeps subnormals nor, in
// Boost 1.74, rounds every sum correctly.
class SoftExtended {
 public:
  using Value = boost::multiprecision::number<
      boost::multiprecision::cpp_bin_float<64, boost::multiprecision::digit_base_2, void,
                                           std::int32_t, -16600, 16600>,
      boost::multiprecision::et_off>;

  SoftExtended() = default;
  // Exact: every float, double and 64-bit integer is a value of the format. (No long double: its
  // layout is what this type stands in for.)
  SoftExtended(float value) : value_(value) {}          // NOLINT(google-explicit-constructor)
  SoftExtended(double value) : value_(value) {}         // NOLINT(google-explicit-constructor)
  SoftExtended(int value) : value_(value) {}            // NOLINT(google-explicit-constructor)
  SoftExtended(std::int64_t value) : value_(value) {}   // NOLINT(google-explicit-constructor)
  SoftExtended(std::uint64_t value) : value_(value) {}  // NOLINT(google-explicit-constructor)

  // significand × 2^exponent, rounded into the format.
  static SoftExtended FromParts(std::uint64_t significand, int exponent, bool negative);

  // Rounded to single precision (to nearest even), and cut toward zero to an integer; the integer
  // must fit.
  explicit operator float() const { return value_.convert_to<float>(); }
  explicit operator std::int32_t() const { return value_.convert_to<std::int32_t>(); }
  explicit operator std::int64_t() const { return value_.convert_to<std::int64_t>(); }
  explicit operator std::uint64_t() const { return value_.convert_to<std::uint64_t>(); }

  friend SoftExtended operator+(const SoftExtended& a, const SoftExtended& b);
  friend SoftExtended operator-(const SoftExtended& a, const SoftExtended& b) { return a + -b; }
  friend SoftExtended operator*(const SoftExtended& a, const SoftExtended& b);
  friend SoftExtended operator/(const SoftExtended& a, const SoftExtended& b);
  friend SoftExtended operator-(const SoftExtended& a) { return SoftExtended(-a.value_); }
  SoftExtended& operator+=(const SoftExtended& b) { return *this = *this + b; }
  SoftExtended& operator*=(const SoftExtended& b) { return *this = *this * b; }
  SoftExtended& operator/=(const SoftExtended& b) { return *this = *this / b; }

  friend bool operator==(const SoftExtended& a, const SoftExtended& b) {
    return a.value_ == b.value_;
  }
  friend bool operator<(const SoftExtended& a, const SoftExtended& b) {
    return a.value_ < b.value_;
  }
  friend bool operator>(const SoftExtended& a, const SoftExtended& b) {
    return a.value_ > b.value_;
  }
  friend bool operator<=(const SoftExtended& a, const SoftExtended& b) {
    return a.value_ <= b.value_;
  }
  friend bool operator>=(const SoftExtended& a, const SoftExtended& b) {
    return a.value_ >= b.value_;
  }

  friend bool IsNan(const SoftExtended& x);
  friend bool IsInf(const SoftExtended& x);
  friend bool SignBit(const SoftExtended& x);
  friend SoftExtended Abs(const SoftExtended& x);
  friend std::int64_t RoundToInt64(const SoftExtended& x);
  friend SoftExtended ReadSoftDecimal(std::string_view text);
  friend std::ostream& operator<<(std::ostream& out, const SoftExtended& x);

 private:
  explicit SoftExtended(const Value& value) : value_(value) {}
  Value value_;
};

bool IsNan(const SoftExtended& x);
bool IsInf(const SoftExtended& x);
bool SignBit(const SoftExtended& x);
SoftExtended Abs(const SoftExtended& x);
// To the nearest integer, ties to even, as llrint does; the result must fit.
std::int64_t RoundToInt64(const SoftExtended& x);
// A validated "[+|-]digits[.digits]" text, rounded once (beyond the range: infinity), as strtold
// rounds it on x86-64.
SoftExtended ReadSoftDecimal(std::string_view text);

// The value in hexadecimal ("-0x1.8p+3"), for test messages.
std::ostream& operator<<(std::ostream& out, const SoftExtended& x);

}  // namespace pinloom::calc
