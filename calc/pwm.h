// PWM duty and rate, from the frequency, the PWM input clock and the count.
#pragma once

#include "calc/form_fields.h"

namespace pinloom::calc {

// EditPWMCntChange: may reset EditPWMCnt, writes EditPW (before the frequency is read) and EditPF.
void PwmCountCalculation(FormFields& form, int clockIndex, char decimalSeparator);

// RadioGroupPWMClick: writes the PWM base rate into EditPF.
void PwmClockCalculation(FormFields& form, int clockIndex, char decimalSeparator);

}  // namespace pinloom::calc
