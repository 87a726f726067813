// What saving guarantees on every platform: the new bytes whole or the old file as it was, the
// same messages, no temporary file left behind, Chinese names and paths beyond 260 characters.
// Rows that need a platform's own kind of file (a Windows device name, a file another program
// holds open, a read-only file for a user who may not override it) run where that exists; the
// POSIX conditions (modes, owners, FIFOs, size limits) are in save_test.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "base/error.h"
#include "tests/support/platform.h"
#include "tests/support/test_files.h"
#include "window/output_actions.h"

using pinloom::test::ReadBytes;

namespace {

const std::string kProgram = "ld p0,#00000000b\r\n; \xd6\xd0\r\n";  // GBK bytes, as saved

bool Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The error text of a save, or an empty text when it succeeded.
QString Save(const QString& path) {
  try {
    pinloom::window::SaveBytes(path, kProgram);
    return {};
  } catch (const pinloom::Error& e) {
    return QString::fromStdString(e.what());
  }
}

QString CannotCreate(const QString& path) {
  return QStringLiteral("Cannot create file ") + QDir::toNativeSeparators(path);
}

// Every file below a folder, as paths relative to it.
QStringList FilesBelow(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
  files.sort();
  return files;
}

enum class Condition { kNone, kFolder, kReadOnly, kHeldOpen };

// Makes the condition at path; returns what undoes it before the folder is removed.
std::function<void()> Make(Condition condition, const QString& path) {
  switch (condition) {
    case Condition::kNone:
      break;
    case Condition::kFolder:
      QDir().mkpath(path);
      break;
    case Condition::kReadOnly:
      return pinloom::test::MakeReadOnly(path);
    case Condition::kHeldOpen:
      return pinloom::test::HoldOpenWithoutSharingDeletion(path);
  }
  return [] {};
}

}  // namespace

Q_DECLARE_METATYPE(Condition)

class SaveEverywhereTest : public QObject {
  Q_OBJECT

 private slots:
  void savesAndReplacesLeavingOnlyTheFile_data();
  void savesAndReplacesLeavingOnlyTheFile();
  void failureKeepsTheOldFile_data();
  void failureKeepsTheOldFile();
  void deviceNamesAreWrittenDirectly();
  void replacementKeepsTheFileAttributes();
};

void SaveEverywhereTest::savesAndReplacesLeavingOnlyTheFile_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("plain") << QStringLiteral("VOVEda.src");
  QTest::newRow("no extension") << QStringLiteral("program");
  QTest::newRow("Chinese") << QStringLiteral("初始化程序.c");
  // 8 folders of 40 characters: well beyond the 260 characters of MAX_PATH.
  QString deep;
  for (int i = 0; i < 8; ++i)
    deep += QString(40, QLatin1Char(static_cast<char>('a' + i))) + QLatin1Char('/');
  QTest::newRow("long path") << deep + QStringLiteral("VOVEda.c");
  // A name near the 255-character limit leaves no room for a temporary suffix (and on Windows
  // the backup's '~'): up to 247 characters the temporary name is the name and a suffix.
  QTest::newRow("name of 247 characters") << QString(247, QLatin1Char('n'));
  QTest::newRow("name of 248 characters") << QString(248, QLatin1Char('n'));
  QTest::newRow("longest name") << QString(255, QLatin1Char('n'));
}

void SaveEverywhereTest::savesAndReplacesLeavingOnlyTheFile() {
  QFETCH(QString, name);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString path = dir.filePath(name);
  QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
  if (name.startsWith(QLatin1Char('a'))) QVERIFY(path.size() > 300);

  QCOMPARE(Save(path), QString());
  QCOMPARE(ReadBytes(path), QByteArray::fromStdString(kProgram));
  QCOMPARE(FilesBelow(dir.path()), QStringList{name});

  QVERIFY(Write(path, "older, and longer than the program that replaces it\r\n\r\n\r\n"));
  QCOMPARE(Save(path), QString());
  QCOMPARE(ReadBytes(path), QByteArray::fromStdString(kProgram));
  QCOMPARE(FilesBelow(dir.path()), QStringList{name});
}

void SaveEverywhereTest::failureKeepsTheOldFile_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("old");  // null: nothing there before
  QTest::addColumn<Condition>("condition");
  QTest::newRow("missing folder") << QStringLiteral("missing/VOVEda.c") << QByteArray()
                                  << Condition::kNone;
  QTest::newRow("a folder") << QStringLiteral("folder") << QByteArray() << Condition::kFolder;
  if (pinloom::test::kWindows) {
    // Windows only: a read-only file is refused to every user there (on POSIX root may write it;
    // save_test runs that row as an ordinary user).
    QTest::newRow("read-only file")
        << QStringLiteral("kept.src") << QByteArray("read-only\r\n") << Condition::kReadOnly;
    // Windows only: another program holds the file open without sharing its deletion.
    QTest::newRow("file held open")
        << QStringLiteral("held.src") << QByteArray("held\r\n") << Condition::kHeldOpen;
  }
}

void SaveEverywhereTest::failureKeepsTheOldFile() {
  QFETCH(QString, name);
  QFETCH(QByteArray, old);
  QFETCH(Condition, condition);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString path = dir.filePath(name);
  if (!old.isNull()) QVERIFY(Write(path, old));
  const QStringList before = FilesBelow(dir.path());
  const std::function<void()> undo = Make(condition, path);

  const QString message = Save(path);
  undo();
  QCOMPARE(message, CannotCreate(path));
  if (!old.isNull()) QCOMPARE(ReadBytes(path), old);
  QCOMPARE(FilesBelow(dir.path()), before);
}

void SaveEverywhereTest::deviceNamesAreWrittenDirectly() {
  if (!pinloom::test::kWindows)
    QSKIP("Windows device names; POSIX devices (a character device, a FIFO) are rows of save_test");
  // NUL in any folder and with any extension is the device, never a file to replace. (The serial
  // and printer names are recognised alike; Wine would open the machine's ports for them.)
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  for (const QString& name :
       {QStringLiteral("NUL"), QStringLiteral("nul.src"), QStringLiteral("Nul.c.txt"),
        dir.filePath(QStringLiteral("NUL")), dir.filePath(QStringLiteral("nul.c"))}) {
    QCOMPARE(Save(name), QString());
  }
  QCOMPARE(FilesBelow(dir.path()), QStringList());
}

void SaveEverywhereTest::replacementKeepsTheFileAttributes() {
  if (!pinloom::test::kWindows) {
    QSKIP(
        "Windows file attributes; owners, modes, ACLs and extended attributes are rows of "
        "save_test");
  }
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("hidden.src"));
  QVERIFY(Write(path, "old\r\n"));
  QVERIFY(pinloom::test::MakeHiddenSystem(path));
  QVERIFY(pinloom::test::IsHiddenSystem(path));
  QCOMPARE(Save(path), QString());
  QCOMPARE(ReadBytes(path), QByteArray::fromStdString(kProgram));
  QVERIFY(pinloom::test::IsHiddenSystem(path));
  QCOMPARE(FilesBelow(dir.path()), QStringList{QStringLiteral("hidden.src")});
}

QTEST_GUILESS_MAIN(SaveEverywhereTest)
#include "save_everywhere_test.moc"
