/*
 * Pins the exact text FormatFigure gives for single-precision values: up to 15 significant digits,
 * fixed or scientific notation by magnitude, and words for non-finite values. Most tests hand a
 * table of values and texts to ExpectFigures, which formats with '.'; the tests for other
 * separators and for infinities and NaN call FormatFigure directly. The tests share no state, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include <limits>

#include "calc/figure_format.h"

namespace pinloom::calc {
namespace {

struct FigureCase {
  float value;
  const char* text;
};

// Walks the half-open range from begin up to end, so end is never read. A mismatch is recorded
// with its value and the loop goes on, so one run reports all bad rows.
void ExpectFigures(const FigureCase* begin, const FigureCase* end) {
  for (const auto* c = begin; c != end; ++c) {
    EXPECT_EQ(FormatFigure(c->value, '.'), c->text) << c->value;
  }
}

TEST(FormatFigure, FixedNotation) {
  // Hexadecimal literals name the exact float, so the expected digits do not depend on how a
  // decimal literal would round. Leading zeros do not count toward the 15 digits:
  // 0.00100000004749745 has 15 from its first 1.
  const FigureCase cases[] = {
      {1.0f, "1"},
      {5.0f, "5"},
      {0x1.388p+13f, "10000"},
      {0x1.3e5c8p+4f, "19.8975830078125"},
      {0x1.0624dep-10f, "0.00100000004749745"},
      {0x1.fffffep-1f, "0.999999940395355"},
      {0x1.a36e3p-14f, "0.000100000004749745"},  // the lowest exponent written fixed
      {0x1.2a05f2p+33f, "10000000000"},          // padded with zeros, no separator
      {0x1.d78dcap+26f, "123615016"},
      {0x1.c6bf52p+49f, "999999986991104"},  // 15 digits before the point
  };
  ExpectFigures(std::begin(cases), std::end(cases));
}

TEST(FormatFigure, SixteenthDigitFiveRoundsUp) {
  // The 2098 row tells the tie rule apart: 2098.36059570312|5 ends in an even digit before the 5,
  // so rounding half to even would give ...312 instead of ...313.
  const FigureCase cases[] = {
      {0x1.f3fffep+11f, "3999.99975585938"},  // 3999.999755859375
      {0x1.064b8ap+11f, "2098.36059570313"},  // 2098.360595703125
      {0x1.312cfep+11f, "2441.40600585938"},  // 2441.406005859375
  };
  ExpectFigures(std::begin(cases), std::end(cases));
}

// Digits 16 to 18 are 499 followed by at least 5: the 18-digit step carries into the 16th digit,
// and only then does the 15th go up. Rounding straight to 15 digits would end one lower.
TEST(FormatFigure, RoundsTo18DigitsBeforeRoundingTo15) {
  const FigureCase cases[] = {
      {0x1.9b8aecp-4f, "0.100474283099175"},      // 0.100474283099174|4995117...
      {0x1.f858eep-13f, "0.00024049157218542"},   // 0.000240491572185419|4998741...; 0 dropped
      {0x1.f2ffcep-38f, "7.09120566086408E-12"},  // 7.09120566086407|49999494...E-12
      {0x1.18b226p+110f, "1.4232972655951E33"},   // 1.42329726559509|4995477...E33
  };
  ExpectFigures(std::begin(cases), std::end(cases));
}

TEST(FormatFigure, ScientificNotationOutsideTheFixedRange) {
  // The exponent has no plus sign and no padding, and trailing zeros of the significand are
  // dropped. 2^50 is 1125899906842624, which has 16 digits, so it leaves fixed notation and is cut
  // to 15 digits.
  const FigureCase cases[] = {
      {0x1.a36e2ep-14f, "9.99999974737875E-5"},  // the value nearest 0.0001 is below it
      {0x1p-14f, "6.103515625E-5"},
      {0x1p+50f, "1.12589990684262E15"},  // 16 digits before the point
      {0x1.1c3794p+53f, "1.00000002725642E16"},
      {std::numeric_limits<float>::max(), "3.40282346638529E38"},
      {std::numeric_limits<float>::min(), "1.17549435082229E-38"},
      {std::numeric_limits<float>::denorm_min(), "1.40129846432482E-45"},
  };
  ExpectFigures(std::begin(cases), std::end(cases));
}

TEST(FormatFigure, ZeroAndNegativeValues) {
  // Negative zero loses its sign. The other negative rows give the same digits as their positive
  // counterparts, so a half rounds away from zero: -3999.999755859375 ends in 938.
  const FigureCase cases[] = {
      {0.0f, "0"},
      {-0.0f, "0"},
      {-1.5f, "-1.5"},
      {-0x1.f3fffep+11f, "-3999.99975585938"},
      {-0x1.f858eep-13f, "-0.00024049157218542"},
      {-0x1.a36e2ep-14f, "-9.99999974737875E-5"},
  };
  ExpectFigures(std::begin(cases), std::end(cases));
}

TEST(FormatFigure, UsesTheSeparatorPassedIn) {
  // Only the decimal point changes with the argument, in fixed and scientific notation alike; a
  // whole number such as 10000000000 shows no separator at all.
  EXPECT_EQ(FormatFigure(0x1.064b8ap+0f, ','), "1,02459013462067");
  EXPECT_EQ(FormatFigure(0x1.0624dep-10f, ','), "0,00100000004749745");
  EXPECT_EQ(FormatFigure(0x1.a36e2ep-14f, ','), "9,99999974737875E-5");
  EXPECT_EQ(FormatFigure(0x1.2a05f2p+33f, ','), "10000000000");
}

TEST(FormatFigure, NonFiniteValuesGetAWord) {
  // Infinity keeps its sign in front of the word.
  EXPECT_EQ(FormatFigure(std::numeric_limits<float>::infinity(), '.'), "INF");
  EXPECT_EQ(FormatFigure(-std::numeric_limits<float>::infinity(), '.'), "-INF");
  EXPECT_EQ(FormatFigure(std::numeric_limits<float>::quiet_NaN(), '.'), "NAN");
}

}  // namespace
}  // namespace pinloom::calc
