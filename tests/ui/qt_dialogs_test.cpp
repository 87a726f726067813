// Qt's own dialogs as the program sets them up: in Chinese whatever the locale, and without a
// settings file: the save dialog remembers its folder in memory only.
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "app/startup.h"
#include "dialogs/dialogs.h"
#include "tests/support/dialog_watchdog.h"
#include "tests/support/platform.h"
#include "tests/support/test_files.h"
#include "window/form9454.h"

using pinloom::test::Golden;
using pinloom::test::ReadBytes;
using pinloom::window::TForm9454;

namespace {

// The home and configuration folders the program sees; set before the application exists.
QTemporaryDir* home = nullptr;

QString QtText(const char* context, const char* source) {
  return QCoreApplication::translate(context, source);
}

// Answers the save dialog, the replace question and the error box from their Show events and
// notes what each showed.
class Answerer : public QObject {
 public:
  QString fileName;
  QStringList dialogTitles, lookInLabels, folders;
  QStringList boxTexts, boxButtons;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    if (auto* dialog = qobject_cast<QFileDialog*>(watched)) {
      QMetaObject::invokeMethod(
          dialog,
          [this, dialog] {
            dialogTitles << dialog->windowTitle();
            auto* lookIn = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"));
            lookInLabels << (lookIn ? lookIn->text() : QString());
            folders << dialog->directory().absolutePath();
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(fileName);
            static_cast<QDialog*>(dialog)->accept();
          },
          Qt::QueuedConnection);
    } else if (auto* box = qobject_cast<QMessageBox*>(watched)) {
      QMetaObject::invokeMethod(
          box,
          [this, box] {
            boxTexts << box->text();
            QStringList buttons;
            for (QAbstractButton* button : box->buttons()) buttons << button->text();
            boxButtons << buttons.join('|');
            QAbstractButton* answer = box->button(QMessageBox::Yes);
            if (!answer) answer = box->button(QMessageBox::Ok);
            answer->click();
          },
          Qt::QueuedConnection);
    }
    return false;
  }
};

// Enters a name into the save dialog as a user does, typed or pasted, and confirms it by Enter or
// by the Save button; answers the error box and notes its text.
class NameEntry : public QObject {
 public:
  QString name;
  bool paste = false, enter = false;
  QString entered;  // the field's text when confirmed
  QStringList boxTexts;
  bool dialogStayedOpen = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    if (auto* dialog = qobject_cast<QFileDialog*>(watched)) {
      const auto answer = [this, dialog] { Enter(dialog); };
      QMetaObject::invokeMethod(dialog, answer, Qt::QueuedConnection);
    } else if (auto* box = qobject_cast<QMessageBox*>(watched)) {
      QMetaObject::invokeMethod(
          box,
          [this, box] {
            boxTexts << box->text();
            box->button(QMessageBox::Ok)->click();
          },
          Qt::QueuedConnection);
    }
    return false;
  }

 private:
  void Enter(QFileDialog* dialog) {
    // The dialog opens with the keyboard in its name field, the proposed name selected.
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!QTest::qWaitFor([field] { return QApplication::focusWidget() == field; }, 5000)) {
      dialog->reject();
      return;
    }
    QTest::keySequence(field, QKeySequence::SelectAll);
    if (paste) {
      QApplication::clipboard()->setText(name);
      QTest::keySequence(field, QKeySequence::Paste);
    } else {
      QTest::keyClicks(field, name);
    }
    entered = field->text();
    if (enter) {
      QTest::keyClick(field, Qt::Key_Return);
    } else {
      QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save),
                        Qt::LeftButton);
    }
    if (dialog->isVisible()) {
      dialogStayedOpen = true;
      dialog->reject();
    }
  }
};

QStringList FilesBelow(const QString& dir) {
  QStringList files;
  QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  return files;
}

}  // namespace

class QtDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void saveDialogAndBoxesAreChineseAndKeepNoSettings();
  void settingsStayInMemory();
  void aNameTheSystemCannotTakeIsRefusedWithTheErrorBox_data();
  void aNameTheSystemCannotTakeIsRefusedWithTheErrorBox();
};

