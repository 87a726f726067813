// The real dialogs: the title and face of the boxes, the error box's text and the save dialog's
// folder and file type.
#include "dialogs/dialogs.h"

#include <qpa/qwindowsysteminterface.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QtTest>
#include <cstdio>
#include <cstring>
#include <functional>

#include "fonts/font_families.h"
#include "tests/support/platform.h"

using pinloom::dialogs::ApplicationTitle;
using pinloom::dialogs::ApplicationTitleFor;
using pinloom::dialogs::ErrorBoxText;

namespace {

// Checks the title, the error text and the real dialogs through their shown widgets. The tests
// that open a dialog first install an application-wide event filter, because the call returns only
// after the dialog has closed; the watcher records what it shows, closes it from a queued call,
// and is read afterwards. main has two paths: with the argument below it prints the title and
// exits, otherwise it runs the tests. The link test starts this same program again to reach the
// first path.
constexpr const char* kPrintTitle = "--print-title";

// Notes what the save dialog shows when it opens, then cancels it.
class SaveDialogWatcher : public QObject {
 public:
  QString directory;
  QStringList fileTypes;
  QString fileName;

 protected:
  // Installed on the application, so events of every object pass through here; the cast and the
  // Show check pick out the file dialog. Returning false lets the event go on to its receiver.
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = qobject_cast<QFileDialog*>(watched);
    if (event->type() != QEvent::Show || !dialog) return false;
    // Queued, so the reading and the reject run after the show has been dealt with, from the
    // dialog's own event loop. The dialog is the context object: if it is destroyed first, the
    // call is dropped.
    QMetaObject::invokeMethod(
        dialog,
        [this, dialog] {
          directory = dialog->directory().absolutePath();
          // A name that finds no child leaves its field empty, and the test's comparison then
          // fails instead of crashing here.
          if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
            for (int i = 0; i < types->count(); ++i) fileTypes << types->itemText(i);
          }
          if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            fileName = name->text();
          }
          dialog->reject();
        },
        Qt::QueuedConnection);
    return false;
  }
};

// What the error box shows, copies and tells a screen reader, noted once it is on the screen;
// then the box is closed.
class ErrorBoxWatcher : public QObject {
 public:
  QString boxText, labelText;   // the box's text, its label's
  QString copied;               // the clipboard after Ctrl+C on the box
  QString accessibleValue;      // the box's value on the accessibility bus
  QStringList spokenTexts;      // the names of its static texts there
  QRect label, box, screen;     // the label, the box and the free screen, globally
  QSizeF drawn;                 // the label's text as laid out to be drawn: widest line, height
  QFont labelFont, buttonFont;  // the faces of the label and the button

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* shown = qobject_cast<QMessageBox*>(watched);
    if (event->type() != QEvent::Show || !shown) return false;
    QMetaObject::invokeMethod(
        shown,
        [this, shown] {
          boxText = shown->text();
          if (auto* l = shown->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            labelText = l->text();
            label = QRect(l->mapToGlobal(QPoint(0, 0)), l->contentsRect().size());
            drawn = DrawnText(l);
            labelFont = l->font();
          }
          box = shown->geometry();
          screen = shown->screen()->availableGeometry();
          QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(shown);
          accessibleValue = iface->text(QAccessible::Value);
          for (int i = 0; i < iface->childCount(); ++i) {
            if (iface->child(i)->role() == QAccessible::StaticText)
              spokenTexts << iface->child(i)->text(QAccessible::Name);
          }
          QApplication::clipboard()->setText(QStringLiteral("before Ctrl+C"));
          QTest::keyClick(shown->focusWidget() ? shown->focusWidget() : shown, Qt::Key_C,
                          Qt::ControlModifier);
          copied = QApplication::clipboard()->text();
          if (const QAbstractButton* ok = shown->button(QMessageBox::Ok)) buttonFont = ok->font();
          shown->accept();
        },
        Qt::QueuedConnection);
    return false;
  }

 private:
  // Drawing lays the text out in the label's document where it has one, as a selectable label
  // and a label wrapped anywhere do; a plain label draws it wrapped at word boundaries.
  static QSizeF DrawnText(QLabel* label) {
    label->grab();
    if (const auto* document = label->findChild<QTextDocument*>())
      return {document->idealWidth(), document->size().height()};
    return label->fontMetrics()
        .boundingRect(label->contentsRect(), Qt::TextWordWrap, label->text())
        .size();
  }
};

