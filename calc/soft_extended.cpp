#include "calc/soft_extended.h"

#include <algorithm>
#include <bit>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <boost/multiprecision/cpp_int.hpp>
#include <cstdio>
#include <limits>
#include <ostream>

#include "calc/bit_cast.h"

namespace pinloom::calc {

namespace {

namespace mp = boost::multiprecision;
// Holds every value of the format exactly, every product of two exactly, every sum of two at most
// 65 binary places apart exactly, and a quotient correctly rounded far below the format's last
// place (so that its rounding can never make a tie out of a value that is not one).
using Wide = mp::number<mp::cpp_bin_float<192, mp::digit_base_2, void, std::int32_t, -60000, 60000>,
                        mp::et_off>;

// The weight of a subnormal's lowest bit, and the first power of two that overflows.
constexpr int kLowestBitExponent = -16445;
constexpr int kOverflowExponent = 16384;

}  // namespace

struct SoftExtendedAccess {
  static SoftExtended Finite(std::uint64_t significand, int exponent, bool negative) {
    SoftExtended x;
    x.negative_ = negative;
    if (significand == 0) return x;
    const int shift = std::countl_zero(significand);
    x.significand_ = significand << shift;
    x.exponent_ = exponent - shift;
    return x;
  }

  static Wide ToWide(const SoftExtended& x) {
    Wide w;
    if (x.kind_ == SoftExtended::Kind::kNan) {
      w = std::numeric_limits<Wide>::quiet_NaN();
    } else if (x.kind_ == SoftExtended::Kind::kInfinity) {
      w = std::numeric_limits<Wide>::infinity();
    } else {
      w = mp::ldexp(Wide(x.significand_), x.exponent_);
    }
    return x.negative_ ? -w : w;
  }

  static int LeadingExponent(const SoftExtended& x) { return x.exponent_ + 64; }
  static bool IsFiniteNonZero(const SoftExtended& x) {
    return x.kind_ == SoftExtended::Kind::kFinite && x.significand_ != 0;
  }
  static bool IsZero(const SoftExtended& x) {
    return x.kind_ == SoftExtended::Kind::kFinite && x.significand_ == 0;
  }

