#include <QSettings>
#include <csignal>

#include "app/startup.h"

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

}  // namespace pinloom::app
