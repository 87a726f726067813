// How a computed figure (single precision) is shown: 15 significant digits.
#pragma once

#include <string>

namespace pinloom::calc {

std::string FormatFigure(float value, char decimalSeparator);

}  // namespace pinloom::calc
