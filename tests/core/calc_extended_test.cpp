// The software extended type against long double, on a target where long double is the extended
// format: every operation the figures use, bit for bit.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "calc/bit_cast.h"
#include "calc/extended.h"
#include "calc/figure_format.h"
#include "calc/timer0.h"

namespace pinloom::calc {
namespace {

// The type's own conversions, in every build, against values worked out by hand.

// significand × 2^exponent, exact (the significand has at most 64 bits).
SoftExtended Parts(std::uint64_t significand, int exponent, bool negative = false) {
  return SoftExtended::FromParts(significand, exponent, negative);
}

TEST(SoftExtended, ConversionsToIntegersCutTowardZero) {
  const struct {
    SoftExtended value;
    std::int64_t whole;  // also the 32-bit result where it fits
  } cases[] = {
      {Parts(5, -1), 2},                                     // 2.5
      {Parts(5, -1, true), -2},                              // -2.5
      {Parts(0xFFFFFFFFFFFFFFFF, -64), 0},                   // just below 1
      {Parts(0xFFFFFFFFFFFFFFFF, -64, true), 0},             // just above -1
      {Parts(0x1FFFFFFFF, -2), 2147483647},                  // 2147483647.75
      {Parts(0x200000003, -2, true), -2147483648},           // -2147483648.75
      {Parts(0x8000000000000001, -1), 4611686018427387904},  // 2^62 + 0.5
      {Parts(0xFFFFFFFFFFFFFFFF, -1), 9223372036854775807},  // 2^63 - 0.5
      {Parts(0xFFFFFFFFFFFFFFFF, -1, true), -9223372036854775807},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<std::int64_t>(c.value), c.whole) << c.value;
    if (c.whole >= INT32_MIN && c.whole <= INT32_MAX) {
      EXPECT_EQ(static_cast<std::int32_t>(c.value), c.whole) << c.value;
    }
    if (c.whole >= 0 && !SignBit(c.value)) {
      EXPECT_EQ(static_cast<std::uint64_t>(c.value), static_cast<std::uint64_t>(c.whole))
          << c.value;
    }
  }
  EXPECT_EQ(static_cast<std::uint64_t>(Parts(0xFFFFFFFFFFFFFFFF, 0)), 0xFFFFFFFFFFFFFFFF);
}

// Values the format holds that lie just off the midpoint of two floats, closer to it than a
// double can tell: rounded once they go to the nearer float; rounded to a double first they
// would be the tie and go to the even one.
TEST(SoftExtended, ToFloatIsRoundedOnce) {
  const struct {
    SoftExtended value;
    float rounded;
  } cases[] = {
      {Parts(0x8000008000000010, -63), 0x1.000002p+0f},  // 1 + 2^-24 + 2^-59: up
      {Parts(0x8000008000000010, -63, true), -0x1.000002p+0f},
      {Parts(0x8000017FFFFFFFF0, -63), 0x1.000002p+0f},   // 1 + 3·2^-24 - 2^-59: down
      {Parts(0x10000000000001, -202), 0x1p-149f},         // 2^-150 + 2^-202: the smallest subnormal
      {Parts(0x2FFFFFFFFFFFFFF, -206), 0x1p-149f},        // 3·2^-150 - 2^-206: down, not to 2^-148
      {Parts(0xFFFFFF7FFFFFFFFF, 64), 0x1.fffffep+127f},  // FLT_MAX + 2^103 - 2^64: not infinity
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BitCast<std::uint32_t>(static_cast<float>(c.value)),
              BitCast<std::uint32_t>(c.rounded))
        << c.value;
  }
}

#if PINLOOM_NATIVE_EXTENDED

using Limits = std::numeric_limits<long double>;

SoftExtended ToSoft(long double x) {
  if (std::isnan(x)) return SoftExtended(std::numeric_limits<double>::quiet_NaN());
  if (std::isinf(x)) return SoftExtended(x < 0 ? -HUGE_VAL : HUGE_VAL);
  if (x == 0) return std::signbit(x) ? -SoftExtended(0) : SoftExtended(0);
  int exponent = 0;
  const long double fraction = std::frexp(std::fabs(x), &exponent);
  const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  return SoftExtended::FromParts(significand, exponent - 64, std::signbit(x));
}

