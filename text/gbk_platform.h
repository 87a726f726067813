// The platform's code page 936 converter, one character at a time. Only codegen/gbk.cpp uses it;
// it applies the rules every platform shares.
#pragma once

#include <string>

namespace pinloom::text::detail {

// Appends the GBK bytes of one Unicode scalar value (at least U+0080) and returns true, or returns
// false where the platform's converter has no GBK form for it.
bool AppendPlatformGbk(char32_t codePoint, std::string& out);

}  // namespace pinloom::text::detail
