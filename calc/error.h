// The one error type of the core: a failure that ends a handler and reaches the error box.
#pragma once

#include <stdexcept>
#include <string>

namespace pinloom {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace pinloom
