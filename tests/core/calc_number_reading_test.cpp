#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "base/error.h"
#include "calc/number_reading.h"

namespace pinloom::calc {
namespace {

struct RealCase {
  // Text and separator are what ReadReal receives; value is the exact result expected.
  const char* text;
  char separator;
  Extended value;
};

// significand × 2^exponent, exact in either implementation of the extended format.
Extended Parts(std::uint64_t significand, int exponent) {
  // Multiplying by a power of two changes only the exponent, so the 64-bit significand survives
  // unrounded. The exponents used here, from -130 to 64, are well within what a double power of
  // two can hold.
  return Extended(significand) * Extended(std::ldexp(1.0, exponent));
}

// The expected values are the texts rounded to a 64-bit significand, written exactly: as doubles
// where the value has few bits, as significand and exponent otherwise.
const RealCase kReadableTexts[] = {
    {"0", '.', Extended(0.0)},
    {"4000000", '.', Extended(4000000.0)},
    {"04000000", '.', Extended(4000000.0)},
    {"+7", '.', Extended(7.0)},
    {"-1", '.', Extended(-1.0)},
    {"255.5", '.', Extended(255.5)},
    {"5.", '.', Extended(5.0)},
    {".5", '.', Extended(0.5)},
    {"-.25", '.', Extended(-0.25)},
    {"0.1", '.', Parts(0xcccccccccccccccd, -67)},
    {"254.99999999", '.', Parts(0x3fbffffff543388f, -54)},
    {"3.14159265358979323846264338327950288", '.', Parts(0xc90fdaa22168c235, -62)},
    {"2,5", ',', Extended(2.5)},
    {"10000000000000000000000000000001", '.', Parts(0x7e37be2022c0914b, 40)},
};

TEST(ReadReal, ReadsPlainDecimalsRoundedCorrectly) {
  for (const auto& c : kReadableTexts) {
    EXPECT_EQ(ReadReal(c.text, c.separator), c.value) << c.text;
  }
}

TEST(ReadReal, ReadsTwentyDigitsRight) {
  // One digit more than a 64-bit integer holds exactly: the reading must not accumulate them there.
  const RealCase cases[] = {
      {"99999999999999999999", '.', Parts(0x56bc75e2d631, 20)},
      {"18446744073709551617", '.', Parts(1, 64)},
      {"12345678901234567890", '.', Parts(0x55aa54c6758f8569, 1)},
      {"1234567890.1234567890", '.', Parts(0x499602d21f9add37, -32)},
      {"-0.00000000000000000001", '.', -Parts(0xbce5086492111aeb, -130)},
  };
  // 18446744073709551617 is 2^64 + 1 and needs 65 bits, so it lies halfway between two extended
  // values and goes to the even one, 2^64.
  for (const auto& c : cases) {
    EXPECT_EQ(ReadReal(c.text, c.separator), c.value) << c.text;
  }
}

TEST(ReadReal, KeepsTheSignOfNegativeZero) {
  // Zero and negative zero compare equal, so EXPECT_EQ could not detect a lost sign; the sign bit
  // has to be tested directly.
  EXPECT_TRUE(SignBit(ReadReal("-0", '.')));
  EXPECT_FALSE(SignBit(ReadReal("0", '.')));
}

TEST(ReadReal, RefusesEveryOtherFormNamingTheText) {
  // Made of digits alone, so its form is acceptable; it is refused because 10^5000 exceeds the
  // extended range.
  const std::string tooLarge = "1" + std::string(5000, '0');
  const std::string texts[] = {
      "",          " 5",     "5 ",  "1e5", "1E5", "0x10",
      "abc",       ".",      "-",   "+",   "--5", "+-5",
      "5.5.5",     "5-",     "inf", "nan", "1,5", "\xef\xbc\x95" /* fullwidth 5 */,
      "4 000 000", tooLarge,
  };
  for (const auto& text : texts) {
    try {
      ReadReal(text, '.');
      // Reached only if ReadReal returns. It records the failure without ending the test, so the
      // remaining texts are still tried.
      ADD_FAILURE() << "read '" << text << "'";
    } catch (const Error& e) {
      // The message must quote the complete text, even the one with 5001 digits.
      EXPECT_EQ(e.what(), "'" + text + "' is not a valid floating point value");
    }
  }
}

TEST(ReadReal, TheSeparatorIsTheOnePassedIn) {
  EXPECT_THROW(ReadReal("2.5", ','), Error);
  EXPECT_THROW(ReadReal("2,5", '.'), Error);
}

// Sets LC_NUMERIC to a locale whose decimal point is a comma and returns its name, or nullptr
// where the C runtime has none: Windows names its locales itself and always has one, a Linux
// machine may have none installed, and emscripten's libc takes any name but keeps the point.
const char* SetCommaLocale() {
  for (const char* name : {"German_Germany.1252", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
    if (std::setlocale(LC_NUMERIC, name) != nullptr &&
        std::localeconv()->decimal_point == std::string(",")) {
      return name;
    }
  }
  std::setlocale(LC_NUMERIC, "C");
  return nullptr;
}

TEST(ReadReal, IgnoresTheCRuntimesDecimalPoint) {
  if (SetCommaLocale() == nullptr)
    GTEST_SKIP() << "the C runtime has no locale with a decimal comma";
  std::vector<Extended> values;
  for (const auto& c : kReadableTexts) values.push_back(ReadReal(c.text, c.separator));
  std::setlocale(LC_NUMERIC, "C");
  for (std::size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(values[i], kReadableTexts[i].value) << kReadableTexts[i].text;
  }
}

TEST(IntegerFrequency, CutsTowardZeroAndSaturatesBeyond32Bits) {
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  // The fraction is cut before the limits matter: -2147483647.9 becomes -2147483647, one above the
  // minimum, while -2147483648.9 is cut to the minimum itself.
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"4000000", 4000000},
      {"04000000", 4000000},
      {"4000000.9", 4000000},
      {"499999.99", 499999},
      {"-0.5", 0},
      {"-1.5", -1},
      {"2147483647", kMax},
      {"2147483647.9", kMax},
      {"2147483648", kMax},
      {"99999999999999", kMax},
      {"-2147483648", kMin},
      {"-2147483648.9", kMin},
      {"-2147483649", kMin},
      {"-2147483647.9", kMin + 1},
  };
  for (const auto& c : cases) EXPECT_EQ(IntegerFrequency(c.text, '.'), c.value) << c.text;
  EXPECT_THROW(IntegerFrequency("", '.'), Error);
}

TEST(RealFrequency, RoundsTheExtendedReadingToSinglePrecision) {
  EXPECT_EQ(RealFrequency("9999999", '.'), 9999999.0f);
  EXPECT_EQ(RealFrequency("0.1", '.'), 0.1f);
  EXPECT_EQ(RealFrequency("16777217", '.'), 16777216.0f);  // tie, to even
  EXPECT_EQ(RealFrequency("16777219", '.'), 16777220.0f);
  // The reading is rounded twice: the extended step drops the tail, then the tie goes to even.
  EXPECT_EQ(RealFrequency("16777217.0000000000000000001", '.'), 16777216.0f);
  // 2^24 + 1 + 2^-32 is held exactly and lies just above the tie: it rounds up (by way of a
  // double it would be the tie itself, and go to even).
  EXPECT_EQ(RealFrequency("16777217.00000000023283064365386962890625", '.'), 16777218.0f);
  EXPECT_THROW(RealFrequency("x", '.'), Error);
}

}  // namespace
}  // namespace pinloom::calc
