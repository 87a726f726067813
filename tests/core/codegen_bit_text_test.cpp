/*
 * Runs two conversions from codegen/bit_text.h over tables of inputs and expected results. One
 * weighs the decimal places of a number text as binary places, the other writes a 32-bit value in
 * hexadecimal. Text that is no integer has to raise an Error quoting it. The loops stream the
 * input into the assertions, so a failing row can be told from the others.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "base/error.h"
#include "codegen/bit_text.h"

namespace pinloom::codegen {
namespace {

struct ValueCase {
  const char* text;
  std::int32_t value;
};

TEST(BitTextValue, WeighsDecimalPlacesAsBinaryPlaces) {
  // In "123456789" the top place is 12, worth 12 * 128 = 1536; the digits 3456789 add 501, which
  // makes 2037.
  const ValueCase cases[] = {
      {"00000000", 0},
      {"101", 5},  // shorter texts count as if zero-filled on the left
      {"00001010", 10},
      {"11111111", 255},
      {"10011000", 152},
      {"2", 2},
      {"22222222", 510},
      {"99999999", 2295},
      {"+11", 3},
      {"10000000", 128},
      // The top place is everything above the seventh decimal position, not one digit.
      {"100000000", 1280},
      {"123456789", 2037},
      {"2147483647", 28159},
      // Negative texts: every place carries the sign of the number.
      {"-1", -1},
      {"-101", -5},
      {"-22222222", -510},
      {"-2147483648", -28160},
  };
  for (const ValueCase& c : cases) {
    EXPECT_EQ(BitTextValue(c.text), c.value) << c.text;
  }
}

TEST(BitTextValue, TextThatIsNoIntegerFailsNamingIt) {
  // The last text is one above the 32-bit maximum and must fail rather than wrap, while
  // -2147483648 still converts.
  for (const char* text : {"", "1a1", " 101", "1.0", "0x10", "-", "2147483648"}) {
    try {
      BitTextValue(text);
      ADD_FAILURE() << "no error for '" << text << "'";
    } catch (const Error& e) {
      EXPECT_EQ(e.what(), "'" + std::string(text) + "' is not a valid integer value");
    }
  }
}

TEST(HexText, UpperCaseAtLeastTwoDigitsNegativeAsTwosComplement) {
  const struct {
    std::int32_t value;
    const char* text;
  } cases[] = {
      {0, "00"},
      {10, "0A"},
      {15, "0F"},
      {16, "10"},
      {202, "CA"},
      {255, "FF"},
      {256, "100"},
      {510, "1FE"},
      {4095, "FFF"},
      {4096, "1000"},
      {std::numeric_limits<std::int32_t>::max(), "7FFFFFFF"},
      {-1, "FFFFFFFF"},
      {-5, "FFFFFFFB"},
      {std::numeric_limits<std::int32_t>::min(), "80000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HexText(c.value), c.text) << c.value;
  }
}

}  // namespace
}  // namespace pinloom::codegen
