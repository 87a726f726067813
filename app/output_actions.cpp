#include "app/output_actions.h"

#include <QChar>
#include <QDir>
#include <QSaveFile>

#include "base/error.h"
#include "codegen/gbk.h"

namespace pinloom::app {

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
      if (upper != ch && codegen::IsGbkCharacter(ch) && codegen::IsGbkCharacter(upper)) {
        out = upper;
      }
    }
    result.append(QString::fromUcs4(&out, 1));
  }
  return result.toStdString();
}

void SaveBytes(const QString& path, const std::string& bytes) {
  QSaveFile file(path);
  // Unbuffered, so that a short write shows at once; a buffered QSaveFile can commit a file
  // whose last flush stopped short (a file size limit) and still report success.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    throw Error("Cannot create file " + QDir::toNativeSeparators(path).toStdString());
  }
  const char* data = bytes.data();
  auto remaining = static_cast<qint64>(bytes.size());
  while (remaining > 0) {
    const qint64 written = file.write(data, remaining);
    if (written <= 0) {
      file.cancelWriting();
      throw Error("Stream write error");
    }
    data += written;
    remaining -= written;
  }
  if (!file.commit()) throw Error("Stream write error");
}

}  // namespace pinloom::app
