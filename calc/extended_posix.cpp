#include <locale.h>
#include <stdlib.h>

#include <limits>
#include <string>

#include "calc/extended.h"

namespace pinloom::calc {

#if PINLOOM_NATIVE_EXTENDED
template <>
long double ReadDecimalText<long double>(std::string_view text) {
  // The "C" locale, so that the conversion never sees the process's own decimal point.
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  // Without it no reading is trusted: NaN, which the caller refuses.
  if (locale == static_cast<locale_t>(nullptr))
    return std::numeric_limits<long double>::quiet_NaN();
  // glibc rounds correctly to the extended format.
  return strtold_l(std::string(text).c_str(), nullptr, locale);
}
#endif

}  // namespace pinloom::calc
