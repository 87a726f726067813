#include "text/gbk.h"

#include <cstddef>
#include <optional>

#include "text/gbk_platform.h"

namespace pinloom::text {

namespace {

// Private use (the BMP's area and planes 15 and 16) and the tag characters have no GBK form on
// any platform, whatever a converter makes of them: one converter maps the BMP's private use
// area, another silently drops the tags.
bool IsRefusedEverywhere(char32_t c) {
  return (c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000 || (c >= 0xE0000 && c <= 0xE007F);
}

// Appends the GBK bytes of a scalar value of at least U+0080; false, appending nothing, when GBK
// has no such character.
bool AppendGbk(char32_t codePoint, std::string& out) {
  if (IsRefusedEverywhere(codePoint)) return false;
  const std::size_t before = out.size();
  if (detail::AppendPlatformGbk(codePoint, out) && out.size() > before) return true;
  out.resize(before);
  return false;
}

bool IsScalarValue(char32_t c) {
  return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

bool IsContinuation(unsigned char b, unsigned char low = 0x80, unsigned char high = 0xBF) {
  return b >= low && b <= high;
}

// Decodes one UTF-8 character at pos and advances past it. An ill-formed sequence yields nothing
// and is skipped as its longest valid-looking prefix (at least one byte), so it becomes one '?'.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) return lead;
  int length = 0;
  char32_t value = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return std::nullopt;
  }
  for (int i = 1; i < length; ++i) {
    if (pos >= text.size()) return std::nullopt;
    const auto b = static_cast<unsigned char>(text[pos]);
    if (!IsContinuation(b, i == 1 ? low : 0x80, i == 1 ? high : 0xBF)) return std::nullopt;
    value = (value << 6) | (b & 0x3F);
    ++pos;
  }
  return value;
}

}  // namespace

std::string ToGbk(std::string_view utf8) {
  std::string gbk;
  gbk.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::optional<char32_t> c = NextCodePoint(utf8, pos);
    if (c && *c < 0x80) {
      gbk += static_cast<char>(*c);
    } else if (!c || !AppendGbk(*c, gbk)) {
      gbk += '?';
    }
  }
  return gbk;
}

bool IsGbkCharacter(char32_t codePoint) {
  if (!IsScalarValue(codePoint)) return false;
  if (codePoint < 0x80) return true;
  std::string bytes;
  return AppendGbk(codePoint, bytes);
}

}  // namespace pinloom::text
