/*
 * Looks characters up in an index built from a compiled-in table, with no system converter. The
 * table lists characters by GBK code, the opposite of what is asked, so the first lookup that gets
 * past the euro check decodes it and sorts it by code point; later calls only search the result.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/gbk_platform.h"

namespace pinloom::text::detail {

namespace {

#include "text/gbk936_table.inc"

struct Entry {
  char32_t codePoint;
  std::uint16_t code;  // lead byte * 256 + trail byte
};

// The one character at pos of the table's (well-formed) UTF-8, advancing past it.
char32_t NextCharacter(std::u8string_view text, std::size_t& pos) {
  const char32_t lead = text[pos++];
  if (lead < 0x80) return lead;
  const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  // Keeps the lead byte's payload bits: mask 0x1F for length 2, 0x0F for 3, 0x07 for 4.
  char32_t value = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) value = (value << 6) | (text[pos++] & 0x3F);
  return value;
}

// Every double-byte character of the table with its code, sorted by character.
std::vector<Entry> MakeIndex() {
  std::vector<Entry> index;
  constexpr unsigned kTrailGap = 0x7F;  // not a trail byte
  for (std::size_t row = 0; row < std::size(kGbkRows); ++row) {
    std::size_t pos = 0;
    unsigned trail = 0x40;
    while (pos < kGbkRows[row].size()) {
      const char32_t c = NextCharacter(kGbkRows[row], pos);
      // U+FFFD marks a code with no character: it gets no entry but still uses up its trail byte,
      // or the later codes of the row would shift.
      if (c != U'\uFFFD') {
        index.push_back({c, static_cast<std::uint16_t>(((kGbkFirstLead + row) << 8) | trail)});
      }
      if (++trail == kTrailGap) ++trail;
    }
  }
  std::sort(index.begin(), index.end(),
            [](const Entry& a, const Entry& b) { return a.codePoint < b.codePoint; });
  return index;
}

}  // namespace

bool AppendPlatformGbk(char32_t codePoint, std::string& out) {
  if (codePoint == kGbkEuro) {
    out += static_cast<char>(kGbkEuroByte);
    return true;
  }
  static const std::vector<Entry> index = MakeIndex();
  const auto found = std::lower_bound(
      index.begin(), index.end(), codePoint,
      [](const Entry& entry, char32_t wanted) { return entry.codePoint < wanted; });
  if (found == index.end() || found->codePoint != codePoint) return false;
  out += static_cast<char>(found->code >> 8);
  out += static_cast<char>(found->code & 0xFF);
  return true;
}

}  // namespace pinloom::text::detail
