#include <windows.h>

#include <cstring>

#include "text/gbk_platform.h"

namespace pinloom::text::detail {

namespace {

constexpr UINT kCodePage936 = 936;

}  // namespace

bool AppendPlatformGbk(char32_t codePoint, std::string& out) {
  wchar_t units[2];
  int unitCount = 1;
  if (codePoint < 0x10000) {
    units[0] = static_cast<wchar_t>(codePoint);
  } else {
    const char32_t offset = codePoint - 0x10000;
    units[0] = static_cast<wchar_t>(0xD800 + (offset >> 10));
    units[1] = static_cast<wchar_t>(0xDC00 + (offset & 0x3FF));
    unitCount = 2;
  }
  char bytes[8];
  BOOL usedDefault = FALSE;
  // No best fit: a character without its own GBK form must not turn into a look-alike.
  const int length = WideCharToMultiByte(kCodePage936, WC_NO_BEST_FIT_CHARS, units, unitCount,
                                         bytes, sizeof bytes, nullptr, &usedDefault);
  if (length <= 0 || usedDefault) return false;
  // The bytes must read back as the same character, or they are not its GBK form.
  wchar_t back[4];
  const int backCount =
      MultiByteToWideChar(kCodePage936, MB_ERR_INVALID_CHARS, bytes, length, back, 4);
  if (backCount != unitCount ||
      std::memcmp(back, units, sizeof(wchar_t) * static_cast<std::size_t>(unitCount)) != 0) {
    return false;
  }
  out.append(bytes, static_cast<std::size_t>(length));
  return true;
}

}  // namespace pinloom::text::detail
