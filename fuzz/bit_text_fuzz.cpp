// BitTextValue on any text of up to eight bytes, and HexText on any 32-bit value: a bit text is
// weighed place by place from its digits, and the printed form reads back through strtoul.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/error.h"
#include "codegen/bit_text.h"
#include "fuzz/fuzz_check.h"

namespace {

using pinloom::fuzz::Check;

// Places 0 to 6 weigh 2^place; everything from place 7 up is one number weighing 128.
std::int32_t ReferenceBitTextValue(std::string_view text) {
  const bool negative = text.front() == '-';
  if (text.front() == '+' || text.front() == '-') text.remove_prefix(1);
  std::int64_t value = 0;
  std::int64_t high = 0;
  const std::size_t count = text.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t place = count - 1 - i;
    const int digit = text[i] - '0';
    if (place >= 7) {
      high = high * 10 + digit;
    } else {
      value += std::int64_t{digit} << place;
    }
  }
  value += high * 128;
  return static_cast<std::int32_t>(negative ? -value : value);
}

void CheckHexText(std::int32_t value, std::string_view input) {
  const std::string hex = pinloom::codegen::HexText(value);
  Check(hex.size() >= 2, "HexText has at least two digits", input);
  Check(hex.size() == 2 || hex.front() != '0', "HexText pads to two digits only", input);
  for (const char ch : hex) {
    Check((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F'), "HexText is upper-case hex", input);
  }
  char* end = nullptr;
  const unsigned long back = std::strtoul(hex.c_str(), &end, 16);
  Check(*end == '\0' && back == static_cast<std::uint32_t>(value), "HexText reads back", input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string_view text = input.substr(0, 8);

  const auto expected = pinloom::fuzz::ReferenceInteger(text);
  try {
    const std::int32_t value = pinloom::codegen::BitTextValue(text);
    Check(expected.has_value(), "BitTextValue accepts only a decimal integer", text);
    Check(value == ReferenceBitTextValue(text), "BitTextValue weighs the places", text);
    CheckHexText(value, text);
  } catch (const pinloom::Error& e) {
    Check(!expected.has_value(), "BitTextValue rejects only a text that is no integer", text);
    Check(pinloom::fuzz::SameMessage(e.what(), pinloom::fuzz::IntegerError(text)),
          "BitTextValue fails with the integer conversion error", text);
  }

  // Any 32-bit value, from the first four bytes.
  std::uint32_t bits = 0;
  std::memcpy(&bits, data, size < 4 ? size : 4);
  CheckHexText(static_cast<std::int32_t>(bits), input.substr(0, 4));
  return 0;
}
