// The message window and the output buttons: About, upper case, save, and the button states.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtGlobal>
#include <QtTest>

#include "base/version.h"
#include "tests/support/dialog_watchdog.h"
#include "tests/support/platform.h"
#include "tests/support/test_files.h"
#include "tests/support/window_fixture.h"
#include "text/gbk.h"
#include "window/about_text.h"
#include "window/form9454.h"
#include "window/output_actions.h"

using pinloom::test::DialogWatchdog;
using pinloom::test::Golden;
using pinloom::test::ReadBytes;
using pinloom::window::TForm9454;

namespace {

// True only when the file opens and takes the whole byte array. WriteOnly truncates, so earlier
// content is gone, and the QFile destructor closes the file before the caller goes on.
[[maybe_unused]] bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The reference for upper casing, written apart from the window's own code so that the two can
// disagree. "ld p1con" becomes "LD P1CON"; digits, punctuation and control characters stay as they
// are.
std::string AsciiUpper(std::string text) {
  // Safe on UTF-8: no byte of a multi-byte character is ASCII.
  for (char& ch : text) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return text;
}

// Sends a real press and release instead of calling click(), so a disabled button does nothing
// here, as for a user.
void Click(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton);
}

// Answers the real save dialog and the overwrite question from their Show events.
class DialogAnswerer : public QObject {
 public:
  QString fileName;            // typed into the save dialog; empty: the dialog is cancelled
  bool replaceAnswer = true;   // the answer to "replace the existing file?"
  QStringList proposedNames;   // what the save dialog showed in its name field
  int overwriteQuestions = 0;  // message boxes answered, the replace question among them

 protected:
  // Installed on the application object, this sees the events of every widget before the widget
  // does. It returns false in both cases, so the dialogs still get their Show event and open
  // normally.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    if (auto* dialog = qobject_cast<QFileDialog*>(watched)) {
      // The answer is queued because Show arrives while the dialog is still opening. By the time
      // the queued call runs, the dialog's own event loop is there to be ended. The dialog is also
      // the context object, so the call is dropped if the dialog is destroyed first.
      QMetaObject::invokeMethod(
          dialog,
          [this, dialog] {
            auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // One entry is added for each save dialog shown, so entry n belongs to the n-th save.
            // A dialog without that line edit adds a null string, which fails the later comparison
            // instead of crashing here.
            proposedNames << (nameEdit ? nameEdit->text() : QString());
            if (fileName.isEmpty()) {
              static_cast<QDialog*>(dialog)->reject();
              return;
            }
            if (nameEdit) nameEdit->setText(fileName);
            // For an existing file this call opens the replace question and waits in it. The
            // question's Show event comes back through the same filter and is answered from the
            // nested loop, before accept returns.
            static_cast<QDialog*>(dialog)->accept();  // dispatches to the file dialog
          },
          Qt::QueuedConnection);
    } else if (auto* box = qobject_cast<QMessageBox*>(watched)) {
      QMetaObject::invokeMethod(
          box,
          [this, box] {
            ++overwriteQuestions;
            QAbstractButton* answer =
                box->button(replaceAnswer ? QMessageBox::Yes : QMessageBox::No);
            // A box without the wanted button, such as an error box, is rejected so that the test
            // does not hang. It has been counted already, so an unexpected box shows up in
            // overwriteQuestions.
            if (answer) {
              answer->click();
            } else {
              box->reject();
            }
            // After "no" the save dialog stays open: cancel it.
            if (!replaceAnswer) {
              // The lambda knows only the message box, so the file dialog is looked up among the
              // visible top-level windows.
              for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
                  // Queued so that this handler returns and the message box can finish before its
                  // parent dialog is rejected.
                  QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
                }
              }
            }
          },
          Qt::QueuedConnection);
    }
    return false;
  }
};

}  // namespace

// Most slots use the fixture's window, whose save dialog is answered from saveAnswers. The two
// slots about the real dialog build a second form on ModalDialogs and answer it through
// DialogAnswerer. Qt Test runs init and cleanup around each slot, so no slot depends on what
// another left behind.
class OutputTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    QVERIFY(window_.Open());
    // Assigning a new folder destroys the one of the previous slot together with its files. The
    // exact file lists checked below rely on starting from an empty folder.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
  }
  void cleanup() { QCOMPARE(window_.Close(), QStringList()); }

  void buttonStatesFollowEveryAction();
  void aboutTextIsCentredLineByLine();
  void upperCaseTurnsAsciiLettersOnly();
  void upperCaseWorksOnCharactersNotBytes();
  void savesThroughTheRealDialog();
  void cancelledSaveWritesNothing();
  void saveToMissingFolderFailsWithItsPath();
  void shortWriteLeavesTheExistingFileAlone();
  void exitEndsTheEventLoop();

 private:
  pinloom::test::WindowFixture window_;
  std::unique_ptr<QTemporaryDir> dir_;
};