// Equal values of equal sign (zeros included), or both NaN.
::testing::AssertionResult Same(const SoftExtended& soft, long double native) {
  if (std::isnan(native) ? IsNan(soft)
                         : !IsNan(soft) && soft == ToSoft(native) &&
                               SignBit(soft) == static_cast<bool>(std::signbit(native))) {
    return ::testing::AssertionSuccess();
  }
  char text[64];
  std::snprintf(text, sizeof text, "%La", native);
  return ::testing::AssertionFailure() << "soft " << soft << ", long double " << text;
}

std::string Hex(long double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%La", x);
  return text;
}

void ExpectSameOperations(long double a, long double b) {
  const SoftExtended sa = ToSoft(a);
  const SoftExtended sb = ToSoft(b);
  const std::string where = Hex(a) + ", " + Hex(b);
  EXPECT_TRUE(Same(sa + sb, a + b)) << "sum of " << where;
  EXPECT_TRUE(Same(sa - sb, a - b)) << "difference of " << where;
  EXPECT_TRUE(Same(sa * sb, a * b)) << "product of " << where;
  EXPECT_TRUE(Same(sa / sb, a / b)) << "quotient of " << where;
  EXPECT_EQ(sa < sb, a < b) << where;
  EXPECT_EQ(sa == sb, a == b) << where;
  EXPECT_EQ(sa >= sb, a >= b) << where;
  EXPECT_EQ(BitCast<std::uint32_t>(static_cast<float>(sa)),
            BitCast<std::uint32_t>(static_cast<float>(a)))
      << "to float: " << Hex(a);
  if (std::fabs(a) < 0x1p62L) {
    EXPECT_EQ(RoundToInt64(sa), std::llrint(a)) << Hex(a);
    EXPECT_EQ(static_cast<std::int64_t>(sa), static_cast<std::int64_t>(a)) << Hex(a);
  }
}

const long double kMin = Limits::min();
const long double kTiny = Limits::denorm_min();
const long double kMax = Limits::max();
const long double kInf = Limits::infinity();
const long double kUlpOfOne = Limits::epsilon();  // 2^-63

TEST(SoftExtended, OperationsAtTheEdgesMatchLongDouble) {
  const struct {
    long double a, b;
  } cases[] = {
      {1, kUlpOfOne / 2},                       // tie, stays even
      {1 + kUlpOfOne, kUlpOfOne / 2},           // tie, goes up
      {1, -kUlpOfOne / 4},                      // just below a power of two: exact
      {1, -kUlpOfOne / 8},                      // tie below a power of two
      {0x1p64L - 1, 0.5L},                      // tie at the carry into a new exponent
      {0x1.fffffffffffffffep+0L, 0x1p-65L},     // 65 places apart
      {0x1.fffffffffffffffep+0L, -0x1p-65L},    //
      {0x1.0000000000000002p+0L, -0x1.8p-65L},  //
      {1, 0x1p-66L},                            // 66 places apart
      {1, -0x1p-66L},                           //
      {1, -0x1.0000000000000002p-66L},          //
      {3, 0x1p-200L},                           //
      {kMin, 0.5L},                             // subnormal results
      {kMin, 3},                                //
      {kMin * 3, 0x1p-63L},                     //
      {kMin, -kTiny},                           //
      {kTiny, 0.5L},                            // to zero, and a tie to zero
      {kTiny * 3, 2},                           // a tie between subnormals
      {-kTiny, 0.75L},                          // to minus zero
      {kMax, 2},                                // overflow
      {kMax, 0x1.0000000000000002p+0L},         //
      {kMax, kMax * 0x1p-64L},                  // a tie at the top: to infinity
      {kMax, kMax * 0x1p-65L},                  //
      {-kMax, kMax},                            //
      {0.0L, -0.0L},                            // signed zeros
      {-0.0L, -0.0L},                           //
      {-0.0L, 3},                               //
      {5, 0.0L},                                // division by zero
      {kInf, kInf},                             //
      {kInf, 0.0L},                             //
      {-kInf, 2},                               //
      {Limits::quiet_NaN(), 1},                 //
      {2147483647.5L, 0.5L},                    // integer conversions at 32 and 64 bits
      {-2.5L, 1.5L},                            //
      {0x1.fffffffffffffffep+61L, -0.5L},       //
      {16777217, 0x1p-30L},                     // to float: ties and float subnormals
      {0x1.000001p-126L, 0x1p-149L},            //
      {0x1.fffffefp+127L, 1},                   // to float: overflow
  };
  for (const auto& c : cases) {
    ExpectSameOperations(c.a, c.b);
    ExpectSameOperations(c.b, c.a);
  }
}

