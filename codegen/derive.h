// Turning the settings into register values.
#pragma once

#include "codegen/register_values.h"
#include "config/settings.h"

namespace pinloom::codegen {

// Reads only the settings; an index outside a table contributes an empty field text.
RegisterValues DeriveRegisterValues(const config::Settings& settings, Target target);

}  // namespace pinloom::codegen