// Notes where each dialog sat when it had opened, whether it then had the keyboard and its
// owner was left alone, and closes it.
class PlacementWatcher : public QObject {
 public:
  struct Seen {
    QRect frame;       // the dialog's frame
    QRect ownerFrame;  // its owner's
    bool keyboard;     // the dialog was the active window with the keyboard in it
  };
  std::vector<Seen> seen;
  std::function<void()> meanwhile;  // done while each dialog is open

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (event->type() != QEvent::Show || !dialog || !dialog->isWindow()) return false;
    QMetaObject::invokeMethod(
        dialog,
        [this, dialog] {
          // Whatever the window system was asked meanwhile (an activation) has arrived.
          QWindowSystemInterface::flushWindowSystemEvents();
          const QWidget* focus = QApplication::focusWidget();
          seen.push_back(
              {dialog->frameGeometry(), dialog->parentWidget()->window()->frameGeometry(),
               QApplication::activeWindow() == dialog && focus && focus->window() == dialog});
          if (meanwhile) meanwhile();
          dialog->accept();
        },
        Qt::QueuedConnection);
    return false;
  }
};

// A window with two fields, open on the screen with the keyboard in the second.
struct Owner {
  explicit Owner(const QRect& frame) {
    window.setGeometry(frame);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(first);
    layout->addWidget(second);
  }
  [[nodiscard]] bool Open() {
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) return false;
    second->setFocus();
    return QTest::qWaitFor([this] { return second->hasFocus(); });
  }
  QWidget window;
  QLineEdit* first = new QLineEdit(&window);
  QLineEdit* second = new QLineEdit(&window);
};

}  // namespace

class DialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { QCOMPARE(QApplication::topLevelWidgets().size(), 0); }
  void titleComesFromTheFirstArgument_data();
  void titleComesFromTheFirstArgument();
  void titleOfAProgramStartedThroughALink();
  void errorBoxAddsAFullStopAfterLaterCharacters_data();
  void errorBoxAddsAFullStopAfterLaterCharacters();
  void saveDialogOpensInTheProposedFolderWithOneFileType();
  void dialogsSitOverTheCentreOfTheOwnerOnTheScreen_data();
  void dialogsSitOverTheCentreOfTheOwnerOnTheScreen();
  void keyboardComesBackToTheOwnersControl_data();
  void keyboardComesBackToTheOwnersControl();
  void errorBoxHoldsTheMessageAsItIsAndShowsItWhole_data();
  void errorBoxHoldsTheMessageAsItIsAndShowsItWhole();
  void boxesDrawInTheWindowsFamilies_data();
  void boxesDrawInTheWindowsFamilies();
};

void DialogsTest::titleComesFromTheFirstArgument_data() {
  QTest::addColumn<QString>("argument");
  QTest::addColumn<QString>("title");
  QTest::newRow("plain") << "pinloom"
                         << "pinloom";
  QTest::newRow("folder") << "/usr/local/bin/pinloom"
                          << "pinloom";
  QTest::newRow("capital kept, rest lowered") << "./PinLoom"
                                              << "Pinloom";
  QTest::newRow("last extension dropped") << "bin/PINLOOM.Tool.EXE"
                                          << "Pinloom.tool";
  QTest::newRow("empty") << ""
                         << "";
}

void DialogsTest::titleComesFromTheFirstArgument() {
  QFETCH(QString, argument);
  QFETCH(QString, title);
  QCOMPARE(ApplicationTitleFor(argument), title);
}

