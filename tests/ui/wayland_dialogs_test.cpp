// The window and its message boxes on a real Wayland compositor (run by wayland_window_test.sh
// with QT_QPA_PLATFORM=wayland and the client's protocol log on standard error): a message from
// a handler and the error box are modal boxes whose window is a child of the main window's.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>
#include <QtTest>

#include "app/startup.h"
#include "dialogs/dialogs.h"
#include "window/form9454.h"

using pinloom::window::TForm9454;

namespace {

// Answers each message box from its Show event and notes its text and its window's parent.
class BoxAnswerer : public QObject {
 public:
  struct Seen {
    QString text;
    QWindow* transientParent;
    bool modal;
  };
  QList<Seen> seen;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (event->type() != QEvent::Show || !box) return false;
    QMetaObject::invokeMethod(
        box,
        [this, box] {
          const QWindow* handle = box->windowHandle();
          seen.append({box->text(), handle ? handle->transientParent() : nullptr,
                       handle && handle->modality() != Qt::NonModal});
          box->button(QMessageBox::Ok)->click();
        },
        Qt::QueuedConnection);
    return false;
  }
};

}  // namespace

class WaylandDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void boxesAreChildrenOfTheWindow();
};

void WaylandDialogsTest::boxesAreChildrenOfTheWindow() {
  QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
  pinloom::dialogs::ModalDialogs dialogs;
  TForm9454 form(dialogs);
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form, 20000));
  QWindow* window = form.windowHandle();
  QVERIFY(window);
  QCOMPARE(window->minimumSize(), window->maximumSize());

  BoxAnswerer answerer;
  qApp->installEventFilter(&answerer);
  // A frequency under the floor: the generate press refills it and says so in a message box.
  // (Set as text: Qt's Wayland input context crashes on synthetic keys when the seat has no
  // keyboard, as on a headless compositor.)
  form.EditFreq->setText(QStringLiteral("400000"));
  QTest::mouseClick(form.ButtonRun, Qt::LeftButton);
  dialogs.ShowError(&form, QStringLiteral("Stream write error"));
  qApp->removeEventFilter(&answerer);

  QCOMPARE(answerer.seen.size(), 2);
  QCOMPARE(answerer.seen[0].text, QStringLiteral("不支持的时钟频率，默认频率为4MHz"));
  QCOMPARE(answerer.seen[1].text, QStringLiteral("Stream write error."));
  for (const BoxAnswerer::Seen& box : answerer.seen) {
    QVERIFY2(box.transientParent == window, qPrintable(box.text));
    QVERIFY2(box.modal, qPrintable(box.text));
  }
  // Marks the end of the boxes in the protocol log the script reads.
  std::fprintf(stderr, "wayland_dialogs_test: %lld boxes shown\n",
               static_cast<long long>(answerer.seen.size()));
}

int main(int argc, char* argv[]) {
  pinloom::app::KeepSettingsInMemory();
  QApplication app(argc, argv);
  WaylandDialogsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "wayland_dialogs_test.moc"
