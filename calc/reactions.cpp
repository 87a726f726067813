/*
 * Looks up a changed field in a constant table and runs the calculation paired with it on the
 * form.
 */
#include "calc/reactions.h"

#include "calc/entry_rules.h"
#include "calc/pwm.h"
#include "calc/timer0.h"

namespace pinloom::calc {

namespace {

struct Reaction {
  Field field;
  // A plain function pointer, so the table's lambdas can capture nothing.
  void (*run)(FormFields& form, const ReactionInputs& inputs);
};

constexpr Reaction kReactions[] = {
    {Field::Freq,
     [](FormFields& form, const ReactionInputs& in) { FrequencyCap(form, in.decimalSeparator); }},
    {Field::T0Cnt,
     [](FormFields& form, const ReactionInputs& in) {
       Timer0Calculation(form, in.t0Divider, in.decimalSeparator);
     }},
    {Field::PWMCnt,
     [](FormFields& form, const ReactionInputs& in) {
       PwmCountCalculation(form, in.pwmClock, in.decimalSeparator);
     }},
};

}  // namespace

void ReactToChange(Field field, FormFields& form, const ReactionInputs& inputs) {
  for (const Reaction& reaction : kReactions) {
    // The scan goes on after a match: a second row for the same field would run too, in table
    // order.
    if (reaction.field == field) reaction.run(form, inputs);
  }
}

}  // namespace pinloom::calc
