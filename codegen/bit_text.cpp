#include "codegen/bit_text.h"

#include <cstdio>

#include "calc/number_reading.h"

namespace pinloom::codegen {

std::int32_t BitTextValue(std::string_view text) {
  const std::int32_t n = calc::ReadInteger(text);
  // The top place keeps everything above the seventh decimal position; |n| < 2^31 bounds it by
  // 214, so the weighted sum stays far inside 32 bits and no step can overflow.
  std::int32_t value = n / 10000000 * 128;
  std::int32_t place = 1000000;
  for (std::int32_t weight = 64; weight >= 1; weight /= 2, place /= 10) {
    value += n % (place * 10) / place * weight;
  }
  return value;
}

std::string HexText(std::int32_t value) {
  // A negative value has its top bit set, so its two's complement always fills eight digits.
  char digits[9];
  std::snprintf(digits, sizeof digits, "%02X",
                static_cast<unsigned>(static_cast<std::uint32_t>(value)));
  return digits;
}

}  // namespace pinloom::codegen