// Walks one window through a chain of actions. Each row holds the state expected after its action,
// and that state also depends on the rows before it, so rows can't be reordered or removed singly.
void OutputTest::buttonStatesFollowEveryAction() {
  TForm9454& f = *window_.form;
  struct Step {
    const char* action;
    bool upperCase, save;
    QString proposed;
    bool centred;
  };
  const QString first = dir_->filePath(QStringLiteral("first.src"));
  const QString second = dir_->filePath(QStringLiteral("second"));
  // One answer for each press of the save button in the table, in that order. The null string in
  // the middle cancels the dialog.
  window_.dialogs->saveAnswers = {first, QString(), second};
  const Step steps[] = {
      {"start", false, false, "VOVEda.src", false}, {"asm", true, true, "VOVEda.src", false},
      {"upper", true, true, "VOVEda.src", false},   {"save", true, true, first, false},
      {"cancel", true, true, first, false},         {"C", false, true, "VOVEda.c", false},
      {"about", false, false, "VOVEda.c", true},    {"C", false, true, "VOVEda.c", false},
      {"about", false, false, "VOVEda.c", true},    {"asm", true, true, "VOVEda.src", false},
      {"save", true, true, second, false},          {"asm", true, true, "VOVEda.src", false},
  };
  for (const Step& step : steps) {
    // "start" matches none of the branches, so the first row checks the window before anything is
    // pressed.
    const QByteArray action(step.action);
    if (action == "asm") Click(f.ButtonRun);
    if (action == "C") Click(f.ButtonToC);
    if (action == "about") Click(f.ButtonAbout);
    if (action == "upper") Click(f.ButtonToB);
    if (action == "save" || action == "cancel") Click(f.ButtonSave);
    QVERIFY2(f.ButtonToB->isEnabled() == step.upperCase, step.action);
    QVERIFY2(f.ButtonSave->isEnabled() == step.save, step.action);
    QCOMPARE(f.ProposedFileName(), step.proposed);
    QVERIFY2(f.MemoDisplay->Centred() == step.centred, step.action);
  }
  // The cancelled dialog proposed the file chosen just before it. The last one proposes VOVEda.src
  // again, because a generation resets the name, whatever was chosen earlier.
  QCOMPARE(window_.dialogs->proposals, (QStringList{"VOVEda.src", first, "VOVEda.src"}));
  QVERIFY(window_.dialogs->shown.isEmpty());
  // The saved files hold what the message window showed, upper-cased or not, and nothing else.
  QCOMPARE(ReadBytes(first),
           QByteArray::fromStdString(AsciiUpper(Golden("default.src").toStdString())));
  // This save follows a new assembly run, so the upper-casing of the earlier text must not show in
  // it.
  QCOMPARE(ReadBytes(second), Golden("default.src"));
}

void OutputTest::aboutTextIsCentredLineByLine() {
  TForm9454& f = *window_.form;
  Click(f.ButtonRun);
  Click(f.ButtonAbout);
  const std::string text = f.MemoDisplay->Text();
  QVERIFY(f.MemoDisplay->Centred());
  QStringList lines = QString::fromStdString(text).split(QStringLiteral("\r\n"));
  QCOMPARE(lines.size(), 15);  // fourteen lines, each ended by CR LF
  // Text that ends in CR LF splits into one more part than it has lines. Taking off that empty
  // part leaves indexes 0 to 13, with text at the odd ones and blank lines at the even ones.
  QCOMPARE(lines.takeLast(), QString());
  QCOMPARE(lines[1], QStringLiteral("★Pinloom★"));
  QCOMPARE(lines[3], QStringLiteral("S3F9454 初始化程序生成器"));
  // major.minor of the program's version ("版本 1.0" for 1.0.0)
  QCOMPARE(lines[5], QStringLiteral("版本 ") +
                         QString::fromLatin1(pinloom::kVersion).section(QLatin1Char('.'), 0, 1));
  QCOMPARE(lines[7], QStringLiteral("技术交流：") +
                         QString::fromUtf8(pinloom::window::kContactAddress.data()));
  QCOMPARE(lines[9], QStringLiteral("☆Pinloom 开发组☆"));
  QVERIFY(lines[11].startsWith(QStringLiteral("问题反馈：")));
  QVERIFY(lines[13].startsWith(QStringLiteral("项目主页：")));
  for (int empty : {0, 2, 4, 6, 8, 10, 12}) QVERIFY(lines[empty].isEmpty());
  // The first LF must directly follow a CR. With a break at the very start the positions are 1 and
  // 0, and 1 == 0 + 1 holds. Without any CR LF the right side wraps round to 0, so the check
  // fails.
  QVERIFY(!text.empty() && text.find('\n') == text.find("\r\n") + 1);
  QVERIFY(!f.ButtonToB->isEnabled());
  QVERIFY(!f.ButtonSave->isEnabled());
  // About disables both buttons but leaves the name proposed by the assembly run before it.
  QCOMPARE(f.ProposedFileName(), QStringLiteral("VOVEda.src"));
  // The display itself is centred.
  QCOMPARE(f.MemoDisplay->document()->defaultTextOption().alignment() & Qt::AlignHorizontal_Mask,
           Qt::AlignHCenter);
}

