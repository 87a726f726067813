/*
 * Does the process-wide setup, then shows the window and runs the event loop; an exception that
 * reaches main ends in an error box.
 */
#include <QApplication>
#include <exception>

#include "app/dialogs.h"
#include "app/form9454.h"
#include "app/startup.h"
#include "app/version.h"

int main(int argc, char* argv[]) {
  pinloom::app::IgnoreWriteSignals();
  pinloom::app::KeepSettingsInMemory();
  const std::unique_ptr<QApplication> application = pinloom::app::CreateApplication(argc, argv);
  QApplication::setApplicationVersion(QString::fromLatin1(pinloom::app::kVersion));
  // The Wayland app id and the link from the window to its desktop entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Pinloom"));
  pinloom::app::InstallQtTranslation(*application);
  // Outside the try block, so it still exists in the catch clauses, after unwinding has destroyed
  // the form.
  pinloom::app::QtDialogs dialogs;
  try {
    pinloom::app::TForm9454 form(dialogs);
    form.show();
    application->exec();
  } catch (const std::exception& error) {
    dialogs.ShowError(nullptr, QString::fromUtf8(error.what()));
  } catch (...) {
    dialogs.ShowError(nullptr, QString());
  }
  // Also reached after a caught exception, so the exit code stays 0.
  return 0;
}
