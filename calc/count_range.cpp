#include "calc/count_range.h"

namespace pinloom::calc {

std::optional<std::string_view> CountResetText(float count) {
  if (count > 255) return "255";
  // A pasted negative count is refused too; otherwise "-1" would make the timer 0 period zero.
  if (count < 0) return "0";
  return std::nullopt;
}

}  // namespace pinloom::calc