void OutputTest::upperCaseTurnsAsciiLettersOnly() {
  TForm9454& f = *window_.form;
  Click(f.ButtonRun);
  const std::string program = f.MemoDisplay->Text();
  Click(f.ButtonToB);
  const std::string upper = f.MemoDisplay->Text();
  QCOMPARE(upper, AsciiUpper(program));
  QVERIFY(upper.find("    LD P1CON,#00001010B\r\n") != std::string::npos);
  QVERIFY(upper.find(";=====主程序=====\r\n") != std::string::npos);
  QVERIFY(upper.find("TEMP EQU 10H            ;RAM区00H~0BFH\r\n") != std::string::npos);
  // A second press on upper-case text must change nothing, and the button is still enabled for it.
  Click(f.ButtonToB);
  QCOMPARE(f.MemoDisplay->Text(), upper);
  QVERIFY(!f.MemoDisplay->Centred());
}

void OutputTest::upperCaseWorksOnCharactersNotBytes() {
  using pinloom::window::UpperCaseText;
  const struct {
    const char* in;
    const char* out;
  } rows[] = {
      {"abc xyz 09", "ABC XYZ 09"},
      {"ａｂｚ", "ＡＢＺ"},  // full-width Latin
      {"αβω", "ΑΒΩ"},        // Greek
      {"яёж", "ЯЁЖ"},        // Cyrillic
      {"乤乥乧", "乤乥乧"},  // GBK trail bytes 0x61, 0x62, 0x63: no letters
      {"āǎü", "āǎü"},        // capitals outside GBK stay lower case
      {"中文；（）", "中文；（）"},
      {"\r\n", "\r\n"},
  };
  for (const auto& row : rows) {
    // Calls the conversion directly, without a window, since these characters do not all occur in
    // a generated program. Working on GBK bytes would turn the trail byte 0x61 of 乤 into 0x41 and
    // so give another character.
    QCOMPARE(QString::fromStdString(UpperCaseText(row.in)), QString::fromUtf8(row.out));
  }
  // The trail bytes really have the values of ASCII letters.
  QCOMPARE(QByteArray::fromStdString(pinloom::text::ToGbk("乤")), QByteArray("\x81\x61"));
}

void OutputTest::savesThroughTheRealDialog() {
  if (pinloom::test::kWindows)
    QSKIP(
        "Qt's file dialog; Windows shows the system's own, driven in the real session under Wine");
  // Declared before the form that is given a reference to it, so it is destroyed after the form.
  pinloom::dialogs::ModalDialogs real;
  TForm9454 form(real);
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  DialogAnswerer answerer;
  qApp->installEventFilter(&answerer);
  const DialogWatchdog watchdog(5000);

  Click(form.ButtonRun);
  const QString path = dir_->filePath(QStringLiteral("program"));  // no extension: kept as typed
  answerer.fileName = path;
  Click(form.ButtonSave);
  QCOMPARE(answerer.proposedNames, QStringList{"VOVEda.src"});
  QCOMPARE(ReadBytes(path), Golden("default.src"));
  QCOMPARE(form.ProposedFileName(), path);
  // The exact list also shows that the save left no helper file beside the program.
  QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{"program"});

  // Saving again proposes the chosen file and asks before replacing it; "no" writes nothing.
  Click(form.ButtonToB);
  // The text was upper-cased just before, so it now differs from the file. A write despite the
  // "no" would therefore be seen in the comparison below.
  answerer.replaceAnswer = false;
  Click(form.ButtonSave);
  // value(1) gives an empty string if no second dialog came up, where an index would assert. The
  // name field holds the bare file name although the form proposes the full path.
  QCOMPARE(answerer.proposedNames.value(1), QStringLiteral("program"));
  QCOMPARE(answerer.overwriteQuestions, 1);
  QCOMPARE(ReadBytes(path), Golden("default.src"));

  answerer.replaceAnswer = true;
  Click(form.ButtonSave);
  // The counter runs on from the refused save, so this one adds exactly one question.
  QCOMPARE(answerer.overwriteQuestions, 2);
  QCOMPARE(ReadBytes(path),
           QByteArray::fromStdString(AsciiUpper(Golden("default.src").toStdString())));
  // If a check above fails, the slot returns before this line. The filter is then removed by the
  // destructor of answerer.
  qApp->removeEventFilter(&answerer);
  QVERIFY2(watchdog.Closed().isEmpty(), qPrintable(watchdog.Closed().join('\n')));
}

