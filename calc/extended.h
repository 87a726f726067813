// The extended real format the figures are computed in.
#pragma once

#include <limits>

namespace pinloom::calc {

// 80-bit x87 format with a 64-bit significand on x86-64 g++; a port without it changes this line.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64, "Extended needs a 64-bit significand");

}  // namespace pinloom::calc
