// The extended real format the figures are computed in: 64-bit significand, 15-bit exponent,
// round to nearest even. This header alone chooses its implementation.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "calc/soft_extended.h"

// long double is that format itself with GCC and clang on x86 and x86-64, and the fastest there.
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && LDBL_MIN_EXP == -16381
#define PINLOOM_NATIVE_EXTENDED 1
#else
#define PINLOOM_NATIVE_EXTENDED 0
#endif

namespace pinloom::calc {

// PINLOOM_SOFT_EXTENDED (a CMake option) takes the software type even where long double would do.
#if PINLOOM_NATIVE_EXTENDED && !defined(PINLOOM_SOFT_EXTENDED)
using Extended = long double;
#else
using Extended = SoftExtended;
#endif

// The few operations beyond arithmetic and comparison, named alike for both implementations.
#if PINLOOM_NATIVE_EXTENDED
inline bool IsNan(long double x) {
  return std::isnan(x);
}
inline bool IsInf(long double x) {
  return std::isinf(x);
}
inline bool SignBit(long double x) {
  return std::signbit(x);
}
inline long double Abs(long double x) {
  return std::fabs(x);
}
inline std::int64_t RoundToInt64(long double x) {
  return std::llrint(x);
}
#endif

// A validated "[+|-]digits[.digits]" text in the given implementation, rounded once (beyond the
// range: infinity; NaN where it cannot be read at all).
template <class Real>
Real ReadDecimalText(std::string_view text);

}  // namespace pinloom::calc
