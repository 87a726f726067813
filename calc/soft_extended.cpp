#include "calc/soft_extended.h"

#include <algorithm>
#include <boost/multiprecision/cpp_int.hpp>
#include <limits>
#include <ostream>
#include <string>

namespace pinloom::calc {

namespace {

namespace mp = boost::multiprecision;
using Value = SoftExtended::Value;
// Holds every product of two values exactly, every sum of two values at most 65 binary places
// apart exactly, and a quotient correctly rounded far below the format's last place (so that its
// rounding can never make a tie out of a value that is not one).
using Wide = mp::number<mp::cpp_bin_float<192, mp::digit_base_2, void, std::int32_t, -60000, 60000>,
                        mp::et_off>;

// The weight of a subnormal's lowest bit, and the first power of two that overflows.
constexpr int kLowestBitExponent = -16445;
constexpr int kOverflowExponent = 16384;

Value SignedZero(bool negative) {
  return negative ? -Value(0) : Value(0);
}

Value Infinity(bool negative) {
  const Value inf = std::numeric_limits<Value>::infinity();
  return negative ? -inf : inf;
}

// An exact result, or one correctly rounded to 192 bits, rounded once into the format.
Value RoundIntoFormat(const Wide& w) {
  if (mp::isnan(w)) return std::numeric_limits<Value>::quiet_NaN();
  const bool negative = mp::signbit(w) != 0;
  if (mp::isinf(w)) return Infinity(negative);
  if (w == 0) return SignedZero(negative);
  int exponent = 0;
  mp::frexp(w, &exponent);  // 2^(exponent-1) <= |w| < 2^exponent
  // 64 bits below the leading one, fewer where the value is subnormal.
  const int unit = std::max(exponent - 64, kLowestBitExponent);
  const Wide scaled = mp::ldexp(mp::abs(w), -unit);
  Wide whole = mp::floor(scaled);
  const Wide rest = scaled - whole;
  if (rest > 0.5 || (rest == 0.5 && (whole.convert_to<std::uint64_t>() & 1) != 0)) whole += 1;
  if (whole == 0) return SignedZero(negative);
  const Value magnitude = mp::ldexp(Value(whole), unit);
  int resultExponent = 0;
  mp::frexp(magnitude, &resultExponent);
  if (resultExponent > kOverflowExponent) return Infinity(negative);
  return negative ? -magnitude : magnitude;
}

int BinaryExponent(const Value& v) {
  int exponent = 0;
  mp::frexp(v, &exponent);
  return exponent;
}

bool IsFiniteNonZero(const Value& v) {
  return v != 0 && !mp::isnan(v) && !mp::isinf(v);
}

}  // namespace

SoftExtended SoftExtended::FromParts(std::uint64_t significand, int exponent, bool negative) {
  const Wide magnitude = mp::ldexp(Wide(significand), exponent);
  return SoftExtended(RoundIntoFormat(negative ? -magnitude : magnitude));
}

SoftExtended operator+(const SoftExtended& a, const SoftExtended& b) {
  const Value& x = a.value_;
  const Value& y = b.value_;
  if (x == 0 && y == 0) return SoftExtended(SignedZero(mp::signbit(x) && mp::signbit(y)));
  if (IsFiniteNonZero(x) && IsFiniteNonZero(y)) {
    // An addend 66 or more binary places below the other is less than half a unit in its last
    // place, even just below a power of two: the larger one is the sum.
    const int gap = BinaryExponent(x) - BinaryExponent(y);
    if (gap >= 66) return a;
    if (gap <= -66) return b;
  }
  return SoftExtended(RoundIntoFormat(Wide(x) + Wide(y)));
}

SoftExtended operator*(const SoftExtended& a, const SoftExtended& b) {
  const Value& x = a.value_;
  const Value& y = b.value_;
  const bool negative = mp::signbit(x) != mp::signbit(y);
  if ((x == 0 && !mp::isnan(y) && !mp::isinf(y)) || (y == 0 && !mp::isnan(x) && !mp::isinf(x))) {
    return SoftExtended(SignedZero(negative));
  }
  return SoftExtended(RoundIntoFormat(Wide(x) * Wide(y)));
}

SoftExtended operator/(const SoftExtended& a, const SoftExtended& b) {
  const Value& x = a.value_;
  const Value& y = b.value_;
  const bool negative = mp::signbit(x) != mp::signbit(y);
  if (!mp::isnan(x) && !mp::isnan(y)) {
    if (x == 0 && y != 0) return SoftExtended(SignedZero(negative));
    if (y == 0 && x != 0) return SoftExtended(Infinity(negative));
    if (mp::isinf(y) && !mp::isinf(x)) return SoftExtended(SignedZero(negative));
  }
  return SoftExtended(RoundIntoFormat(Wide(x) / Wide(y)));
}

bool IsNan(const SoftExtended& x) {
  return mp::isnan(x.value_);
}

bool IsInf(const SoftExtended& x) {
  return mp::isinf(x.value_);
}

bool SignBit(const SoftExtended& x) {
  return mp::signbit(x.value_) != 0;
}

SoftExtended Abs(const SoftExtended& x) {
  return SoftExtended(mp::abs(x.value_));
}

std::int64_t RoundToInt64(const SoftExtended& x) {
  const Wide w(x.value_);
  Wide whole = mp::floor(w);
  const Wide rest = w - whole;
  if (rest > 0.5 || (rest == 0.5 && mp::fmod(whole, Wide(2)) != 0)) whole += 1;
  return whole.convert_to<std::int64_t>();
}

SoftExtended ReadSoftDecimal(std::string_view text) {
  bool negative = false;
  mp::cpp_int digits = 0;
  unsigned fractionDigits = 0;
  bool fraction = false;
  for (const char ch : text) {
    if (ch == '-' || ch == '+') {
      negative = ch == '-';
    } else if (ch == '.') {
      fraction = true;
    } else {
      digits = digits * 10 + (ch - '0');
      if (fraction) ++fractionDigits;
    }
  }
  if (digits == 0) return SoftExtended(SignedZero(negative));

  // digits / 10^fractionDigits as an integer quotient of at least 67 bits, times a power of two;
  // a non-zero remainder is kept as a sticky lowest bit, below the bit that decides the rounding.
  const mp::cpp_int denominator = mp::pow(mp::cpp_int(10), fractionDigits);
  const long long shift = std::max(0LL, 67 + static_cast<long long>(mp::msb(denominator)) -
                                            static_cast<long long>(mp::msb(digits)));
  mp::cpp_int quotient;
  mp::cpp_int remainder;
  mp::divide_qr(mp::cpp_int(digits << static_cast<unsigned>(shift)), denominator, quotient,
                remainder);
  bool sticky = remainder != 0;
  long long exponent = -shift;
  const auto bits = static_cast<long long>(mp::msb(quotient)) + 1;
  if (bits > 70) {
    const auto drop = static_cast<unsigned>(bits - 70);
    const mp::cpp_int kept = quotient >> drop;
    sticky = sticky || (kept << drop) != quotient;
    quotient = kept;
    exponent += drop;
  }
  if (sticky) quotient |= 1;
  // Far beyond either end of the range the value is infinite or zero anyway.
  exponent = std::clamp(exponent, -40000LL, 40000LL);
  // At most 70 bits, taken over in two halves (exact).
  const auto high = static_cast<std::uint64_t>(quotient >> 64);
  const auto low = static_cast<std::uint64_t>(quotient & std::numeric_limits<std::uint64_t>::max());
  const Wide whole = mp::ldexp(Wide(high), 64) + Wide(low);
  const Wide magnitude = mp::ldexp(whole, static_cast<int>(exponent));
  return SoftExtended(RoundIntoFormat(negative ? -magnitude : magnitude));
}

std::ostream& operator<<(std::ostream& out, const SoftExtended& x) {
  const Value& v = x.value_;
  if (mp::isnan(v)) return out << "nan";
  if (mp::signbit(v)) out << '-';
  if (mp::isinf(v)) return out << "inf";
  if (v == 0) return out << "0x0p+0";
  int exponent = 0;
  const Value fraction = mp::frexp(mp::abs(v), &exponent);
  const auto significand = mp::ldexp(fraction, 64).convert_to<std::uint64_t>();
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "0x%016llxp%+d",
                static_cast<unsigned long long>(significand), exponent - 64);
  return out << buffer;
}

}  // namespace pinloom::calc
