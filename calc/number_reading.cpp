#include "calc/number_reading.h"

#include <limits>
#include <string>

#include "calc/error.h"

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

}  // namespace pinloom::calc
