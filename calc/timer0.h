// Timer 0 period and rate, from the frequency, the divider and the count.
#pragma once

#include <string_view>

#include "calc/form_fields.h"

namespace pinloom::calc {

inline constexpr std::string_view kCountRangeMessage = "取值范围：0~255";
inline constexpr std::string_view kUnsupportedCrystalMessage = "不支持的晶振频率";

// EditT0CntChange and RadioGroupT0DivClick: reads EditT0Cnt and EditFreq, may reset EditT0Cnt,
// writes EditT0Cyc and EditT0Freq.
void Timer0Calculation(FormFields& form, int dividerIndex, char decimalSeparator);

}  // namespace pinloom::calc
