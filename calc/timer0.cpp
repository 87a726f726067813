/*
 * Turns a frequency, a divider choice and a count from the form into a timer period and its
 * reciprocal, written back as text. Timer0Calculation checks the inputs, then feeds each step's
 * result to the next: clock, count plus one, period, rate. A frequency that is too low ends the
 * run with a message, leaving both results untouched.
 */
#include "calc/timer0.h"

#include <string>

#include "base/error.h"
#include "calc/count_range.h"
#include "calc/figure_format.h"
#include "calc/number_reading.h"
#include "calc/timer0_in.h"

namespace pinloom::calc {

// 4000000 / 4096 gives 976, not 976.5625, and the period inherits that cut.
float Timer0Clock(std::int32_t frequency, std::int32_t divider) {
  // NOLINTNEXTLINE(bugprone-integer-division): the clock is the integer quotient, cut toward zero
  return static_cast<float>(frequency / divider);
}

std::int32_t Timer0PeriodCount(Extended count) {
  return TruncateToInt32(count + Extended(1));
}

float Timer0Period(float timer0Clock, std::int32_t periodCount) {
  return Timer0PeriodIn<Extended>(timer0Clock, periodCount);
}

float Timer0Rate(float period) {
  return Timer0RateIn<Extended>(period);
}

#if PINLOOM_NATIVE_EXTENDED
template float Timer0PeriodIn<long double>(float, std::int32_t);
template float Timer0RateIn<long double>(float);
#endif

void Timer0Calculation(FormFields& form, int dividerIndex, char decimalSeparator) {
  if (dividerIndex < 0 || dividerIndex >= static_cast<int>(kTimer0Dividers.size())) return;

  const std::string countText = form.Text(Field::T0Cnt);
  if (countText.empty()) return;
  // This single-precision value serves the range check only.
  const auto count = static_cast<float>(ReadReal(countText, decimalSeparator));
  if (const auto resetText = CountResetText(count)) {
    form.ShowMessage(kCountRangeMessage);
    // Runs this calculation again on the reset count before returning.
    form.SetText(Field::T0Cnt, std::string(*resetText));
    return;
  }

  const std::int32_t frequency = IntegerFrequency(form.Text(Field::Freq), decimalSeparator);
  if (frequency < kLowestCrystalFrequency) {
    form.ShowMessage(kUnsupportedCrystalMessage);
    return;
  }
  // With a frequency of at least 500000 and a divider of at most 4096, the clock is 122 or more,
  // so its reciprocal cannot throw.
  const float timer0Clock =
      Timer0Clock(frequency, kTimer0Dividers[static_cast<std::size_t>(dividerIndex)]);

  // The count again, this time unrounded.
  const std::int32_t periodCount =
      Timer0PeriodCount(ReadReal(form.Text(Field::T0Cnt), decimalSeparator));
  const float period = Timer0Period(timer0Clock, periodCount);
  form.SetText(Field::T0Cyc, FormatFigure(period, decimalSeparator));

  // Uses the period already rounded to single precision; milliseconds in, so kHz out.
  const float rate = Timer0Rate(period);
  form.SetText(Field::T0Freq, FormatFigure(rate, decimalSeparator));
}

}  // namespace pinloom::calc
