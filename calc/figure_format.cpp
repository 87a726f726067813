#include "calc/figure_format.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "calc/extended.h"

namespace pinloom::calc {

namespace {

// Powers of ten in the extended format, each rounded correctly by the compiler; up to 10^27 they
// are exact.
constexpr std::array<Extended, 65> kPowersOfTen = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L,
    1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L,
    1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L, 1e32L, 1e33L, 1e34L, 1e35L, 1e36L, 1e37L, 1e38L,
    1e39L, 1e40L, 1e41L, 1e42L, 1e43L, 1e44L, 1e45L, 1e46L, 1e47L, 1e48L, 1e49L, 1e50L, 1e51L,
    1e52L, 1e53L, 1e54L, 1e55L, 1e56L, 1e57L, 1e58L, 1e59L, 1e60L, 1e61L, 1e62L, 1e63L, 1e64L};

constexpr std::uint64_t kTen17 = 100000000000000000ULL;
constexpr std::uint64_t kTen18 = 10 * kTen17;
constexpr std::uint64_t kTen14 = 100000000000000ULL;
constexpr std::uint64_t kTen15 = 10 * kTen14;

// magnitude × 10^shift in one extended operation: a negative shift divides by an exact power, a
// positive one multiplies by the correctly rounded power.
Extended Scale(Extended magnitude, int shift) {
  if (shift >= 0) return magnitude * kPowersOfTen[static_cast<std::size_t>(shift)];
  return magnitude / kPowersOfTen[static_cast<std::size_t>(-shift)];
}

// floor(log2 |value|) of a finite, non-zero single-precision value, subnormals included.
int BinaryExponent(float value) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value) & 0x7FFFFFFFu;
  const int field = static_cast<int>(bits >> 23);
  if (field != 0) return field - 127;
  return -149 + (31 - std::countl_zero(bits));
}

// The first 18 significant digits of a finite, non-zero value's magnitude, and its decimal
// exponent E (magnitude = 0.d1d2... × 10^E).
void EighteenDigits(float value, std::uint64_t& digits, int& exponent) {
  const Extended magnitude = std::fabs(static_cast<Extended>(value));
  // floor(b × log10(2)) + 1 is the decimal exponent or one below it; the loop corrects.
  // (b × 78913) >> 18 is that floor for every binary exponent a float has.
  exponent = ((BinaryExponent(value) * 78913) >> 18) + 1;
  // The bounds are tested before rounding (both are exact, and ties at them go to the bound), so
  // that llrint, far cheaper than nearbyint, only ever sees values that fit.
  constexpr Extended kLow = kTen17 - 0.5L;
  constexpr Extended kHigh = kTen18 + 0.5L;
  bool found = false;
  for (int attempt = 0; attempt < 4 && !found; ++attempt) {
    const Extended scaled = Scale(magnitude, 18 - exponent);
    if (scaled < kLow) {
      --exponent;
    } else if (scaled > kHigh) {
      ++exponent;
    } else {
      digits = static_cast<std::uint64_t>(std::llrint(scaled));  // to nearest, ties to even
      found = true;
    }
  }
  // The estimate is off by at most one, so this cannot happen; a figure made of wrong digits
  // must not be shown as if it were right, in any build.
  if (!found) {
    std::fputs("FormatFigure: no decimal exponent brings the value to 18 digits\n", stderr);
    std::abort();
  }
  if (digits == kTen18) {
    digits = kTen17;
    ++exponent;
  }
}

}  // namespace

std::string FormatFigure(float value, char decimalSeparator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";

  std::uint64_t digits18 = kTen17;
  int exponent = 1;
  EighteenDigits(value, digits18, exponent);

  // Second rounding, 18 digits to 15: the 16th digit decides, half going up.
  std::uint64_t digits15 = digits18 / 1000;
  if (digits18 % 1000 >= 500) ++digits15;
  if (digits15 == kTen15) {
    digits15 = kTen14;
    ++exponent;
  }
  char buffer[16];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, digits15).ptr;
  std::string_view digits(buffer, static_cast<std::size_t>(end - buffer));
  digits = digits.substr(0, digits.find_last_not_of('0') + 1);

  std::string text;
  text.reserve(24);
  if (value < 0) text += '-';
  if (exponent >= -3 && exponent <= 15) {
    if (exponent >= 1) {
      const auto whole = static_cast<std::size_t>(exponent);
      text += digits.substr(0, whole);
      if (digits.size() < whole) text.append(whole - digits.size(), '0');
      if (digits.size() > whole) {
        text += decimalSeparator;
        text += digits.substr(whole);
      }
    } else {
      text += '0';
      text += decimalSeparator;
      text.append(static_cast<std::size_t>(-exponent), '0');
      text += digits;
    }
  } else {
    text += digits[0];
    if (digits.size() > 1) {
      text += decimalSeparator;
      text += digits.substr(1);
    }
    text += 'E';
    text += std::to_string(exponent - 1);
  }
  return text;
}

}  // namespace pinloom::calc
