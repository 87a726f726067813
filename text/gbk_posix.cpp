/*
 * Encodes one character at a time through iconv, from UTF-32LE to GBK, with a converter kept open
 * per thread, so that the cost of opening it is paid once there. The free function fetches that
 * converter, which appends to the caller's string only when the conversion succeeds.
 */
#include <iconv.h>

#include <cstddef>

#include "base/error.h"
#include "text/gbk_platform.h"

namespace pinloom::text::detail {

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

  bool Append(char32_t codePoint, std::string& out) {
    // Low byte first, whatever the machine's own order, as UTF-32LE wants: U+4E2D goes in as 2D 4E
    // 00 00.
    char in[4] = {static_cast<char>(codePoint & 0xFF), static_cast<char>((codePoint >> 8) & 0xFF),
                  static_cast<char>((codePoint >> 16) & 0xFF),
                  static_cast<char>((codePoint >> 24) & 0xFF)};
    char bytes[8];
    char* inPtr = in;
    std::size_t inLeft = sizeof in;
    char* outPtr = bytes;
    std::size_t outLeft = sizeof bytes;
    // Back to the initial state, so that an earlier failed call leaves nothing behind for this
    // one.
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

}  // namespace

bool AppendPlatformGbk(char32_t codePoint, std::string& out) {
  return GbkEncoder::ForThisThread().Append(codePoint, out);
}

}  // namespace pinloom::text::detail
