// FormatFigure on any float bit pattern. The 18 digits are recomputed exactly with big integers,
// twice: once from the exact value, and once emulating the extended-format steps the figure format
// takes (the power of ten rounded to 64 bits, the scaled value rounded to 64 bits, then to an
// integer). The product must give the text of the emulated digits; the exact digits may differ
// from them by one unit in the 18th digit, where the extended rounding of the scaling decides.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "calc/bit_cast.h"
#include "calc/figure_format.h"
#include "fuzz/big_unsigned.h"
#include "fuzz/fuzz_check.h"

namespace {

using pinloom::fuzz::BigUnsigned;
using pinloom::fuzz::Check;

constexpr std::uint64_t kTen17 = 100000000000000000ULL;
constexpr std::uint64_t kTen18 = 10 * kTen17;
constexpr std::uint64_t kTen14 = 100000000000000ULL;
constexpr std::uint64_t kTen15 = 10 * kTen14;

BigUnsigned PowerOfTen(int exponent) {
  return BigUnsigned(1).MultiplyPowerOfTen(exponent);
}

// numerator / denominator, each times a power of two.
struct Ratio {
  BigUnsigned numerator;
  BigUnsigned denominator;
};
Ratio MakeRatio(BigUnsigned numerator, BigUnsigned denominator, int binaryExponent) {
  if (binaryExponent >= 0) {
    numerator.ShiftLeft(binaryExponent);
  } else {
    denominator.ShiftLeft(-binaryExponent);
  }
  return {std::move(numerator), std::move(denominator)};
}

// A value of the extended format: significand × 2^exponent, 2^63 <= significand < 2^64.
struct Extended {
  std::uint64_t significand;
  int exponent;
};

Extended RoundToExtended(const Ratio& r) {
  int exponent = r.numerator.BitLength() - r.denominator.BitLength() - 64;
  for (;;) {
    const Ratio scaled = MakeRatio(r.numerator, r.denominator, -exponent);
    BigUnsigned low = scaled.denominator;
    low.ShiftLeft(63);
    if (Compare(scaled.numerator, low) < 0) {
      --exponent;
      continue;
    }
    low.ShiftLeft(1);
    if (Compare(scaled.numerator, low) >= 0) {
      ++exponent;
      continue;
    }
    const unsigned __int128 rounded = RoundedQuotient(scaled.numerator, scaled.denominator);
    if (rounded >> 64 != 0) return {std::uint64_t{1} << 63, exponent + 1};
    return {static_cast<std::uint64_t>(rounded), exponent};
  }
}

std::uint64_t RoundToInteger(const Ratio& r) {
  return static_cast<std::uint64_t>(RoundedQuotient(r.numerator, r.denominator));
}

struct Digits {
  std::uint64_t digits;  // 10^17 <= digits < 10^18
  int exponent;          // value = 0.d1d2... × 10^exponent
};

// The magnitude m × 2^e times 10^shift, exactly.
Ratio ExactScaled(std::uint32_t m, int e, int shift) {
  return shift >= 0 ? MakeRatio(BigUnsigned(m).MultiplyPowerOfTen(shift), BigUnsigned(1), e)
                    : MakeRatio(BigUnsigned(m), PowerOfTen(-shift), e);
}

// The same in the extended format: a multiplication by the rounded power, or a division by it,
// rounded once.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): m × 2^e × 10^shift, in that order
Ratio ExtendedScaled(std::uint32_t m, int e, int shift) {
  const Extended power = RoundToExtended({PowerOfTen(shift >= 0 ? shift : -shift), BigUnsigned(1)});
  Ratio r;
  if (shift >= 0) {
    BigUnsigned product(power.significand);
    product.MultiplySmall(m);
    r = MakeRatio(std::move(product), BigUnsigned(1), e + power.exponent);
  } else {
    r = MakeRatio(BigUnsigned(m), BigUnsigned(power.significand), e - power.exponent);
  }
  const Extended x = RoundToExtended(r);
  return MakeRatio(BigUnsigned(x.significand), BigUnsigned(1), x.exponent);
}

// The 18 digits for the power of ten that brings the value between 10^17 and 10^18, starting from
// the exact decimal exponent.
template <typename Scaler>
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): m × 2^e, then the decimal exponent
Digits EighteenDigits(std::uint32_t m, int e, int exactExponent, Scaler scale) {
  int exponent = exactExponent;
  std::uint64_t digits = RoundToInteger(scale(m, e, 18 - exponent));
  if (digits < kTen17) digits = RoundToInteger(scale(m, e, 18 - --exponent));
  if (digits > kTen18) digits = RoundToInteger(scale(m, e, 18 - ++exponent));
  if (digits == kTen18) return {kTen17, exponent + 1};
  return {digits, exponent};
}

