/*
 * Turns the form's count and frequency into a duty figure and a rate figure. The count calculation
 * writes the duty first, then scales the frequency to a base rate and takes a share of it chosen
 * by the count; the clock calculation stops at the base rate. Products are formed in Extended and
 * rounded to float on return.
 */
#include "calc/pwm.h"

#include <string>

#include "calc/count_range.h"
#include "calc/figure_format.h"
#include "calc/number_reading.h"
#include "calc/timer0.h"

namespace pinloom::calc {

namespace {

bool ValidClockIndex(int clockIndex) {
  return clockIndex >= 0 && clockIndex < static_cast<int>(kPwmScales.size());
}

}  // namespace

// Only whole groups of four counts matter: 255 gives 63.75, cut to 63, hence 98.4375, while 0 to 3
// give 0.
float PwmDuty(float count) {
  const std::int32_t k = TruncateToInt32(Extended(count) * Extended(0.25));
  return static_cast<float>(Extended(k) * Extended(1.5625));
}

float PwmBaseRate(float realFrequency, Extended scale) {
  return static_cast<float>(Extended(realFrequency) * scale);
}

// Counts 1 to 3 give that many quarters of the base rate; from 4 up it applies in full.
float PwmRate(float baseRate, std::int32_t m) {
  switch (m) {
    case 0:
      return 0;
    case 1:
      return static_cast<float>(Extended(baseRate) * Extended(0.25));
    case 2:
      return static_cast<float>(Extended(baseRate) * Extended(0.5));
    case 3:
      return static_cast<float>((Extended(3) * Extended(baseRate)) * Extended(0.25));
    default:
      return baseRate;
  }
}

void PwmCountCalculation(FormFields& form, int clockIndex, char decimalSeparator) {
  if (!ValidClockIndex(clockIndex)) return;

  const std::string countText = form.Text(Field::PWMCnt);
  if (countText.empty()) return;
  const auto count = static_cast<float>(ReadReal(countText, decimalSeparator));
  if (const auto resetText = CountResetText(count)) {
    form.ShowMessage(kCountRangeMessage);
    // Runs this calculation again on the reset count before returning.
    form.SetText(Field::PWMCnt, std::string(*resetText));
    // Going on with the old count would overwrite the nested run's duty: 300 would show 117.1875.
    return;
  }
  form.SetText(Field::PW, FormatFigure(PwmDuty(count), decimalSeparator));

  // An unreadable frequency throws here, after the duty has already been written.
  const float frequency = RealFrequency(form.Text(Field::Freq), decimalSeparator);
  const float baseRate = PwmBaseRate(frequency, kPwmScales[static_cast<std::size_t>(clockIndex)]);
  // The count again, rounded to single precision and cut toward zero.
  const std::int32_t m =
      TruncateToInt32(static_cast<float>(ReadReal(form.Text(Field::PWMCnt), decimalSeparator)));
  form.SetText(Field::PF, FormatFigure(PwmRate(baseRate, m), decimalSeparator));
}

void PwmClockCalculation(FormFields& form, int clockIndex, char decimalSeparator) {
  if (!ValidClockIndex(clockIndex)) return;
  const float frequency = RealFrequency(form.Text(Field::Freq), decimalSeparator);
  const float baseRate = PwmBaseRate(frequency, kPwmScales[static_cast<std::size_t>(clockIndex)]);
  form.SetText(Field::PF, FormatFigure(baseRate, decimalSeparator));
}

}  // namespace pinloom::calc
