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
// extended format and rounded correctly. There must be a digit ("5." and ".5" are read, "." is
// not). Anything else, the empty text included, and a text beyond the extended range throw
// Error("'<text>' is not a valid floating point value").
Extended ReadReal(std::string_view text, char decimalSeparator);

// Cut toward zero to 32 bits; a value beyond them gives the nearest 32-bit bound (NaN gives 0).
std::int32_t TruncateToInt32(Extended value);

// The frequency forms: the reading cut toward zero to 32 bits (saturating, as above), and the
// reading rounded to single precision.
std::int32_t IntegerFrequency(std::string_view text, char decimalSeparator);
float RealFrequency(std::string_view text, char decimalSeparator);

}  // namespace pinloom::calc
