// The range both count fields share (T0DATA and PWMDATA hold one byte).
#pragma once

#include <optional>
#include <string_view>

namespace pinloom::calc {

// The text a count outside 0..255 is reset to: "255" above the range, "0" below it; none inside.
std::optional<std::string_view> CountResetText(float count);

}  // namespace pinloom::calc
