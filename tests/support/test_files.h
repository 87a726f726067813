// Reading files in the window tests: saved programs and the golden ones.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace pinloom::test {

inline QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// The exact bytes a default program saves as.
inline QByteArray Golden(const char* name) {
  return ReadBytes(QStringLiteral(PINLOOM_GOLDEN_DIR "/") + QLatin1String(name));
}

}  // namespace pinloom::test
