// What the fuzz targets share: a check that stops the run with the input shown, the slow reading
// of decimal integers the product's readers are compared with, and the exact error texts.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace pinloom::fuzz {

// The input as a C string literal, so a failure can be reproduced by hand as well.
inline std::string Escaped(std::string_view text) {
  std::string out;
  for (const unsigned char ch : text) {
    if (ch >= 0x20 && ch < 0x7f && ch != '"' && ch != '\\') {
      out += static_cast<char>(ch);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", ch);
      out += hex;
    }
  }
  return out;
}

[[noreturn]] inline void Fail(std::string_view what, std::string_view input) {
  std::fprintf(stderr, "CHECK FAILED: %.*s\n  input: \"%s\"\n", static_cast<int>(what.size()),
               what.data(), Escaped(input).c_str());
  std::abort();
}

inline void Check(bool ok, std::string_view what, std::string_view input) {
  if (!ok) Fail(what, input);
}

inline std::string IntegerError(std::string_view text) {
  return "'" + std::string(text) + "' is not a valid integer value";
}
inline std::string RealError(std::string_view text) {
  return "'" + std::string(text) + "' is not a valid floating point value";
}

// what() is a C string: a message whose text holds a NUL byte can only show what precedes it.
inline bool SameMessage(const char* what, const std::string& expected) {
  return std::string_view(what) == std::string_view(expected).substr(0, expected.find('\0'));
}

inline bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

// "[+-]?[0-9]+" whose value fits in 32 bits, read digit by digit from the text.
inline std::optional<std::int32_t> ReferenceInteger(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  for (const char ch : text) {
    if (!IsDigit(ch)) return std::nullopt;
  }
  const std::size_t first = text.find_first_not_of('0');
  if (first == std::string_view::npos) return 0;
  text.remove_prefix(first);
  if (text.size() > 10) return std::nullopt;
  std::int64_t magnitude = 0;
  for (const char ch : text) magnitude = magnitude * 10 + (ch - '0');
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace pinloom::fuzz