void DialogsTest::titleOfAProgramStartedThroughALink() {
  if (pinloom::test::kWindows) {
    QSKIP(
        "POSIX-specific: a symbolic link; QFile::link makes a shortcut on Windows, which no "
        "process can be started through");
  }
  // This very program, started again through a link with a name of its own.
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString link = dir.filePath(QStringLiteral("LinkedName.Tool"));
  QVERIFY(QFile::link(QCoreApplication::applicationFilePath(), link));
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("HOME"), dir.path());
  child.setProcessEnvironment(environment);
  child.start(link, {QString::fromLatin1(kPrintTitle)});
  QVERIFY(child.waitForFinished(30000));
  QCOMPARE(child.exitCode(), 0);
  QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()), QStringLiteral("Linkedname"));
}

// The rows follow character order around the full stop (0x2E). A last character above it gets one
// added, as "/" (0x2F), "a" and "中" do; the comma (0x2C) and the full stop itself do not, and an
// empty message stays empty.
void DialogsTest::errorBoxAddsAFullStopAfterLaterCharacters_data() {
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("shown");
  QTest::newRow("letter") << "a"
                          << "a.";
  QTest::newRow("full stop") << "a."
                             << "a.";
  QTest::newRow("empty") << ""
                         << "";
  QTest::newRow("comma sorts before") << "a,"
                                      << "a,";
  QTest::newRow("slash sorts after") << "a/"
                                     << "a/.";
  QTest::newRow("Chinese") << "中"
                           << "中.";
}

void DialogsTest::errorBoxAddsAFullStopAfterLaterCharacters() {
  QFETCH(QString, message);
  QFETCH(QString, shown);
  QCOMPARE(ErrorBoxText(message), shown);
}

void DialogsTest::saveDialogOpensInTheProposedFolderWithOneFileType() {
  if (pinloom::test::kWindows)
    QSKIP(
        "Qt's file dialog; Windows shows the system's own, driven in the real session under Wine");
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("programs")));
  const QString folder = QDir(dir.filePath(QStringLiteral("programs"))).canonicalPath();
  SaveDialogWatcher watcher;
  qApp->installEventFilter(&watcher);
  pinloom::dialogs::ModalDialogs dialogs;
  QCOMPARE(dialogs.AskSaveFileName(nullptr, folder + QStringLiteral("/VOVEda.c")), std::nullopt);
  qApp->removeEventFilter(&watcher);
  QCOMPARE(watcher.directory, folder);
  QCOMPARE(watcher.fileName, QStringLiteral("VOVEda.c"));
  QCOMPARE(watcher.fileTypes, QStringList{QStringLiteral("所有文件（*.*）")});
}

void DialogsTest::errorBoxHoldsTheMessageAsItIsAndShowsItWhole_data() {
  QTest::addColumn<QString>("message");
  QString deep = QStringLiteral("/tmp");
  while (deep.size() < 4096) deep += QLatin1Char('/') + QString(200, u'd');
  deep.truncate(4096 - 11);
  QTest::newRow("folder name wider than the box")
      << QStringLiteral("Cannot create file /tmp/") + QString(150, u'd') + "/VOVEda.src";
  QTest::newRow("path of 4096 bytes") << "Cannot create file " + deep + "/VOVEda.src";
  QTest::newRow("path wrapped at its slashes")
      << QStringLiteral("Cannot create file /home/user/projects/firmware/s3f9454/VOVEda.src");
  QTest::newRow("Chinese folder") << QStringLiteral("Cannot create file /tmp/程序/VOVEda.src");
  QTest::newRow("long number") << QStringLiteral(
      "'1234567890123456789012345678901' is not a valid integer value");
  QTest::newRow("short words") << QStringLiteral("Stream write error");
}

