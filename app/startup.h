// Setting up the process around the application object: signals, settings, Qt's own texts and
// a start without a display.
#pragma once

#include <memory>

class QApplication;
class QCoreApplication;
class QString;

namespace pinloom::app {

// Ignores SIGXFSZ and SIGPIPE, so that a file size limit or a FIFO whose reader went away fails
// the write with an error the save reports instead of ending the program. Windows has neither.
void IgnoreWriteSignals();

// Keeps every QSettings of the process, the file dialog's history among them, in memory: nothing
// is read from or written to a settings file.
void KeepSettingsInMemory();

// Loads Qt's Chinese texts for its own dialogs and buttons from Qt's translations folder, whatever
// the locale. Without the file Qt's dialogs stay in English; nothing is reported.
bool InstallQtTranslation(QCoreApplication& application);
// The same from FOLDER.
bool InstallQtTranslation(QCoreApplication& application, const QString& folder);

// Tells installers that the program runs, until the process ends: on Windows a named mutex
// (kRunningMutex, in the session's and in the global namespace), which the installer and the
// uninstaller look for before they replace or remove a file. Nothing elsewhere.
void AnnounceRunning();
inline constexpr wchar_t kRunningMutex[] = L"org.example.Pinloom";

// Creates the application object, with the fonts the platform lacks (in the browser, those the
// page brought). When no window system can be reached (no display), prints one line saying so
// to standard error, with Qt's reason for a platform other than X, and ends the process with
// status 1.
std::unique_ptr<QApplication> CreateApplication(int& argc, char** argv);

}  // namespace pinloom::app
