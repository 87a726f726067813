#include "calc/number_reading.h"

#include <limits>
#include <optional>
#include <string>

#include "base/error.h"

namespace pinloom::calc {

std::int32_t ReadInteger(std::string_view text) {
  const auto fail = [&]() -> Error {
    return Error("'" + std::string(text) + "' is not a valid integer value");
  };
  std::size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  if (pos == text.size()) throw fail();
  // Accumulate as a negative number so that the most negative 32-bit value fits.
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  std::int64_t value = 0;
  for (; pos < text.size(); ++pos) {
    const char ch = text[pos];
    if (ch < '0' || ch > '9') throw fail();
    value = value * 10 - (ch - '0');
    if (value < kMin) throw fail();
  }
  if (!negative) {
    if (-value > kMax) throw fail();
    value = -value;
  }
  return static_cast<std::int32_t>(value);
}

namespace {

bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

// Up to 19 digits and 27 after the point: the digits and the power of ten are both exact in the
// extended format, so one division rounds the value correctly (and far faster than the general
// reading).
std::optional<Extended> ReadShortDecimal(std::string_view normalized) {
  constexpr std::size_t kMaxDigits = 19;
  constexpr std::size_t kMaxFractionDigits = 27;
  std::uint64_t mantissa = 0;
  std::size_t digits = 0;
  std::size_t fractionDigits = 0;
  bool fraction = false;
  bool negative = false;
  for (const char ch : normalized) {
    if (ch == '-' || ch == '+') {
      negative = ch == '-';
    } else if (ch == '.') {
      fraction = true;
    } else {
      if (++digits > kMaxDigits) return std::nullopt;
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(ch - '0');
      if (fraction) ++fractionDigits;
    }
  }
  if (fractionDigits > kMaxFractionDigits) return std::nullopt;
  Extended power = 1;
  for (std::size_t i = 0; i < fractionDigits; ++i) power *= 10;
  const Extended magnitude = static_cast<Extended>(mantissa) / power;
  return negative ? -magnitude : magnitude;
}

}  // namespace

Extended ReadReal(std::string_view text, char decimalSeparator) {
  const auto fail = [&]() -> Error {
    return Error("'" + std::string(text) + "' is not a valid floating point value");
  };
  // [+|-] digits [separator digits], with at least one digit in all.
  std::string normalized;
  normalized.reserve(text.size());
  std::size_t pos = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) normalized += text[pos++];
  std::size_t digits = 0;
  for (; pos < text.size() && IsDigit(text[pos]); ++pos, ++digits) normalized += text[pos];
  if (pos < text.size() && text[pos] == decimalSeparator) {
    normalized += '.';
    for (++pos; pos < text.size() && IsDigit(text[pos]); ++pos, ++digits) normalized += text[pos];
  }
  if (pos != text.size() || digits == 0) throw fail();

  if (const auto exact = ReadShortDecimal(normalized)) return *exact;

  // Only the digits validated above reach the general reading.
  const Extended value = ReadDecimalText<Extended>(normalized);
  // A text beyond the extended range is no number this program can hold.
  if (IsInf(value) || IsNan(value)) throw fail();
  return value;
}

std::int32_t TruncateToInt32(Extended value) {
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  if (IsNan(value)) return 0;
  // Both bounds are exact in the extended format; everything strictly between them truncates in
  // range.
  if (value <= Extended(kMin)) return kMin;
  if (value >= Extended(kMax)) return kMax;
  return static_cast<std::int32_t>(value);
}

std::int32_t IntegerFrequency(std::string_view text, char decimalSeparator) {
  return TruncateToInt32(ReadReal(text, decimalSeparator));
}

float RealFrequency(std::string_view text, char decimalSeparator) {
  return static_cast<float>(ReadReal(text, decimalSeparator));
}

}  // namespace pinloom::calc
