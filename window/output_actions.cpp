#include "window/output_actions.h"

#include <QChar>
#include <QDir>

#include "base/error.h"
#include "saving/save_file.h"
#include "text/gbk.h"

namespace pinloom::window {

std::string UpperCaseText(const std::string& utf8) {
  const QList<uint> chars = QString::fromStdString(utf8).toUcs4();
  QString result;
  result.reserve(static_cast<qsizetype>(chars.size()));
  for (uint ch : chars) {
    char32_t out = ch;
    if (ch >= 'a' && ch <= 'z') {
      out = ch - ('a' - 'A');
    } else if (ch >= 0x80) {
      const char32_t upper = QChar::toUpper(static_cast<char32_t>(ch));
      if (upper != ch && text::IsGbkCharacter(ch) && text::IsGbkCharacter(upper)) {
        out = upper;
      }
    }
    result.append(QString::fromUcs4(&out, 1));
  }
  return result.toStdString();
}

void SaveBytes(const QString& path, const std::string& bytes) {
  switch (saving::SaveFileReplacing(path.toUtf8().toStdString(), bytes)) {
    case saving::SaveResult::kSaved:
      return;
    case saving::SaveResult::kCannotCreate:
      throw Error("Cannot create file " + QDir::toNativeSeparators(path).toStdString());
    case saving::SaveResult::kWriteError:
      throw Error("Stream write error");
  }
}

}  // namespace pinloom::window