// A random value: a 64-bit significand (its low bits cleared now and then, so that ties and exact
// results come up) and an exponent anywhere, subnormals included.
long double RandomExtended(std::mt19937_64& random, int lowestExponent, int highestExponent) {
  std::uint64_t significand = random() | (std::uint64_t{1} << 63);
  if (random() % 4 == 0) significand &= ~((std::uint64_t{1} << (random() % 64)) - 1);
  const auto span =
      static_cast<std::uint64_t>(highestExponent) + 1 - static_cast<std::uint64_t>(lowestExponent);
  const int exponent = lowestExponent + static_cast<int>(random() % span);
  const long double value = std::ldexp(static_cast<long double>(significand), exponent - 64);
  return random() % 2 == 0 ? value : -value;
}

TEST(SoftExtended, RandomOperationsMatchLongDouble) {
  std::mt19937_64 random(13);
  for (int i = 0; i < 20000; ++i) {
    const int range = i % 3 == 0 ? 16450 : 70;
    const long double a = RandomExtended(random, -range, range);
    // Half of the pairs close in size, where sums cancel and round.
    const long double b = i % 2 == 0 ? RandomExtended(random, -range, range)
                                     : std::ldexp(RandomExtended(random, -2, 2), std::ilogb(a));
    ExpectSameOperations(a, b);
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(SoftExtended, DecimalTextsAreRoundedOnceLikeStrtold) {
  const std::string zeros4950(4950, '0');
  const std::vector<std::string> texts = {
      "0",
      "-0",
      "1",
      "0.1",
      "-2.5",
      "18446744073709551615",
      "18446744073709551617",                                  // tie to even: 2^64
      "18446744073709551619",                                  // tie, goes up
      "18446744073709551617.0000000000000000000000000000001",  // just past the tie
      "18446744073709551616.9999999999999999999999999999999",  // just before it
      "0.0000000000000000000000000000000000000000000001",
      "0." + zeros4950 + "36451995318824746025",  // the smallest subnormal
      "0." + zeros4950 + "18225997659412373012",  // half of it: a tie, to zero
      "0." + zeros4950 + "18225997659412373013",  // just over half: up to the smallest
      "0." + zeros4950.substr(0, 4931) + "33621031431120935063",  // the smallest normal
      "1" + std::string(4932, '0'),  // just below the largest finite value
      "1" + std::string(4933, '0'),  // beyond the range
      "-1" + std::string(5000, '0'),
  };
  for (const auto& text : texts) {
    EXPECT_TRUE(Same(ReadDecimalText<SoftExtended>(text), ReadDecimalText<long double>(text)))
        << text;
  }
  std::mt19937_64 random(4);
  for (int i = 0; i < 3000; ++i) {
    std::string digits;
    const auto count = 1 + random() % (i % 10 == 0 ? 200 : 30);
    for (std::uint64_t d = 0; d < count; ++d) digits += static_cast<char>('0' + random() % 10);
    const auto point = static_cast<std::size_t>(random() % (digits.size() + 1));
    std::string text = digits.substr(0, point) + "." + digits.substr(point);
    // Now and then far from 1: toward the subnormals, or toward overflow.
    if (i % 7 == 0) text = "0." + std::string(4900 + random() % 60, '0') + digits;
    if (i % 11 == 0) text = digits + std::string(4900 + random() % 40, '0');
    EXPECT_TRUE(Same(ReadDecimalText<SoftExtended>(text), ReadDecimalText<long double>(text)))
        << text;
  }
}

// The figures themselves, on random single-precision values of every kind.
TEST(SoftExtended, FiguresMatchLongDouble) {
  std::mt19937 random(7);
  for (int i = 0; i < 20000; ++i) {
    const std::uint32_t bits = random();
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    EXPECT_EQ(FormatFigureIn<SoftExtended>(value, '.'), FormatFigureIn<long double>(value, '.'))
        << Hex(value);
    if (std::isfinite(value) && value != 0) {
      const auto count = static_cast<std::int32_t>(random() % 257);
      EXPECT_EQ(Timer0PeriodIn<SoftExtended>(value, count),
                Timer0PeriodIn<long double>(value, count))
          << Hex(value);
      EXPECT_EQ(Timer0RateIn<SoftExtended>(value), Timer0RateIn<long double>(value)) << Hex(value);
    }
  }
}

#else

TEST(SoftExtended, ComparedWithLongDouble) {
  GTEST_SKIP() << "long double is not the extended format on this target";
}

#endif

}  // namespace
}  // namespace pinloom::calc
