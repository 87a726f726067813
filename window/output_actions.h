// What the output buttons do to the message window's text.
#pragma once

#include <QString>
#include <string>

namespace pinloom::window {

// Upper-cases character by character: ASCII a-z, and every other lower-case letter whose capital
// is a GBK character too. Characters without case stay as they are.
std::string UpperCaseText(const std::string& utf8);

// Writes the bytes to the file whole, or leaves an existing file as it was (SaveFileReplacing).
// Throws Error("Cannot create file <path>") or Error("Stream write error").
void SaveBytes(const QString& path, const std::string& bytes);

}  // namespace pinloom::window
