/*
 * Starts the program, runs its window until the event loop ends, and shows an error box for an
 * exception caught on the way.
 */
#include <QApplication>
#include <exception>

#include "app/startup.h"
#include "base/version.h"
#include "dialogs/dialogs.h"
#include "window/form9454.h"

int main(int argc, char* argv[]) {
  pinloom::app::IgnoreWriteSignals();
  pinloom::app::KeepSettingsInMemory();
  pinloom::app::AnnounceRunning();
  // Declared before the dialogs and the form, so it is destroyed after them: widgets need a living
  // QApplication.
  const std::unique_ptr<QApplication> application = pinloom::app::CreateApplication(argc, argv);
  QApplication::setApplicationVersion(QString::fromLatin1(pinloom::kVersion));
  // The Wayland app id and the link from the window to its desktop entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Pinloom"));
  pinloom::app::InstallQtTranslation(*application);
  // Outside the try, so the handlers can still use it once unwinding has destroyed the form.
  pinloom::dialogs::ModalDialogs dialogs;
  try {
    pinloom::window::TForm9454 form(dialogs);
    form.show();
    application->exec();
  } catch (const std::exception& error) {
    dialogs.ShowError(nullptr, QString::fromUtf8(error.what()));
  } catch (...) {
    dialogs.ShowError(nullptr, QString());
  }
  return 0;
}
