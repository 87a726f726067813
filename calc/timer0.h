// Timer 0 period and rate, from the frequency, the divider and the count.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/form_fields.h"
#include "calc/extended.h"

namespace pinloom::calc {

inline constexpr std::string_view kCountRangeMessage = "取值范围：0~255";
inline constexpr std::string_view kUnsupportedCrystalMessage = "不支持的晶振频率";
inline constexpr std::string_view kDivisionByZeroMessage = "Floating point division by zero";

// Below this the calculator refuses the frequency: 499999 is refused, 500000 accepted.
inline constexpr std::int32_t kLowestCrystalFrequency = 500000;

// The divider of each RadioGroupT0Div item: fosc/4096, fosc/256, fosc/8, fosc.
inline constexpr std::array<std::int32_t, 4> kTimer0Dividers = {4096, 256, 8, 1};

// EditT0CntChange and RadioGroupT0DivClick: reads EditT0Cnt and EditFreq, may reset EditT0Cnt,
// writes EditT0Cyc and EditT0Freq. A divider index outside 0..3 changes nothing.
void Timer0Calculation(FormFields& form, int dividerIndex, char decimalSeparator);

// The steps of the calculation, value by value.
// frequency div divider (cut toward zero), then rounded to single precision.
float Timer0Clock(std::int32_t frequency, std::int32_t divider);
// n: the count read in extended precision, plus 1, cut toward zero.
std::int32_t Timer0PeriodCount(Extended count);
// ((1 / clock) × 1000) × n in extended precision, rounded once: the period in milliseconds.
float Timer0Period(float timer0Clock, std::int32_t periodCount);
// 1 / period in extended precision, rounded. A zero period throws Error(kDivisionByZeroMessage).
float Timer0Rate(float period);

// The last two in a given implementation of the extended format: SoftExtended, and long double
// where it is that format (tests and benchmarks set one beside the other).
template <class Real>
float Timer0PeriodIn(float timer0Clock, std::int32_t periodCount);
template <class Real>
float Timer0RateIn(float period);

}  // namespace pinloom::calc
