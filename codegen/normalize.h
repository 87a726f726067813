// Making the entry fields usable before a generation.
#pragma once

#include <string_view>

#include "base/form_fields.h"

namespace pinloom::codegen {

inline constexpr std::string_view kFrequencyFloorMessage = "不支持的时钟频率，默认频率为4MHz";

// Refills empty fields, then replaces a frequency below 500000 Hz by "4000000" after the message.
// A frequency text that is no integer throws, after the refills.
void NormalizeEntries(FormFields& form);

}  // namespace pinloom::codegen
