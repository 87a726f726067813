// The GBK (code page 936) codec: the encoding of every saved byte and every byte count.
#pragma once

#include <string>
#include <string_view>

namespace pinloom::text {

// UTF-8 to GBK bytes. A character GBK lacks becomes '?', as an ANSI text control would hold it,
// and so does each ill-formed piece of UTF-8; the input never makes it throw.
std::string ToGbk(std::string_view utf8);

// Whether the character (a Unicode code point) has a GBK encoding.
bool IsGbkCharacter(char32_t codePoint);

}  // namespace pinloom::text