  // An exact result, or one correctly rounded to 192 bits, rounded once into the format.
  static SoftExtended Round(const Wide& w) {
    if (mp::isnan(w)) return SoftExtended::NaN();
    const bool negative = mp::signbit(w) != 0;
    if (mp::isinf(w)) return SoftExtended::Infinity(negative);
    if (w == 0) return Finite(0, 0, negative);
    int exponent = 0;
    mp::frexp(w, &exponent);  // 2^(exponent-1) <= |w| < 2^exponent
    // 64 bits below the leading one, fewer where the value is subnormal.
    const int unit = std::max(exponent - 64, kLowestBitExponent);
    const Wide scaled = mp::ldexp(mp::abs(w), -unit);
    const Wide whole = mp::floor(scaled);
    const Wide rest = scaled - whole;
    auto significand = whole.convert_to<std::uint64_t>();
    int resultUnit = unit;
    if (rest > 0.5 || (rest == 0.5 && (significand & 1) != 0)) {
      if (++significand == 0) {  // carried into a new power of two
        significand = std::uint64_t{1} << 63;
        ++resultUnit;
      }
    }
    if (significand == 0) return Finite(0, 0, negative);
    const int leading = resultUnit + 64 - std::countl_zero(significand);
    if (leading > kOverflowExponent) return SoftExtended::Infinity(negative);
    return Finite(significand, resultUnit, negative);
  }
};

namespace {
using Access = SoftExtendedAccess;
}  // namespace

SoftExtended::SoftExtended(double value) {
  const auto bits = BitCast<std::uint64_t>(value);
  negative_ = (bits >> 63) != 0;
  const auto field = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (field == 0x7FF) {
    kind_ = fraction != 0 ? Kind::kNan : Kind::kInfinity;
    return;
  }
  *this = field == 0 ? Access::Finite(fraction, -1074, negative_)
                     : Access::Finite(fraction | (std::uint64_t{1} << 52), field - 1075, negative_);
}

SoftExtended::SoftExtended(long long value) {
  const bool negative = value < 0;
  // The magnitude of the most negative value too, without overflow.
  const std::uint64_t magnitude =
      negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
  *this = Access::Finite(magnitude, 0, negative);
}

SoftExtended::SoftExtended(long value) : SoftExtended(static_cast<long long>(value)) {}

SoftExtended::SoftExtended(unsigned long long value) {
  *this = Access::Finite(value, 0, false);
}

SoftExtended::SoftExtended(unsigned long value)
    : SoftExtended(static_cast<unsigned long long>(value)) {}

SoftExtended SoftExtended::NaN() {
  SoftExtended x;
  x.kind_ = Kind::kNan;
  return x;
}

SoftExtended SoftExtended::Infinity(bool negative) {
  SoftExtended x;
  x.kind_ = Kind::kInfinity;
  x.negative_ = negative;
  return x;
}

SoftExtended SoftExtended::FromParts(std::uint64_t significand, int exponent, bool negative) {
  const Wide magnitude = mp::ldexp(Wide(significand), exponent);
  return Access::Round(negative ? -magnitude : magnitude);
}

SoftExtended::operator float() const {
  return Access::ToWide(*this).convert_to<float>();
}

SoftExtended::operator std::int32_t() const {
  return Access::ToWide(*this).convert_to<std::int32_t>();
}

SoftExtended::operator std::int64_t() const {
  return Access::ToWide(*this).convert_to<std::int64_t>();
}

SoftExtended::operator std::uint64_t() const {
  return Access::ToWide(*this).convert_to<std::uint64_t>();
}

SoftExtended::Order SoftExtended::Compare(const SoftExtended& a, const SoftExtended& b) {
  if (a.kind_ == Kind::kNan || b.kind_ == Kind::kNan) return Order::kUnordered;
  if (Access::IsZero(a) && Access::IsZero(b)) return Order::kEqual;
  // Ordered by magnitude: zero, then finite values by exponent and significand, then infinity.
  const auto magnitudeOrder = [](const SoftExtended& x, const SoftExtended& y) {
    const auto rank = [](const SoftExtended& v) {
      return v.kind_ == Kind::kInfinity ? 2 : (v.significand_ == 0 ? 0 : 1);
    };
    if (rank(x) != rank(y)) return rank(x) < rank(y) ? Order::kLess : Order::kGreater;
    if (rank(x) != 1) return Order::kEqual;
    if (x.exponent_ != y.exponent_)
      return x.exponent_ < y.exponent_ ? Order::kLess : Order::kGreater;
    if (x.significand_ != y.significand_) {
      return x.significand_ < y.significand_ ? Order::kLess : Order::kGreater;
    }
    return Order::kEqual;
  };
  const bool aNegative = a.negative_ && !Access::IsZero(a);
  const bool bNegative = b.negative_ && !Access::IsZero(b);
  if (aNegative != bNegative) return aNegative ? Order::kLess : Order::kGreater;
  const Order order = magnitudeOrder(a, b);
  if (!aNegative || order == Order::kEqual) return order;
  return order == Order::kLess ? Order::kGreater : Order::kLess;
}

SoftExtended operator+(const SoftExtended& a, const SoftExtended& b) {
  if (Access::IsZero(a) && Access::IsZero(b)) {
    return Access::Finite(0, 0, SignBit(a) && SignBit(b));
  }
  if (Access::IsFiniteNonZero(a) && Access::IsFiniteNonZero(b)) {
    // An addend 66 or more binary places below the other is less than half a unit in its last
    // place, even just below a power of two: the larger one is the sum.
    const int gap = Access::LeadingExponent(a) - Access::LeadingExponent(b);
    if (gap >= 66) return a;
    if (gap <= -66) return b;
  }
  return Access::Round(Access::ToWide(a) + Access::ToWide(b));
}

SoftExtended operator*(const SoftExtended& a, const SoftExtended& b) {
  const bool negative = SignBit(a) != SignBit(b);
  if ((Access::IsZero(a) && Access::IsFiniteNonZero(b)) ||
      (Access::IsZero(b) && Access::IsFiniteNonZero(a)) ||
      (Access::IsZero(a) && Access::IsZero(b))) {
    return Access::Finite(0, 0, negative);
  }
  return Access::Round(Access::ToWide(a) * Access::ToWide(b));
}

SoftExtended operator/(const SoftExtended& a, const SoftExtended& b) {
  const bool negative = SignBit(a) != SignBit(b);
  if (!IsNan(a) && !IsNan(b)) {
    if (Access::IsZero(a) && !Access::IsZero(b)) return Access::Finite(0, 0, negative);
    if (Access::IsZero(b) && !Access::IsZero(a)) return SoftExtended::Infinity(negative);
    if (IsInf(b) && !IsInf(a)) return Access::Finite(0, 0, negative);
  }
  return Access::Round(Access::ToWide(a) / Access::ToWide(b));
}

std::int64_t RoundToInt64(const SoftExtended& x) {
  const Wide w = Access::ToWide(x);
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
  if (digits == 0) return Access::Finite(0, 0, negative);

  // digits / 10^fractionDigits as an integer quotient of at least 67 bits, times a power of two;
  // a non-zero remainder is kept as a sticky lowest bit, below the bit that decides the rounding.
  mp::cpp_int denominator = 1;
  for (unsigned i = 0; i < fractionDigits; ++i) denominator *= 10;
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
  return Access::Round(negative ? -magnitude : magnitude);
}

std::ostream& operator<<(std::ostream& out, const SoftExtended& x) {
  if (IsNan(x)) return out << "nan";
  if (SignBit(x)) out << '-';
  if (IsInf(x)) return out << "inf";
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "0x%016llxp%+d",
                static_cast<unsigned long long>(x.significand_), x.exponent_);
  return out << buffer;
}

}  // namespace pinloom::calc