void DialogsTest::errorBoxHoldsTheMessageAsItIsAndShowsItWhole() {
  QFETCH(QString, message);
  const QString text = ErrorBoxText(message);
  ErrorBoxWatcher watcher;
  qApp->installEventFilter(&watcher);
  pinloom::dialogs::ModalDialogs().ShowError(nullptr, message);
  qApp->removeEventFilter(&watcher);
  // What a user copies and a screen reader gets is the message, character for character.
  QCOMPARE(watcher.boxText, text);
  QCOMPARE(watcher.labelText, text);
  QCOMPARE(watcher.accessibleValue, text);
  QCOMPARE(watcher.spokenTexts, QStringList{text});
  if (pinloom::test::kWindows) {
    // Qt's own copy there, framed by the title and the buttons as Windows' boxes are.
    QVERIFY2(watcher.copied.split(QLatin1Char('\n')).contains(text), qPrintable(watcher.copied));
  } else {
    QCOMPARE(watcher.copied, text);
  }
  // Shown whole: every line within the label, the label within the box and across the screen,
  // the box no wider than the screen (a path of 4096 bytes may be taller than a small one).
  const auto size = QStringLiteral("%1 x %2 in %3 x %4");
  QVERIFY2(watcher.drawn.width() <= watcher.label.width() &&
               watcher.drawn.height() <= watcher.label.height(),
           qPrintable(size.arg(watcher.drawn.width())
                          .arg(watcher.drawn.height())
                          .arg(watcher.label.width())
                          .arg(watcher.label.height())));
  QVERIFY(watcher.box.contains(watcher.label));
  QVERIFY(watcher.screen.left() <= watcher.label.left() &&
          watcher.label.right() <= watcher.screen.right());
  QVERIFY2(watcher.box.width() <= watcher.screen.width(),
           qPrintable(size.arg(watcher.box.width())
                          .arg(watcher.box.height())
                          .arg(watcher.screen.width())
                          .arg(watcher.screen.height())));
}

void DialogsTest::dialogsSitOverTheCentreOfTheOwnerOnTheScreen_data() {
  QTest::addColumn<QRect>("owner");
  QTest::addColumn<QSize>("dialog");   // a message box with a long text where empty
  QTest::addColumn<QPoint>("placed");  // where the dialog's frame starts; centred where null
  // The screen (dialogs_screen.json) spans 100..899 across and 50..649 down, and windows have no
  // frames there. A dialog of 300 x 200 over an owner of 200 x 100 starts 50 px up and left of
  // the owner.
  const QSize dialog(300, 200);
  QTest::newRow("centred") << QRect(400, 300, 200, 100) << dialog << QPoint(350, 250);
  QTest::newRow("left edge") << QRect(110, 300, 200, 100) << dialog << QPoint(100, 250);
  QTest::newRow("right edge") << QRect(780, 300, 200, 100) << dialog << QPoint(600, 250);
  QTest::newRow("top edge") << QRect(400, 60, 200, 100) << dialog << QPoint(350, 50);
  QTest::newRow("bottom edge") << QRect(400, 600, 200, 100) << dialog << QPoint(350, 450);
  QTest::newRow("beyond the top left corner")
      << QRect(-300, -300, 200, 100) << dialog << QPoint(100, 50);
  QTest::newRow("beyond the bottom right corner")
      << QRect(1000, 800, 200, 100) << dialog << QPoint(600, 450);
  // Larger than the screen: its title bar, top left, stays on it.
  QTest::newRow("larger than the screen")
      << QRect(400, 300, 200, 100) << QSize(900, 700) << QPoint(100, 50);
  // A message box takes its final size as it shows: it is centred at that size.
  QTest::newRow("message box") << QRect(250, 150, 500, 400) << QSize() << QPoint();
}

void DialogsTest::dialogsSitOverTheCentreOfTheOwnerOnTheScreen() {
  QFETCH(QRect, owner);
  QFETCH(QSize, dialog);
  QFETCH(QPoint, placed);
  Owner window(owner);
  QVERIFY(window.Open());
  QCOMPARE(window.window.frameGeometry(), owner);
  PlacementWatcher watcher;
  qApp->installEventFilter(&watcher);
  if (dialog.isValid()) {
    QDialog shown(&window.window);
    shown.setFixedSize(dialog);
    pinloom::dialogs::KeepInPlace(&shown);
    shown.exec();
  } else {
    pinloom::dialogs::ModalDialogs().ShowMessage(
        &window.window, QStringLiteral("A message long enough to make the box wider than it "
                                       "starts, and of more than one line.\nThe second line."));
  }
  qApp->removeEventFilter(&watcher);
  QCOMPARE(watcher.seen.size(), 1U);
  const QRect frame = watcher.seen.front().frame;
  if (dialog.isValid()) {
    QCOMPARE(frame.size(), dialog);
    QCOMPARE(frame.topLeft(), placed);
  } else {
    // Its own width and height, less the owner's, halved: the same to the pixel either way.
    const QPoint offset = frame.center() - owner.center();
    QVERIFY2(std::abs(offset.x()) <= 1 && std::abs(offset.y()) <= 1,
             qPrintable(QStringLiteral("%1,%2 off the centre, at %3 x %4")
                            .arg(offset.x())
                            .arg(offset.y())
                            .arg(frame.width())
                            .arg(frame.height())));
  }
}

