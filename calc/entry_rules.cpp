/*
 * Holds the rules applied to what is typed or chosen: a frequency limit, preset texts by clock
 * index, and per-character filters. Only the cap touches the form.
 */
#include "calc/entry_rules.h"

#include <array>
#include <string>

#include "calc/number_reading.h"

namespace pinloom::calc {

namespace {

// By RadioGroupClock item: the external sources leave the frequency alone.
constexpr std::array<std::optional<std::string_view>, 4> kClockPresets = {
    std::nullopt,  // 外部晶振
    std::nullopt,  // 外部RC
    "500000",      // 内部0.5M
    "3200000",     // 内部3.2M
};

}  // namespace

bool FrequencyExceedsCap(std::int32_t frequency) {
  return frequency > kHighestFrequency;
}

void FrequencyCap(FormFields& form, char decimalSeparator) {
  const std::string text = form.Text(Field::Freq);
  if (text.empty()) return;
  // The fraction is cut off before comparing, so "10000000.9" passes as 10000000; text that is no
  // number throws Error from here.
  if (!FrequencyExceedsCap(IntegerFrequency(text, decimalSeparator))) return;
  form.ShowMessage(kFrequencyCapMessage);
  form.SetText(Field::Freq, std::string(kFrequencyCapText));
}

std::optional<std::string_view> ClockPreset(int clockIndex) {
  // An index outside the table, such as -1, gives none, just like an external source.
  if (clockIndex < 0 || clockIndex >= static_cast<int>(kClockPresets.size())) return std::nullopt;
  return kClockPresets[static_cast<std::size_t>(clockIndex)];
}

bool DigitFilterAccepts(char32_t ch) {
  return (ch >= U'0' && ch <= U'9') || ch == kBackspace;
}

bool BitFilterAccepts(char32_t ch) {
  return ch == U'0' || ch == U'1' || ch == kBackspace;
}

}  // namespace pinloom::calc
