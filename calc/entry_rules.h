// The frequency cap, the clock source presets and the two typing filters.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/form_fields.h"

namespace pinloom::calc {

inline constexpr std::string_view kFrequencyCapMessage = "S3F9454时钟最高支持10MHz";
inline constexpr std::string_view kFrequencyCapText = "10000000";
inline constexpr std::int32_t kHighestFrequency = 10000000;

// The cap's decision on an integer frequency: 10000000 passes, 10000001 does not.
bool FrequencyExceedsCap(std::int32_t frequency);

// EditFreqChange: above 10 MHz shows the message, then sets the field to "10000000".
void FrequencyCap(FormFields& form, char decimalSeparator);

// The text an internal clock source writes into EditFreq; none for the external sources.
std::optional<std::string_view> ClockPreset(int clockIndex);

inline constexpr char32_t kBackspace = 8;
bool DigitFilterAccepts(char32_t ch);  // "0".."9" and backspace
bool BitFilterAccepts(char32_t ch);    // "0", "1" and backspace

}  // namespace pinloom::calc
