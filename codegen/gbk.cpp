#include "codegen/gbk.h"

#include <iconv.h>

#include <cstddef>
#include <optional>

#include "base/error.h"

namespace pinloom::codegen {

namespace {

// glibc's "GBK" is code page 936 ("CP936" is only an alias of it): 0x80 holds the euro sign.
class GbkEncoder {
 public:
  GbkEncoder() : cd_(iconv_open("GBK", "UTF-32LE")) {
    if (cd_ == Invalid()) throw Error("The GBK code page is not available");
  }
  ~GbkEncoder() { iconv_close(cd_); }
  GbkEncoder(const GbkEncoder&) = delete;
  GbkEncoder& operator=(const GbkEncoder&) = delete;

  // Appends the GBK bytes of one code point; false when GBK has no such character.
  bool Append(char32_t codePoint, std::string& out) {
    char in[4] = {static_cast<char>(codePoint & 0xFF), static_cast<char>((codePoint >> 8) & 0xFF),
                  static_cast<char>((codePoint >> 16) & 0xFF),
                  static_cast<char>((codePoint >> 24) & 0xFF)};
    char bytes[8];
    char* inPtr = in;
    std::size_t inLeft = sizeof in;
    char* outPtr = bytes;
    std::size_t outLeft = sizeof bytes;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
      return false;
    }
    out.append(bytes, static_cast<std::size_t>(outPtr - bytes));
    return true;
  }

  static GbkEncoder& ForThisThread() {
    thread_local GbkEncoder encoder;
    return encoder;
  }

 private:
  static iconv_t Invalid() {
    return reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr): iconv's own value
  }
  iconv_t cd_;
};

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
  GbkEncoder& encoder = GbkEncoder::ForThisThread();
  std::string gbk;
  gbk.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::optional<char32_t> c = NextCodePoint(utf8, pos);
    if (c && *c < 0x80) {
      gbk += static_cast<char>(*c);
    } else if (!c || !encoder.Append(*c, gbk)) {
      gbk += '?';
    }
  }
  return gbk;
}

bool IsGbkCharacter(char32_t codePoint) {
  if (!IsScalarValue(codePoint)) return false;
  if (codePoint < 0x80) return true;
  std::string bytes;
  return GbkEncoder::ForThisThread().Append(codePoint, bytes);
}

}  // namespace pinloom::codegen
