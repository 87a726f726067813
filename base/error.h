// The one error type: a failure that ends a handler and reaches the error box. Shared by every
// layer, from the number reading to the window.
#pragma once

#include <stdexcept>
#include <string>

namespace pinloom {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace pinloom
