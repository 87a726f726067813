// ReadInteger and ReadReal (with '.' and with ',') on any bytes. Each either gives a value or
// throws its conversion error naming the text. Accepted texts must be of the plain decimal forms
// the readers document; integer values must equal a digit-by-digit reading, real values must be
// the correctly rounded extended value of the decimal text (checked exactly with big integers).
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.h"
#include "calc/number_reading.h"
#include "fuzz/big_unsigned.h"
#include "fuzz/fuzz_check.h"

namespace {

using pinloom::fuzz::BigUnsigned;
using pinloom::fuzz::Check;
using pinloom::fuzz::Fail;
using pinloom::fuzz::IsDigit;

// [+|-] digits [separator digits] with at least one digit in all.
struct Decimal {
  bool negative = false;
  std::string_view integerDigits;
  std::string_view fractionDigits;
};

std::optional<Decimal> ParseDecimal(std::string_view text, char separator) {
  Decimal d;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    d.negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::size_t pos = 0;
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  d.integerDigits = text.substr(0, pos);
  if (pos < text.size() && text[pos] == separator) {
    const std::size_t start = ++pos;
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    d.fractionDigits = text.substr(start, pos - start);
  }
  if (pos != text.size() || d.integerDigits.size() + d.fractionDigits.size() == 0) {
    return std::nullopt;
  }
  return d;
}

// A non-negative extended value as significand × 2^exponent.
struct Binary {
  BigUnsigned significand;
  int exponent;
};
Binary Split(long double x) {
  int exponent = 0;
  const long double fraction = std::frexp(x, &exponent);
  const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  return {BigUnsigned(significand), exponent - 64};
}

// Compares 2 × digits / 10^fractionDigits with a + b, exactly.
int CompareTwiceWithSum(const BigUnsigned& digits, int fractionDigits, long double a,
                        long double b) {
  Binary x = Split(a);
  Binary y = Split(b);
  const int low = std::min(x.exponent, y.exponent);
  BigUnsigned sum =
      x.significand.ShiftLeft(x.exponent - low) + y.significand.ShiftLeft(y.exponent - low);
  BigUnsigned twice = digits;
  twice.MultiplySmall(2);
  if (low < 0) {
    twice.ShiftLeft(-low);
  } else {
    sum.ShiftLeft(low);
  }
  sum.MultiplyPowerOfTen(fractionDigits);
  return Compare(twice, sum);
}

bool EvenSignificand(long double x) {
  std::uint64_t significand = 0;
  std::memcpy(&significand, &x, sizeof significand);  // x87: the low eight bytes
  return (significand & 1) == 0;
}

// Whether magnitude is the decimal digits / 10^fractionDigits rounded to nearest, ties to even.
bool RoundedCorrectly(long double magnitude, const Decimal& d) {
  BigUnsigned digits;
  for (const std::string_view part : {d.integerDigits, d.fractionDigits}) {
    for (const char ch : part)
      digits.MultiplySmall(10).AddSmall(static_cast<std::uint32_t>(ch - '0'));
  }
  const int fractionDigits = static_cast<int>(d.fractionDigits.size());
  if (digits.IsZero()) return magnitude == 0;
  const long double up = std::nextafter(magnitude, std::numeric_limits<long double>::infinity());
  if (magnitude != 0) {
    const long double down = std::nextafter(magnitude, 0.0L);
    const int below = CompareTwiceWithSum(digits, fractionDigits, magnitude, down);
    if (below < 0 || (below == 0 && !EvenSignificand(magnitude))) return false;
  }
  if (std::isinf(up)) return true;
  const int above = CompareTwiceWithSum(digits, fractionDigits, magnitude, up);
  return above < 0 || (above == 0 && EvenSignificand(magnitude));
}

std::size_t SignificantIntegerDigits(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? 0 : digits.size() - first;
}

void CheckReal(std::string_view text, char separator) {
  namespace calc = pinloom::calc;
  const std::optional<Decimal> decimal = ParseDecimal(text, separator);
  const std::string error = pinloom::fuzz::RealError(text);
  try {
    const long double value = calc::ReadReal(text, separator);
    if (!decimal) Fail("ReadReal accepts only [+|-] digits [separator digits]", text);
    Check(std::isfinite(value), "ReadReal gives a finite value", text);
    Check(std::signbit(value) == decimal->negative || value == 0, "ReadReal keeps the sign", text);
    // Beyond about 4933 integer digits there is no extended value; below, the exact check.
    if (text.size() <= 80) {
      Check(RoundedCorrectly(std::fabs(value), *decimal), "ReadReal rounds correctly", text);
    }
  } catch (const pinloom::Error& e) {
    Check(pinloom::fuzz::SameMessage(e.what(), error), "ReadReal fails with its error", text);
    Check(!decimal.has_value() || SignificantIntegerDigits(decimal->integerDigits) >= 4933,
          "ReadReal rejects a decimal text only beyond the extended range", text);
  }

  // The frequency forms: what the field can hold, eight characters.
  if (text.size() > 8) return;
  try {
    const std::int32_t frequency = calc::IntegerFrequency(text, separator);
    if (!decimal) Fail("IntegerFrequency reads like ReadReal", text);
    std::int32_t whole = 0;
    for (const char ch : decimal->integerDigits) whole = whole * 10 + (ch - '0');
    Check(frequency == (decimal->negative ? -whole : whole), "IntegerFrequency cuts toward zero",
          text);
  } catch (const pinloom::Error& e) {
    Check(!decimal.has_value() && pinloom::fuzz::SameMessage(e.what(), error),
          "IntegerFrequency fails like ReadReal", text);
  }
  try {
    (void)calc::RealFrequency(text, separator);
    Check(decimal.has_value(), "RealFrequency reads like ReadReal", text);
  } catch (const pinloom::Error& e) {
    Check(!decimal.has_value() && pinloom::fuzz::SameMessage(e.what(), error),
          "RealFrequency fails like ReadReal", text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const std::optional<std::int32_t> expected = pinloom::fuzz::ReferenceInteger(text);
  try {
    const std::int32_t value = pinloom::calc::ReadInteger(text);
    if (!expected) Fail("ReadInteger accepts only [+|-] digits within 32 bits", text);
    Check(value == *expected, "ReadInteger reads the digits", text);
  } catch (const pinloom::Error& e) {
    Check(!expected.has_value(), "ReadInteger rejects only a text that is no 32-bit integer", text);
    Check(pinloom::fuzz::SameMessage(e.what(), pinloom::fuzz::IntegerError(text)),
          "ReadInteger fails with its error", text);
  }

  CheckReal(text, '.');
  CheckReal(text, ',');
  return 0;
}