void DialogsTest::keyboardComesBackToTheOwnersControl_data() {
  QTest::addColumn<int>("boxes");  // shown one after the other, without a return to the loop
  QTest::addColumn<bool>("ownerForgets");  // the owner's window loses its focus meanwhile
  QTest::newRow("a message box") << 1 << false;
  // As a window manager may leave it: the owner itself would give the keyboard to its first field.
  QTest::newRow("a message box, the owner's focus lost meanwhile") << 1 << true;
  // The first box's return of the keyboard comes while the second is open: it waits.
  QTest::newRow("a message box, then an error box") << 2 << false;
}

void DialogsTest::keyboardComesBackToTheOwnersControl() {
  QFETCH(int, boxes);
  QFETCH(bool, ownerForgets);
  Owner window(QRect(250, 150, 500, 400));
  QVERIFY(window.Open());
  PlacementWatcher watcher;
  if (ownerForgets) watcher.meanwhile = [&window] { window.second->clearFocus(); };
  qApp->installEventFilter(&watcher);
  pinloom::dialogs::ModalDialogs dialogs;
  dialogs.ShowMessage(&window.window, QStringLiteral("first"));
  if (boxes > 1) dialogs.ShowError(&window.window, QStringLiteral("Stream write error"));
  qApp->removeEventFilter(&watcher);
  QCOMPARE(watcher.seen.size(), static_cast<std::size_t>(boxes));
  for (int i = 0; i < boxes; ++i)
    QVERIFY2(watcher.seen[static_cast<std::size_t>(i)].keyboard, qPrintable(QString::number(i)));
  QTRY_VERIFY(window.window.isActiveWindow());
  QTRY_COMPARE(QApplication::focusWidget(), window.second);
}

void DialogsTest::boxesDrawInTheWindowsFamilies_data() {
  QTest::addColumn<bool>("error");
  QTest::addColumn<QString>("text");
  QTest::newRow("message box") << false << QStringLiteral("取值范围：0~255");
  QTest::newRow("error box") << true << QStringLiteral("Cannot create file C:\\程序\\VOVEda.c");
}

void DialogsTest::boxesDrawInTheWindowsFamilies() {
  if (!pinloom::test::kWindows) {
    QSKIP("Windows only: on Linux the boxes keep the desktop's font, like Qt's save dialog");
  }
  QFETCH(bool, error);
  QFETCH(QString, text);
  ErrorBoxWatcher watcher;
  qApp->installEventFilter(&watcher);
  pinloom::dialogs::ModalDialogs dialogs;
  if (error) {
    dialogs.ShowError(nullptr, text);
  } else {
    dialogs.ShowMessage(nullptr, text);
  }
  qApp->removeEventFilter(&watcher);
  // The window's families and outline faces only, at the system's size for a box's text.
  for (const QFont& font : {watcher.labelFont, watcher.buttonFont}) {
    QCOMPARE(font.families(), pinloom::fonts::WindowFace().families());
    QVERIFY(font.styleStrategy() & QFont::ForceOutline);
  }
  QCOMPARE(watcher.labelFont.pointSizeF(), QApplication::font("QMessageBoxLabel").pointSizeF());
}

int main(int argc, char* argv[]) {
  // Handled before a QApplication exists, so the child started by the link test opens no
  // connection to a display.
  if (argc == 2 && std::strcmp(argv[1], kPrintTitle) == 0) {
    QCoreApplication app(argc, argv);
    std::fputs(ApplicationTitle().toUtf8().constData(), stdout);
    return 0;
  }
  QApplication app(argc, argv);
  DialogsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "dialogs_test.moc"
