#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "text/gbk.h"

namespace pinloom::text {
namespace {

using namespace std::string_literals;

TEST(ToGbk, EncodesTheCodePage) {
  const struct {
    std::string utf8;
    std::string gbk;
  } cases[] = {
      {"", ""},
      {"ld p0,#00000000b\r\n", "ld p0,#00000000b\r\n"},
      {"a\0b"s, "a\0b"s},
      {"中", "\xD6\xD0"},
      {"（版本号）：", "\xA3\xA8\xB0\xE6\xB1\xBE\xBA\xC5\xA3\xA9\xA3\xBA"},
      {"输入[↑]", "\xCA\xE4\xC8\xEB[\xA1\xFC]"},
      {"€", "\x80"},  // code page 936, not plain GBK without the euro
      {"é", "\xA8\xA6"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToGbk(c.utf8), c.gbk) << c.utf8;
  }
}

TEST(ToGbk, CharacterWithoutGbkFormBecomesQuestionMark) {
  EXPECT_EQ(ToGbk("A😀B"), "A?B");
  EXPECT_EQ(ToGbk("ÀßกA"), "???A");
  EXPECT_EQ(ToGbk("\u0080"), "?");
  // Private use and tag characters, which some converters map or silently drop.
  EXPECT_EQ(ToGbk("A\uE000\uE4C5\uF8FFB"), "A???B");
  EXPECT_EQ(ToGbk("A\U000E0001\U000E0041\U000E007FB"), "A???B");
  EXPECT_EQ(ToGbk("A\U000F0000\U0010FFFDB"), "A??B");
}

std::string Utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// Every platform's converter gives the same bytes for every code point: each block of 0x1000
// against the digests that gbk_digests.py computes from glibc's iconv directly.
TEST(ToGbk, EveryCodePointAsTheReferenceEncodesIt) {
  std::ifstream file(PINLOOM_GOLDEN_DIR "/gbk_digests.txt");
  ASSERT_TRUE(file) << "gbk_digests.txt";
  std::vector<std::string> expected;
  for (std::string line; std::getline(file, line);) expected.push_back(line);
  ASSERT_EQ(expected.size(), 0x110u);
  int characters = 0;
  for (char32_t block = 0; block < 0x110000; block += 0x1000) {
    std::uint64_t hash = 0xCBF29CE484222325u;
    const auto mix = [&hash](unsigned char byte) { hash = (hash ^ byte) * 0x100000001B3u; };
    for (char32_t c = block; c < block + 0x1000; ++c) {
      if (c >= 0xD800 && c <= 0xDFFF) continue;
      const std::string bytes = ToGbk(Utf8(c));
      EXPECT_EQ(IsGbkCharacter(c), bytes != "?" || c == U'?')
          << std::hex << static_cast<unsigned>(c);
      if (c >= 0x80 && bytes != "?") ++characters;
      mix(static_cast<unsigned char>(bytes.size()));
      for (const char b : bytes) mix(static_cast<unsigned char>(b));
    }
    char line[32];
    std::snprintf(line, sizeof line, "%06X %016llx", static_cast<unsigned>(block),
                  static_cast<unsigned long long>(hash));
    EXPECT_EQ(line, expected[block / 0x1000]);
  }
  EXPECT_EQ(characters, 21792);  // code page 936's double-byte characters and the euro sign
}

TEST(ToGbk, MalformedUtf8BecomesQuestionMarksAndNeverThrows) {
  const struct {
    std::string utf8;
    std::string gbk;
  } cases[] = {
      {"\x80", "?"},  // lone continuation byte
      {"\xE4\xB8"
       "A",
       "?A"},                                 // truncated sequence, then a letter
      {"A\xE4\xB8", "A?"},                    // truncated at the end
      {"\xC0\xAF", "??"},                     // overlong slash
      {"\xED\xA0\x80", "???"},                // encoded surrogate
      {"\xF4\x90\x80\x80", "????"},           // above U+10FFFF
      {"\xFF\xFE", "??"},                     // bytes no UTF-8 text has
      {"\xE4\xB8\xE4\xB8\xAD", "?\xD6\xD0"},  // a broken character before a whole one
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToGbk(c.utf8), c.gbk);
  }
}

TEST(ToGbk, ReadsNoByteBeyondTheText) {
  // Each text is the start of a longer buffer whose next bytes would complete a character.
  const struct {
    std::string buffer;
    std::size_t length;
    std::string gbk;
  } cases[] = {
      {"A\xE4\xB8\xAD", 3, "A?"},       // 中 cut short after two of its three bytes
      {"A\xE4\xB8\xAD", 2, "A?"},       // ... after its lead byte
      {"\xC3\xA9", 1, "?"},             // é cut short
      {"\xC1\x81", 2, "??"},            // overlong "A"
      {"\xE0\x80\xAF", 3, "???"},       // overlong "/" in three bytes
      {"\xF0\x80\x80\xAF", 4, "????"},  // ... in four
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToGbk(std::string_view(c.buffer).substr(0, c.length)), c.gbk) << c.buffer;
  }
}

TEST(IsGbkCharacter, TellsWhichCodePointsHaveAnEncoding) {
  for (char32_t c : {U'\0', U'A', U'~', U'中', U'€', U'é', U'ω', U'〇', U'（', U'↑'}) {
    EXPECT_TRUE(IsGbkCharacter(c)) << static_cast<unsigned>(c);
  }
  for (char32_t c : {U'À', U'ß', U'😀', char32_t{0x80}, char32_t{0xD800}, char32_t{0x110000},
                     char32_t{0xFFFFFFFF}}) {
    EXPECT_FALSE(IsGbkCharacter(c)) << static_cast<unsigned>(c);
  }
}

}  // namespace
}  // namespace pinloom::text
