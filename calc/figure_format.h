// How a computed figure (single precision) is shown: 15 significant digits.
#pragma once

#include <string>

namespace pinloom::calc {

std::string FormatFigure(float value, char decimalSeparator);

// The same in a given implementation of the extended format: SoftExtended, and long double where
// it is that format (tests and benchmarks set one beside the other).
template <class Real>
std::string FormatFigureIn(float value, char decimalSeparator);

}  // namespace pinloom::calc