void OutputTest::cancelledSaveWritesNothing() {
  if (pinloom::test::kWindows) QSKIP("Qt's file dialog; Windows shows the system's own instead");
  pinloom::dialogs::ModalDialogs real;
  TForm9454 form(real);
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  // The dialog opens in the working folder with the proposed name: the test's own folder, where
  // a save that should not happen would be seen.
  const QString workingFolder = QDir::currentPath();
  QVERIFY(QDir::setCurrent(dir_->path()));
  DialogAnswerer answerer;  // no file name: cancels
  qApp->installEventFilter(&answerer);
  const DialogWatchdog watchdog(3000);
  Click(form.ButtonRun);
  Click(form.ButtonSave);
  qApp->removeEventFilter(&answerer);
  // The filter and the working folder are put back before the checks, because a failing check
  // returns from the slot at once and the process would stay in a folder about to be deleted.
  QDir::setCurrent(workingFolder);

  QVERIFY2(watchdog.Closed().isEmpty(), qPrintable(watchdog.Closed().join('\n')));
  QCOMPARE(answerer.proposedNames, QStringList{"VOVEda.src"});
  QCOMPARE(answerer.overwriteQuestions, 0);  // nor any other box
  // Hidden files and subfolders are listed too, so a leftover under any name counts as a write.
  QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
           QStringList());
  QCOMPARE(form.ProposedFileName(), QStringLiteral("VOVEda.src"));
  QVERIFY(form.ButtonSave->isEnabled());
}

void OutputTest::saveToMissingFolderFailsWithItsPath() {
  TForm9454& f = *window_.form;
  Click(f.ButtonToC);
  const QString path = dir_->filePath(QStringLiteral("missing/VOVEda.c"));
  window_.dialogs->saveAnswers = {path};
  Click(f.ButtonSave);
  QCOMPARE(window_.dialogs->shown,
           QStringList{"error: Cannot create file " + QDir::toNativeSeparators(path) + "."});
  // The chosen path is kept although the save failed, so it is what the window proposes next.
  QCOMPARE(f.ProposedFileName(), path);
  QVERIFY(!QFile::exists(path));
  QVERIFY(f.ButtonSave->isEnabled());
}

void OutputTest::shortWriteLeavesTheExistingFileAlone() {
  if (!pinloom::test::CanLimitFileSize())
    QSKIP("POSIX-specific: a file size limit (RLIMIT_FSIZE) makes the write stop short");
  TForm9454& f = *window_.form;
  Click(f.ButtonRun);
  const QString path = dir_->filePath(QStringLiteral("kept.src"));
  const QByteArray previous("previous content\r\n");
  // Written before the limit is set, so the old content is complete when the save starts.
  QVERIFY(WriteFile(path, previous));
  window_.dialogs->saveAnswers = {path};

  {
    // A file size limit below the program's 1327 bytes makes the write stop short.
    const auto limit = pinloom::test::FileSizeLimit::Set(512);
    // The limit object lives only inside this block, around the one click. Checks and later slots
    // run after it has been destroyed.
    QVERIFY(limit);
    Click(f.ButtonSave);
  }

  QCOMPARE(window_.dialogs->shown, QStringList{"error: Stream write error."});
  // The save hits the limit after at most 512 of 1327 bytes, yet the old content must still be
  // whole. The list below shows that no partial file stays behind either.
  QCOMPARE(ReadBytes(path), previous);
  QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{"kept.src"});
}

void OutputTest::exitEndsTheEventLoop() {
  Click(window_.form->ButtonRun);
  // Pressed from inside the application's own loop, which must end then, with code 0.
  QMetaObject::invokeMethod(
      window_.form->ButtonExit, [this] { Click(window_.form->ButtonExit); }, Qt::QueuedConnection);
  // If the button does not end the loop, this timer ends it with code 1 after ten seconds, and the
  // comparison fails instead of the test hanging.
  QTimer giveUp;
  giveUp.setSingleShot(true);
  connect(&giveUp, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
  giveUp.start(10000);
  QCOMPARE(QApplication::exec(), 0);
  QVERIFY(!window_.form->isVisible());
  QVERIFY(window_.dialogs->shown.isEmpty());
}

// The default locale is set before the test object and its windows exist, so number formatting
// does not follow the machine's settings. The result of qExec becomes the exit code, which is
// nonzero when a slot fails.
int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale::c());
  OutputTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "output_test.moc"
