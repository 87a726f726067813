// What a change of an entry field's text runs. The window and every stand-in for it take the
// reactions from here.
#pragma once

#include "base/form_fields.h"

namespace pinloom::calc {

// What the reactions read besides the fields.
struct ReactionInputs {
  int t0Divider = 0;  // RadioGroupT0Div's item index
  int pwmClock = 0;   // RadioGroupPWM's item index
  char decimalSeparator = '.';
};

// Runs the reaction to a real change of FIELD's text: the frequency cap for EditFreq, the timer 0
// or PWM calculator for their counts; the other fields have none. Its errors propagate.
void ReactToChange(Field field, FormFields& form, const ReactionInputs& inputs);

}  // namespace pinloom::calc
