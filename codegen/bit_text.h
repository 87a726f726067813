// The value of a bit text and its hexadecimal printed form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pinloom::codegen {

// Reads the text as a decimal integer and weighs its decimal digits as binary places
// ("101" gives 5, "22222222" gives 510). A text that is no integer throws.
std::int32_t BitTextValue(std::string_view text);

// Upper-case hexadecimal, at least two digits; a negative value as its 32-bit two's complement.
std::string HexText(std::int32_t value);

}  // namespace pinloom::codegen
