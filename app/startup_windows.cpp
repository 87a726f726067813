#include <windows.h>

#include <QSettings>
#include <QString>
#include <string>

#include "app/startup.h"
#include "app/startup_platform.h"

namespace pinloom::app {

void IgnoreWriteSignals() {
  // Nothing to do: Windows has neither signal, and a failed write is an error there already.
}

void KeepSettingsInMemory() {
  // The registry (NativeFormat) takes no path: every QSettings that may choose its format gets an
  // INI file instead, and that below the executable, a file, where no folder can be made, so it
  // keeps what it is given in memory. Qt's own file dialog, which always uses the registry, is
  // not used here (see save_dialog_windows.cpp).
  std::wstring program(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
    if (length < program.size()) {
      program.resize(length);
      break;
    }
    program.resize(program.size() * 2);
  }
  const QString below = QString::fromStdWString(program) + QStringLiteral("/settings");
  QSettings::setDefaultFormat(QSettings::IniFormat);
  for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
    QSettings::setPath(QSettings::IniFormat, scope, below);
  }
}

void AnnounceRunning() {
  // Never closed: the system drops the mutexes however the process ends. The global name reaches
  // an installer in another user's session; either name does its job without the other.
  for (const std::wstring& name :
       {std::wstring(kRunningMutex), L"Global\\" + std::wstring(kRunningMutex)}) {
    CreateMutexW(nullptr, FALSE, name.c_str());
  }
}

namespace detail {

std::string NoWindowSystem(const QByteArray& platform, const std::string& qtReason) {
  if (platform.isEmpty()) return "cannot start the window system: " + qtReason;
  return "cannot start the window system (platform '" + platform.toStdString() + "'): " + qtReason;
}

void AddOwnFonts() {
  // Nothing to add: GDI has the system's.
}

}  // namespace detail

}  // namespace pinloom::app
