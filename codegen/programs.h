// The two program writers. Every line of their texts ends in CR LF.
#pragma once

#include <string>

#include "codegen/register_values.h"

namespace pinloom::codegen {

// 72 lines of assembly; cannot fail.
std::string ComposeAssemblyProgram(const RegisterValues& values);

// 52 lines of C; throws the integer conversion error when a level or count text is no integer.
std::string ComposeCProgram(const RegisterValues& values);

}  // namespace pinloom::codegen
