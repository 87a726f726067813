// PWM duty and rate, from the frequency, the PWM input clock and the count.
#pragma once

#include <array>
#include <cstdint>

#include "base/form_fields.h"
#include "calc/extended.h"

namespace pinloom::calc {

// EditPWMCntChange: may reset EditPWMCnt, writes EditPW (before the frequency is read) and EditPF.
// A clock index outside 0..3 changes nothing (in both calculations).
void PwmCountCalculation(FormFields& form, int clockIndex, char decimalSeparator);

// RadioGroupPWMClick: writes the PWM base rate into EditPF.
void PwmClockCalculation(FormFields& form, int clockIndex, char decimalSeparator);

// By RadioGroupPWM item (fosc/64, fosc/8, fosc/2, fosc): 1 / (the item's divider × 64).
inline const std::array<Extended, 4> kPwmScales = {Extended(1) / 4096, Extended(1) / 512,
                                                   Extended(1) / 128, Extended(1) / 64};

// The steps of the calculations, value by value.
// k = count × 0.25 cut toward zero, then k × 1.5625 (percent), rounded to single precision.
float PwmDuty(float count);
// realFrequency × scale, rounded to single precision.
float PwmBaseRate(float realFrequency, Extended scale);
// The base rate scaled by the count factor of m (the count cut toward zero): 0, 1/4, 1/2, 3/4
// for m = 0..3, 1 for every other m.
float PwmRate(float baseRate, std::int32_t m);

}  // namespace pinloom::calc
