/*
 * Binds figure formatting to Extended and, where long double has that format, instantiates it even
 * if Extended is SoftExtended.
 */
#include "calc/figure_format.h"

#include <string>

#include "calc/extended.h"
#include "calc/figure_format_in.h"

namespace pinloom::calc {

std::string FormatFigure(float value, char decimalSeparator) {
  return FormatFigureIn<Extended>(value, decimalSeparator);
}

#if PINLOOM_NATIVE_EXTENDED
template std::string FormatFigureIn<long double>(float, char);
#endif

}  // namespace pinloom::calc
