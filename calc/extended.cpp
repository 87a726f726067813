#include "calc/extended.h"

namespace pinloom::calc {

template <>
SoftExtended ReadDecimalText<SoftExtended>(std::string_view text) {
  return ReadSoftDecimal(text);
}

// ReadDecimalText<long double> is the C runtime's: extended_posix.cpp or extended_windows.cpp.

}  // namespace pinloom::calc
