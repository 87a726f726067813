// The main window with its dialogs answered by a recorder, for a Qt Test class: Open() in init(),
// Close() in cleanup().
#pragma once

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <memory>

#include "tests/support/recording_dialogs.h"
#include "window/form9454.h"

namespace pinloom::test {

class WindowFixture {
 public:
  // A new window, shown, exposed and active.
  [[nodiscard]] bool Open() {
    dialogs = std::make_unique<RecordingDialogs>();
    form = std::make_unique<window::TForm9454>(*dialogs);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) return false;
    form->activateWindow();
    return QTest::qWaitForWindowActive(form.get());
  }

  // Closes the window; what else the test left open, by class and title.
  [[nodiscard]] QStringList Close() {
    form.reset();
    dialogs.reset();
    QStringList left;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
      left << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') +
                  w->windowTitle();
    }
    return left;
  }

  std::unique_ptr<RecordingDialogs> dialogs;
  std::unique_ptr<window::TForm9454> form;
};

}  // namespace pinloom::test
