// The real dialogs: the title of the boxes, the error box's text and the save dialog's folder
// and file type.
#include "dialogs/dialogs.h"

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
#include <QtTest>
#include <cstdio>
#include <cstring>

#include "tests/support/platform.h"

using pinloom::dialogs::ApplicationTitle;
using pinloom::dialogs::ApplicationTitleFor;
using pinloom::dialogs::ErrorBoxText;

namespace {

constexpr const char* kPrintTitle = "--print-title";

// Notes what the save dialog shows when it opens, then cancels it.
class SaveDialogWatcher : public QObject {
 public:
  QString directory;
  QStringList fileTypes;
  QString fileName;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = qobject_cast<QFileDialog*>(watched);
    if (event->type() != QEvent::Show || !dialog) return false;
    QMetaObject::invokeMethod(
        dialog,
        [this, dialog] {
          directory = dialog->directory().absolutePath();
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
  QString boxText, labelText;  // the box's text, its label's
  QString copied;              // the clipboard after Ctrl+C on the box
  QString accessibleValue;     // the box's value on the accessibility bus
  QStringList spokenTexts;     // the names of its static texts there
  QRect label, box, screen;    // the label, the box and the free screen, globally
  QSizeF drawn;                // the label's text as laid out to be drawn: widest line, height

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
  void errorBoxHoldsTheMessageAsItIsAndShowsItWhole_data();
  void errorBoxHoldsTheMessageAsItIsAndShowsItWhole();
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

int main(int argc, char* argv[]) {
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
