// The software extended type's instances, in an object of their own: a program computing in long
// double then links none of that type, nor the stream set-up its arithmetic library brings.
#include "calc/extended.h"
#include "calc/figure_format_in.h"
#include "calc/timer0_in.h"

namespace pinloom::calc {

template std::string FormatFigureIn<SoftExtended>(float, char);
template float Timer0PeriodIn<SoftExtended>(float, std::int32_t);
template float Timer0RateIn<SoftExtended>(float);

}  // namespace pinloom::calc