void QtDialogsTest::saveDialogAndBoxesAreChineseAndKeepNoSettings() {
  // The translation is loaded: Qt's texts differ from their English sources.
  const QString saveAs = QtText("QFileDialog", "Save As");
  const QString lookIn = QtText("QFileDialog", "Look in:");
  const QString replace = QtText("QFileDialog", "%1 already exists.\nDo you want to replace it?");
  const QString yes = QtText("QPlatformTheme", "&Yes");
  const QString ok = QtText("QPlatformTheme", "OK");
  for (const QString& text : {saveAs, lookIn, replace, yes, ok}) {
    QVERIFY2(text.contains(QRegularExpression("\\p{Han}")), qPrintable(text));
  }
  if (pinloom::test::kWindows)
    QSKIP(
        "Qt's file dialog; Windows shows the system's own, driven in the real session under Wine");

  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  pinloom::dialogs::ModalDialogs dialogs;
  TForm9454 form(dialogs);
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  Answerer answerer;
  qApp->installEventFilter(&answerer);
  const pinloom::test::DialogWatchdog watchdog(5000);
  const QString path = dir.filePath(QStringLiteral("first.src"));
  answerer.fileName = path;

  QTest::mouseClick(form.ButtonRun, Qt::LeftButton);
  QTest::mouseClick(form.ButtonSave, Qt::LeftButton);
  QCOMPARE(ReadBytes(path), Golden("default.src"));
  // Again, after a new generation proposes a bare name: the dialog opens where the last save
  // went, and asks in Chinese before it replaces the file.
  QTest::mouseClick(form.ButtonRun, Qt::LeftButton);
  QTest::mouseClick(form.ButtonSave, Qt::LeftButton);
  // The error box's button is in Chinese too; its message stays as the program composes it.
  dialogs.ShowError(&form, QStringLiteral("Stream write error"));
  qApp->removeEventFilter(&answerer);
  QVERIFY2(watchdog.Closed().isEmpty(), qPrintable(watchdog.Closed().join('\n')));

  QCOMPARE(answerer.dialogTitles, QStringList(2, saveAs));
  QCOMPARE(answerer.lookInLabels, QStringList(2, lookIn));
  QCOMPARE(answerer.folders.value(1), QDir(dir.path()).absolutePath());
  QCOMPARE(answerer.boxTexts.size(), 2);
  QCOMPARE(answerer.boxTexts[0], replace.arg(QStringLiteral("first.src")));
  QVERIFY2(answerer.boxButtons[0].contains(QString(yes).remove('&')) ||
               answerer.boxButtons[0].contains(yes),
           qPrintable(answerer.boxButtons[0]));
  QCOMPARE(answerer.boxTexts[1], QStringLiteral("Stream write error."));
  QCOMPARE(answerer.boxButtons[1], ok);

  // Nothing was written to the home or configuration folder.
  QCOMPARE(FilesBelow(home->path()), QStringList());
}

void QtDialogsTest::settingsStayInMemory() {
  // What the default QSettings is given stays readable for the run and reaches no file, nor on
  // Windows the registry (HKCU\Software\<organisation>).
  {
    QSettings settings;
    settings.setValue(QStringLiteral("probe"), 1);
    settings.sync();
    QCOMPARE(settings.value(QStringLiteral("probe")).toInt(), 1);
    QVERIFY2(!QFileInfo::exists(settings.fileName()), qPrintable(settings.fileName()));
  }
  QCOMPARE(pinloom::test::QtRegistryKeys(), QStringList());
  QCOMPARE(FilesBelow(home->path()), QStringList());
}

// Makes folders below DIR, with names of up to 200 bytes, so that they and a name of NAME bytes
// after them make a path of LENGTH bytes; their path relative to DIR.
QString FoldersFor(const QString& dir, qsizetype length, qsizetype name) {
  QString folders;
  while (length - dir.size() - folders.size() - 1 > name) {
    const qsizetype room = length - dir.size() - folders.size() - 2 - name;
    folders += '/' + QString(std::min<qsizetype>(200, room), 'd');
    if (!QDir().mkdir(dir + folders)) return {};
  }
  return folders.mid(1);
}

