/*
 * Converts text one code point at a time, and turns the result of a file save into either a plain
 * return or an Error.
 */
#include "app/output_actions.h"

#include <QChar>
#include <QDir>

#include "app/save_file.h"
#include "base/error.h"
#include "codegen/gbk.h"

namespace pinloom::app {

std::string UpperCaseText(const std::string& utf8) {
  // UCS-4 keeps a character beyond U+FFFF in one element, not two surrogates.
  const QList<uint> chars = QString::fromStdString(utf8).toUcs4();
  QString result;
  result.reserve(static_cast<qsizetype>(chars.size()));
  for (uint ch : chars) {
    char32_t out = ch;
    if (ch >= 'a' && ch <= 'z') {
      out = ch - ('a' - 'A');
    } else if (ch >= 0x80) {
      const char32_t upper = QChar::toUpper(static_cast<char32_t>(ch));
      // Both forms must be in GBK: α becomes Α, but é stays, since GBK has no É.
      if (upper != ch && codegen::IsGbkCharacter(ch) && codegen::IsGbkCharacter(upper)) {
        out = upper;
      }
    }
    result.append(QString::fromUcs4(&out, 1));
  }
  return result.toStdString();
}

void SaveBytes(const QString& path, const std::string& bytes) {
  switch (SaveFileReplacing(path.toUtf8().toStdString(), bytes)) {
    case SaveResult::kSaved:
      return;
    case SaveResult::kCannotCreate:
      throw Error("Cannot create file " + QDir::toNativeSeparators(path).toStdString());
    case SaveResult::kWriteError:
      throw Error("Stream write error");
  }
}

}  // namespace pinloom::app
