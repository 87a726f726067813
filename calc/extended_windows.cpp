#include <clocale>
#include <cstdlib>
#include <string>
#include <string_view>

#include "calc/extended.h"

namespace pinloom::calc {

#if PINLOOM_NATIVE_EXTENDED
template <>
long double ReadDecimalText<long double>(std::string_view text) {
  // MinGW-w64's strtold rounds correctly to the x87 format, but it reads the decimal point of
  // the C runtime's current locale and has no form that takes a locale: the text's '.' is given
  // as that point.
  std::string local(text);
  const std::string_view point = std::localeconv()->decimal_point;
  if (const auto dot = local.find('.'); dot != std::string::npos && !point.empty()) {
    local.replace(dot, 1, point);
  }
  return std::strtold(local.c_str(), nullptr);
}
#endif

}  // namespace pinloom::calc