void QtDialogsTest::aNameTheSystemCannotTakeIsRefusedWithTheErrorBox_data() {
  QTest::addColumn<QString>("name");    // in the test's folder
  QTest::addColumn<int>("pathLength");  // when not 0: existing folders before the name make
                                        // the whole path this long
  QTest::addColumn<bool>("paste");      // else typed
  QTest::addColumn<bool>("enter");      // else the Save button
  QTest::addColumn<bool>("refused");    // else saved
  const QString longest(255, 'n'), tooLong(256, 'n'), huge(4096, 'n');
  const QString missing = QStringLiteral("missing/").repeated(512) + QStringLiteral("VOVEda.src");
  QTest::newRow("name of 255 bytes, typed, Enter: saved") << longest << 0 << false << true << false;
  QTest::newRow("name of 256 bytes, typed, Enter") << tooLong << 0 << false << true << true;
  QTest::newRow("name of 256 bytes, pasted, Save") << tooLong << 0 << true << false << true;
  QTest::newRow("name of 4096 bytes, typed, Save") << huge << 0 << false << false << true;
  QTest::newRow("name of 4096 bytes, pasted, Enter") << huge << 0 << true << true << true;
  QTest::newRow("path of 4095 bytes, pasted, Save: saved")
      << QString(100, 'p') << 4095 << true << false << false;
  QTest::newRow("path of 4096 bytes, pasted, Enter")
      << QString(100, 'p') << 4096 << true << true << true;
  QTest::newRow("path of 4096 bytes in missing folders, typed, Save")
      << missing << 0 << false << false << true;
}

void QtDialogsTest::aNameTheSystemCannotTakeIsRefusedWithTheErrorBox() {
  QFETCH(QString, name);
  QFETCH(int, pathLength);
  QFETCH(bool, paste);
  QFETCH(bool, enter);
  QFETCH(bool, refused);
  if (pinloom::test::kWindows)
    QSKIP(
        "Qt's file dialog; Windows shows the system's own, driven in the real session under Wine");
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString folder = dir.path();
  if (pathLength > 0) {
    const QString folders = FoldersFor(folder, pathLength, name.size());
    QVERIFY(!folders.isEmpty());
    name = folders + '/' + name;
  }
  // Typed whole: the dialog may open anywhere (in the folder the last dialog of the run saw).
  const QString path = folder + '/' + name;
  if (pathLength > 0) QCOMPARE(path.toUtf8().size(), pathLength);
  const QStringList before = FilesBelow(folder);

  pinloom::dialogs::ModalDialogs dialogs;
  TForm9454 form(dialogs);
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  NameEntry entry;
  entry.name = path;
  entry.paste = paste;
  entry.enter = enter;
  qApp->installEventFilter(&entry);
  const pinloom::test::DialogWatchdog watchdog(20000);
  QTest::mouseClick(form.ButtonRun, Qt::LeftButton);
  QTest::mouseClick(form.ButtonSave, Qt::LeftButton);
  qApp->removeEventFilter(&entry);
  QVERIFY2(watchdog.Closed().isEmpty(), qPrintable(watchdog.Closed().join('\n')));

  QCOMPARE(entry.entered, path);
  QVERIFY2(!entry.dialogStayedOpen, "the dialog took neither the name nor said why");
  if (refused) {
    QCOMPARE(entry.boxTexts, QStringList{"Cannot create file " + path + "."});
    QCOMPARE(FilesBelow(folder), before);
  } else {
    QCOMPARE(entry.boxTexts, QStringList());
    QCOMPARE(ReadBytes(path), Golden("default.src"));
  }
}

int main(int argc, char* argv[]) {
  QTemporaryDir homeDir;
  home = &homeDir;
  qputenv("HOME", homeDir.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (homeDir.path() + "/.config").toLocal8Bit());
  qputenv("LC_ALL", "C");
  pinloom::app::KeepSettingsInMemory();
  QApplication app(argc, argv);
  pinloom::app::InstallQtTranslation(app);
  QtDialogsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "qt_dialogs_test.moc"
