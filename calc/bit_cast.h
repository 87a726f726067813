// The bits of one trivially copyable value as another type of the same size: std::bit_cast,
// which not every C++ library here has yet (emscripten 3.1.6's libc++ lacks it).
#pragma once

#include <cstring>
#include <type_traits>

namespace pinloom::calc {

template <class To, class From>
To BitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
  static_assert(std::is_trivially_default_constructible_v<To>);
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

}  // namespace pinloom::calc
