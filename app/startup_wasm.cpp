#include <QDir>
#include <QFontDatabase>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <string>

#include "app/startup.h"
#include "app/startup_platform.h"

namespace pinloom::app {

void IgnoreWriteSignals() {
  // Nothing to do: a page writes no file, and the browser sends no signal.
}

void KeepSettingsInMemory() {
  // As on POSIX: emscripten's in-memory file system has /dev/null, below which no folder is made.
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
      QSettings::setPath(format, scope, QStringLiteral("/dev/null"));
    }
  }
}

void AnnounceRunning() {
  // Nothing to do: a page has no installer to tell.
}

namespace detail {

std::string NoWindowSystem(const QByteArray& /*platform*/, const std::string& qtReason) {
  return "cannot start in this browser: " + qtReason;
}

void AddOwnFonts() {
  // Where the page's loader puts the fonts it fetched (web/pinloom.html.in).
  const QDir fonts(QStringLiteral("/pinloom/fonts"));
  for (const QString& name : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name)) {
    QFontDatabase::addApplicationFont(fonts.filePath(name));
  }
}

}  // namespace detail

}  // namespace pinloom::app