// The exponent E with 10^(E-1) <= m × 2^e < 10^E, by exact comparison.
int DecimalExponent(std::uint32_t m, int e) {
  int exponent =
      static_cast<int>(std::floor(std::log10(static_cast<double>(m)) + e * std::log10(2.0))) + 1;
  for (;;) {
    const Ratio r = ExactScaled(m, e, -exponent);  // value / 10^E
    if (Compare(r.numerator, r.denominator) >= 0) {
      ++exponent;
      continue;
    }
    BigUnsigned tenfold = r.numerator;
    tenfold.MultiplySmall(10);
    if (Compare(tenfold, r.denominator) < 0) {
      --exponent;
      continue;
    }
    return exponent;
  }
}

// Steps 3 to 6 of the figure format, from the 18 digits.
std::string Text(bool negative, Digits d, char separator) {
  std::uint64_t digits15 = d.digits / 1000 + (d.digits % 1000 >= 500 ? 1 : 0);
  int exponent = d.exponent;
  if (digits15 == kTen15) {
    digits15 = kTen14;
    ++exponent;
  }
  std::string digits = std::to_string(digits15);
  while (digits.back() == '0') digits.pop_back();
  std::string text = negative ? "-" : "";
  if (exponent >= 1 && exponent <= 15) {
    const auto whole = static_cast<std::size_t>(exponent);
    if (digits.size() <= whole) {
      text += digits + std::string(whole - digits.size(), '0');
    } else {
      text += digits.substr(0, whole) + separator + digits.substr(whole);
    }
  } else if (exponent >= -3 && exponent <= 0) {
    text += std::string("0") + separator + std::string(static_cast<std::size_t>(-exponent), '0') +
            digits;
  } else {
    text += digits.substr(0, 1);
    if (digits.size() > 1) text += separator + digits.substr(1);
    text += "E" + std::string(exponent - 1 < 0 ? "-" : "") + std::to_string(std::abs(exponent - 1));
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, data, size < 4 ? size : 4);
  const char separator = size > 4 && (data[4] & 1) != 0 ? ',' : '.';
  const float value = pinloom::calc::BitCast<float>(bits);
  char shown[32];
  std::snprintf(shown, sizeof shown, "%08x %c", bits, separator);
  const std::string input = shown;

  const std::string text = pinloom::calc::FormatFigure(value, separator);
  if (!std::isfinite(value)) {
    Check(!text.empty(), "an infinity or NaN gives some text", input);
    return 0;
  }
  if (value == 0) {
    Check(text == "0", "a zero of either sign is written 0", input);
    return 0;
  }

  const std::uint32_t field = (bits >> 23) & 0xff;
  const std::uint32_t m = field == 0 ? bits & 0x7fffff : (bits & 0x7fffff) | 0x800000;
  const int e = field == 0 ? -149 : static_cast<int>(field) - 150;
  const int exponent = DecimalExponent(m, e);
  const Digits exact = EighteenDigits(m, e, exponent, ExactScaled);
  const Digits extended = EighteenDigits(m, e, exponent, ExtendedScaled);

  const std::string expected = Text(std::signbit(value), extended, separator);
  if (text != expected) {
    std::fprintf(stderr, "product \"%s\", emulated extended \"%s\", exact \"%s\"\n", text.c_str(),
                 expected.c_str(), Text(std::signbit(value), exact, separator).c_str());
  }
  Check(text == expected, "the figure format follows the extended-format steps", input);
  // The only freedom the extended steps take: one unit in the 18th digit.
  const auto unit = [](Digits d, int exponent) -> std::int64_t {
    return d.exponent == exponent ? static_cast<std::int64_t>(d.digits)
                                  : static_cast<std::int64_t>(d.digits * 10);
  };
  const int low = exact.exponent < extended.exponent ? exact.exponent : extended.exponent;
  Check(std::llabs(unit(exact, low) - unit(extended, low)) <= 1,
        "the extended steps stay within one unit of the exact 18 digits", input);
  return 0;
}
