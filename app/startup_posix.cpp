#include <QSettings>
#include <csignal>
#include <string>

#include "app/startup.h"
#include "app/startup_platform.h"

namespace pinloom::app {

void IgnoreWriteSignals() {
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
}

void KeepSettingsInMemory() {
  // No folder can be made below /dev/null, so QSettings finds no file to read and none it could
  // write, and keeps what it is given in memory.
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
      QSettings::setPath(format, scope, QStringLiteral("/dev/null"));
    }
  }
}

void AnnounceRunning() {
  // Nothing to do: a package manager replaces files a running program still holds.
}

namespace detail {

std::string NoWindowSystem(const QByteArray& platform, const std::string& qtReason) {
  if (!platform.isEmpty() && !platform.contains("xcb"))
    return "cannot start the window system (platform '" + platform.toStdString() +
           "'): " + qtReason;
  const QByteArray display = qgetenv("DISPLAY");
  if (display.isEmpty()) return "cannot open a display: DISPLAY is not set";
  return "cannot open display '" + display.toStdString() + "'";
}

void AddOwnFonts() {
  // Nothing to add: fontconfig has the system's.
}

}  // namespace detail

}  // namespace pinloom::app
