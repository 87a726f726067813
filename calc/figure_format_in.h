// The body of FormatFigureIn, for the sources that instantiate it: figure_format.cpp for the
// type the program computes in, soft_instances.cpp for the software type.
#pragma once

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "calc/bit_cast.h"
#include "calc/extended.h"
#include "calc/figure_format.h"

namespace pinloom::calc {

namespace figure_format_detail {

// Powers of ten in the extended format, each read from its decimal text and so rounded
// correctly; up to 10^27 they are exact.
template <class Real>
const std::array<Real, 65>& PowersOfTen() {
  static const std::array<Real, 65> powers = [] {
    std::array<Real, 65> table{};
    std::string text = "1";
    for (auto& power : table) {
      power = ReadDecimalText<Real>(text);
      text += '0';
    }
    return table;
  }();
  return powers;
}

inline constexpr std::uint64_t kTen17 = 100000000000000000ULL;
inline constexpr std::uint64_t kTen18 = 10 * kTen17;
inline constexpr std::uint64_t kTen14 = 100000000000000ULL;
inline constexpr std::uint64_t kTen15 = 10 * kTen14;

// magnitude × 10^shift in one extended operation: a negative shift divides by an exact power, a
// positive one multiplies by the correctly rounded power.
template <class Real>
Real Scale(const Real& magnitude, int shift) {
  const auto& powers = PowersOfTen<Real>();
  if (shift >= 0) return magnitude * powers[static_cast<std::size_t>(shift)];
  return magnitude / powers[static_cast<std::size_t>(-shift)];
}

// floor(log2 |value|) of a finite, non-zero single-precision value, subnormals included.
inline int BinaryExponent(float value) {
  const std::uint32_t bits = BitCast<std::uint32_t>(value) & 0x7FFFFFFFu;
  const int field = static_cast<int>(bits >> 23);
  if (field != 0) return field - 127;
  return -149 + (31 - std::countl_zero(bits));
}

// The first 18 significant digits of a finite, non-zero value's magnitude, and its decimal
// exponent E (magnitude = 0.d1d2... × 10^E).
template <class Real>
void EighteenDigits(float value, std::uint64_t& digits, int& exponent) {
  const Real magnitude = Abs(Real(value));
  // floor(b × log10(2)) + 1 is the decimal exponent or one below it; the loop corrects.
  // (b × 78913) >> 18 is that floor for every binary exponent a float has.
  exponent = ((BinaryExponent(value) * 78913) >> 18) + 1;
  // The bounds are tested before rounding (both are exact, and ties at them go to the bound), so
  // that the rounding to an integer only ever sees values that fit.
  static const Real kLow = Real(kTen17) - Real(0.5);
  static const Real kHigh = Real(kTen18) + Real(0.5);
  bool found = false;
  for (int attempt = 0; attempt < 4 && !found; ++attempt) {
    const Real scaled = Scale(magnitude, 18 - exponent);
    if (scaled < kLow) {
      --exponent;
    } else if (scaled > kHigh) {
      ++exponent;
    } else {
      digits = static_cast<std::uint64_t>(RoundToInt64(scaled));  // to nearest, ties to even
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

}  // namespace figure_format_detail

template <class Real>
std::string FormatFigureIn(float value, char decimalSeparator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";

  std::uint64_t digits18 = figure_format_detail::kTen17;
  int exponent = 1;
  figure_format_detail::EighteenDigits<Real>(value, digits18, exponent);

  // Second rounding, 18 digits to 15: the 16th digit decides, half going up.
  std::uint64_t digits15 = digits18 / 1000;
  if (digits18 % 1000 >= 500) ++digits15;
  if (digits15 == figure_format_detail::kTen15) {
    digits15 = figure_format_detail::kTen14;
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
