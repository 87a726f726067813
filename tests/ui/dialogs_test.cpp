// The real dialogs: the title and face of the boxes, the error box's text and the save dialog's
// folder and file type.
#include "dialogs/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <cstring>

#include "fonts/font_families.h"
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

// Notes a box's label and button as shown, then closes the box.
class ErrorBoxWatcher : public QObject {
 public:
  QString text;        // the label's text
  QRect label;         // the label, in the box
  QSize box;           // the box
  int textWidth = -1;  // the widest line of the text wrapped at the label's width
  int screenWidth = -1;
  QFont labelFont;
  QFont buttonFont;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* shown = qobject_cast<QMessageBox*>(watched);
    if (event->type() != QEvent::Show || !shown) return false;
    QMetaObject::invokeMethod(
        shown,
        [this, shown] {
          if (const auto* l = shown->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            text = l->text();
            label = QRect(l->mapTo(shown, QPoint(0, 0)), l->size());
            textWidth = l->fontMetrics()
                            .boundingRect(QRect(0, 0, l->width(), 100000), Qt::TextWordWrap, text)
                            .width();
            labelFont = l->font();
          }
          if (const QAbstractButton* ok = shown->button(QMessageBox::Ok)) buttonFont = ok->font();
          box = shown->size();
          screenWidth = shown->screen()->availableGeometry().width();
          shown->accept();
        },
        Qt::QueuedConnection);
    return false;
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
  void errorBoxWrapsALongPathInsideItself_data();
  void errorBoxWrapsALongPathInsideItself();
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

void DialogsTest::errorBoxWrapsALongPathInsideItself_data() {
  QTest::addColumn<QString>("message");
  const QString longName(150, u'd');
  QTest::newRow("long folder name") << "Cannot create file /tmp/" + longName + "/VOVEda.src";
  QTest::newRow("short words, left as they are") << QStringLiteral("Stream write error");
}

void DialogsTest::errorBoxWrapsALongPathInsideItself() {
  QFETCH(QString, message);
  ErrorBoxWatcher watcher;
  qApp->installEventFilter(&watcher);
  pinloom::dialogs::ModalDialogs().ShowError(nullptr, message);
  qApp->removeEventFilter(&watcher);
  // The whole text, only with break opportunities added, wrapped inside the label and the box.
  QCOMPARE(QString(watcher.text).remove(QChar(0x200B)), ErrorBoxText(message));
  if (!message.contains(u'/')) QCOMPARE(watcher.text, ErrorBoxText(message));
  QVERIFY2(watcher.textWidth <= watcher.label.width(),
           qPrintable(QStringLiteral("%1 > %2").arg(watcher.textWidth).arg(watcher.label.width())));
  QVERIFY(QRect(QPoint(0, 0), watcher.box).contains(watcher.label));
  QVERIFY(watcher.box.width() <= watcher.screenWidth);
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
