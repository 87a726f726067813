// Reading an entry field's text as a number. Only plain decimal forms are accepted.
#pragma once

#include <cstdint>
#include <string_view>

#include "calc/extended.h"

namespace pinloom::calc {

// Optional sign and decimal digits, within 32 bits. Anything else throws
// Error("'<text>' is not a valid integer value").
std::int32_t ReadInteger(std::string_view text);

// Optional sign, decimal digits, optional fraction after the decimal separator, read into the
// extended format. Anything else, the empty text included, throws
// Error("'<text>' is not a valid floating point value").
Extended ReadReal(std::string_view text, char decimalSeparator);

// The frequency forms: the reading cut toward zero to 32 bits, and rounded to single precision.
std::int32_t IntegerFrequency(std::string_view text, char decimalSeparator);
float RealFrequency(std::string_view text, char decimalSeparator);

}  // namespace pinloom::calc
