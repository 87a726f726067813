// Saving on Windows through its system-call table: each row makes one call answer as a file
// system or another program may (a short write, a full disk, a name taken, a swap that fails half
// way, a file removed or made meanwhile) and checks the calls made, in order, the message, and
// that the old file is kept or the new bytes are there whole, with nothing else left behind. The
// device names are checked the same way: their calls reach the device, never a file.
#include <windows.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/error.h"
#include "saving/save_system_calls_windows.h"
#include "tests/support/test_files.h"
#include "window/output_actions.h"

using pinloom::saving::SaveSystemCalls;
using pinloom::test::ReadBytes;

namespace {

const QByteArray kOld("the old program\r\n");
const QByteArray kNew(1327, 'x');  // as long as the default assembly program

bool Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList Entries(const QString& dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// What the calls answer, and what they were asked.
namespace recorded {

std::vector<std::string> calls;
std::wstring target;  // the file saved, as the save names it
std::wstring temporary;
std::map<HANDLE, std::string> handles;  // open handles: "temporary" or "device"
DWORD createError = 0;                  // what the first creation of a temporary file answers
// What the writes do, one after the other: fail with that error (negative),
// write at most that many bytes (positive), or nothing (0); past the list, the real write.
std::vector<long> writes;
std::size_t writesDone = 0;
DWORD flushError = 0;
DWORD closeError = 0;
DWORD moveError = 0;     // the first move onto the target: ERROR_ALREADY_EXISTS makes a file there
DWORD replaceError = 0;  // the first replacement; see Replace below
// A symbolic link the file system shows at a name ending so, leading to the file given.
std::wstring link;
std::wstring linked;

SaveSystemCalls System() {
  return pinloom::saving::SystemSaveCalls();
}

bool EndsWith(const std::wstring& text, const std::wstring& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A path as the calls list shows it.
std::string Shown(const wchar_t* path) {
  const std::wstring name(path);
  if (!temporary.empty() && name == temporary) return "temporary";
  if (!temporary.empty() && name == temporary + L"~") return "backup";
  if (EndsWith(name, target)) return "target";
  return QString::fromStdWString(name).toStdString();
}

bool IsLink(LPCWSTR name) {
  return !link.empty() && EndsWith(name, link);
}

DWORD WINAPI Attributes(LPCWSTR name) {
  if (IsLink(name)) return FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_ARCHIVE;
  return System().getFileAttributes(name);
}

HANDLE WINAPI Create(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                     DWORD disposition, DWORD flags, HANDLE templateFile) {
  if (IsLink(name)) {
    calls.push_back("open link");
    return System().createFile(linked.c_str(), access, share, security, disposition, flags,
                               templateFile);
  }
  if (disposition == CREATE_NEW) {
    temporary = name;
    if (std::exchange(createError, 0) != 0) {
      calls.push_back("create temporary: taken");
      SetLastError(ERROR_FILE_EXISTS);
      return INVALID_HANDLE_VALUE;
    }
    calls.push_back("create temporary");
    const HANDLE file =
        System().createFile(name, access, share, security, disposition, flags, templateFile);
    handles[file] = "temporary";
    return file;
  }
  if ((access & GENERIC_WRITE) != 0) {
    // A device: the null device stands in for it.
    calls.push_back("open " + QString::fromWCharArray(name).toStdString());
    const HANDLE file =
        System().createFile(L"NUL", access, share, security, disposition, flags, templateFile);
    handles[file] = "device";
    return file;
  }
  return System().createFile(name, access, share, security, disposition, flags, templateFile);
}

BOOL WINAPI WritePart(HANDLE file, LPCVOID bytes, DWORD size, LPDWORD written,
                      LPOVERLAPPED overlapped) {
  calls.push_back("write " + handles[file]);
  if (writesDone < writes.size()) {
    const long answer = writes[writesDone++];
    if (answer < 0) {
      SetLastError(static_cast<DWORD>(-answer));
      *written = 0;
      return FALSE;
    }
    size = std::min<DWORD>(size, static_cast<DWORD>(answer));
    if (size == 0) {
      *written = 0;
      return TRUE;
    }
  }
  return System().writeFile(file, bytes, size, written, overlapped);
}

BOOL WINAPI Flush(HANDLE file) {
  calls.push_back("flush " + handles[file]);
  if (handles[file] == "temporary" && flushError != 0) {
    SetLastError(flushError);
    return FALSE;
  }
  return System().flushFileBuffers(file);
}

BOOL WINAPI Close(HANDLE file) {
  const std::string name = handles.count(file) ? handles[file] : std::string();
  handles.erase(file);
  const BOOL closed = System().closeHandle(file);
  if (name.empty()) return closed;
  calls.push_back("close " + name);
  if (name == "temporary" && closeError != 0) {
    SetLastError(closeError);
    return FALSE;
  }
  return closed;
}

BOOL WINAPI Move(LPCWSTR from, LPCWSTR to, DWORD flags) {
  calls.push_back("move " + Shown(from) + " to " + Shown(to));
  if (Shown(to) == "target" && std::exchange(moveError, 0) == ERROR_ALREADY_EXISTS) {
    Write(QString::fromStdWString(to), "made by another program meanwhile\r\n");
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  return System().moveFileEx(from, to, flags);
}

// ERROR_UNABLE_TO_MOVE_REPLACEMENT_2: the old file went to the backup name and the new one could
// not take its place; ERROR_FILE_NOT_FOUND: the old file was removed meanwhile; anything else:
// refused with nothing moved.
BOOL WINAPI Replace(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags,
                    LPVOID exclude, LPVOID reserved) {
  calls.push_back("replace");
  const DWORD error = std::exchange(replaceError, 0);
  if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
    System().moveFileEx(replaced, backup, 0);
  } else if (error == ERROR_FILE_NOT_FOUND) {
    System().deleteFile(replaced);
  }
  if (error != 0) {
    SetLastError(error);
    return FALSE;
  }
  return System().replaceFile(replaced, replacement, backup, flags, exclude, reserved);
}

BOOL WINAPI Delete(LPCWSTR name) {
  calls.push_back("delete " + Shown(name));
  return System().deleteFile(name);
}

SaveSystemCalls Recording() {
  return {Attributes, Create, WritePart, Flush, Close, Move, Replace, Delete};
}

}  // namespace recorded

struct Answers {
  DWORD createError = 0;
  std::vector<long> writes;
  DWORD flushError = 0;
  DWORD closeError = 0;
  DWORD moveError = 0;
  DWORD replaceError = 0;
};

// Every call answering as the system does but the one given.
template <class Member>
using AnswerPtr = Member Answers::*;

template <class Member, class Value>
Answers With(AnswerPtr<Member> member, Value value) {
  Answers answers;
  answers.*member = value;
  return answers;
}

}  // namespace

Q_DECLARE_METATYPE(Answers)

class SaveWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void systemCalls_data();
  void systemCalls();
  void deviceNamesReachTheDevice_data();
  void deviceNamesReachTheDevice();
  void pathsReachTheSystemWhole_data();
  void pathsReachTheSystemWhole();
};

void SaveWindowsTest::systemCalls_data() {
  QTest::addColumn<int>("old");  // the old file's attributes; none there where 0
  QTest::addColumn<Answers>("answers");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QStringList>("calls");
  const int kFile = FILE_ATTRIBUTE_NORMAL;
  const QStringList written = {"create temporary", "write temporary", "flush temporary",
                               "close temporary"};
  const QStringList replaced = written + QStringList{"replace", "delete backup"};
  QTest::newRow("new file") << 0 << Answers{} << ""
                            << written + QStringList{"move temporary to target"};
  QTest::newRow("existing file") << kFile << Answers{} << "" << replaced;
  QTest::newRow("a temporary name taken")
      << kFile << With(&Answers::createError, DWORD{ERROR_FILE_EXISTS}) << ""
      << QStringList{"create temporary: taken"} + replaced;
  QTest::newRow("short writes") << kFile << With(&Answers::writes, std::vector<long>{1, 500}) << ""
                                << QStringList{"create temporary", "write temporary",
                                               "write temporary",  "write temporary",
                                               "flush temporary",  "close temporary",
                                               "replace",          "delete backup"};
  const QStringList writeFailed = {"create temporary", "write temporary", "close temporary",
                                   "delete temporary"};
  QTest::newRow("disk full") << kFile << With(&Answers::writes, std::vector<long>{-ERROR_DISK_FULL})
                             << "Stream write error" << writeFailed;
  QTest::newRow("a write of nothing") << kFile << With(&Answers::writes, std::vector<long>{0})
                                      << "Stream write error" << writeFailed;
  QTest::newRow("flush fails") << kFile << With(&Answers::flushError, DWORD{ERROR_DISK_FULL})
                               << "Stream write error" << written + QStringList{"delete temporary"};
  QTest::newRow("close fails") << kFile << With(&Answers::closeError, DWORD{ERROR_DISK_FULL})
                               << "Stream write error" << written + QStringList{"delete temporary"};
  // The old file is back under its name, and the new one goes.
  QTest::newRow("the swap fails half way")
      << kFile << With(&Answers::replaceError, DWORD{ERROR_UNABLE_TO_MOVE_REPLACEMENT_2})
      << "create" << written + QStringList{"replace", "move backup to target", "delete temporary"};
  QTest::newRow("the replacement refused")
      << kFile << With(&Answers::replaceError, DWORD{ERROR_ACCESS_DENIED}) << "create"
      << written + QStringList{"replace", "delete temporary"};
  QTest::newRow("the old file removed meanwhile")
      << kFile << With(&Answers::replaceError, DWORD{ERROR_FILE_NOT_FOUND}) << ""
      << written + QStringList{"replace", "move temporary to target"};
  // Not replaced behind its owner's back: nothing is written.
  QTest::newRow("a read-only file")
      << static_cast<int>(FILE_ATTRIBUTE_READONLY) << Answers{} << "create" << QStringList();
  QTest::newRow("a file made meanwhile")
      << 0 << With(&Answers::moveError, DWORD{ERROR_ALREADY_EXISTS}) << ""
      << written + QStringList{"move temporary to target", "replace", "delete backup"};
}

void SaveWindowsTest::systemCalls() {
  QFETCH(int, old);
  QFETCH(Answers, answers);
  QFETCH(QString, message);
  QFETCH(QStringList, calls);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("VOVEda.src"));
  if (old != 0) {
    QVERIFY(Write(path, kOld));
    QVERIFY(SetFileAttributesW(QDir::toNativeSeparators(path).toStdWString().c_str(),
                               static_cast<DWORD>(old)));
  }

  recorded::calls.clear();
  recorded::handles.clear();
  recorded::temporary.clear();
  recorded::target = L"\\VOVEda.src";
  recorded::createError = answers.createError;
  recorded::writes = answers.writes;
  recorded::writesDone = 0;
  recorded::flushError = answers.flushError;
  recorded::closeError = answers.closeError;
  recorded::moveError = answers.moveError;
  recorded::replaceError = answers.replaceError;
  SaveSystemCalls& current = pinloom::saving::CurrentSaveSystemCalls();
  const SaveSystemCalls saved = current;
  current = recorded::Recording();
  QString got;
  try {
    pinloom::window::SaveBytes(path, kNew.toStdString());
  } catch (const pinloom::Error& error) {
    got = QString::fromStdString(error.what());
  }
  current = saved;

  QStringList made;
  for (const std::string& call : recorded::calls) made << QString::fromStdString(call);
  QCOMPARE(got,
           message == "create" ? "Cannot create file " + QDir::toNativeSeparators(path) : message);
  QCOMPARE(made, calls);
  QCOMPARE(ReadBytes(path), message.isEmpty() ? kNew : kOld);
  QCOMPARE(Entries(dir.path()), QStringList{"VOVEda.src"});
}

void SaveWindowsTest::deviceNamesReachTheDevice_data() {
  QTest::addColumn<QString>("name");  // in the test's folder where relative
  QTest::addColumn<QString>("device");
  QTest::addColumn<QString>("message");  // of a device that takes nothing where not empty
  QTest::newRow("NUL") << "NUL"
                       << "\\\\.\\NUL" << QString();
  QTest::newRow("the console, lower case") << "con"
                                           << "CONOUT$" << QString();
  QTest::newRow("a serial port, with an extension") << "COM1.c"
                                                    << "\\\\.\\COM1" << QString();
  QTest::newRow("a printer port, two extensions") << "lpt9.src.txt"
                                                  << "\\\\.\\LPT9" << QString();
  QTest::newRow("auxiliary, in a folder") << "programs/Aux.src"
                                          << "\\\\.\\AUX" << QString();
  QTest::newRow("auxiliary, a space before the extension") << "aux .src"
                                                           << "\\\\.\\AUX" << QString();
  QTest::newRow("printer") << "PRN"
                           << "\\\\.\\PRN" << QString();
  QTest::newRow("console output") << "CONOUT$"
                                  << "\\\\.\\CONOUT$" << QString();
  QTest::newRow("a device that takes nothing") << "NUL"
                                               << "\\\\.\\NUL"
                                               << "Stream write error";
  // Names that only look like one are files.
  QTest::newRow("COM10") << "COM10.c" << QString() << QString();
  QTest::newRow("COM0") << "COM0.c" << QString() << QString();
  QTest::newRow("NULL") << "NULL.src" << QString() << QString();
  QTest::newRow("CON in a longer name") << "CONFIG.SYS" << QString() << QString();
  QTest::newRow("LPT with a letter") << "LPTX" << QString() << QString();
}

void SaveWindowsTest::deviceNamesReachTheDevice() {
  QFETCH(QString, name);
  QFETCH(QString, device);
  QFETCH(QString, message);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("programs")));
  const QString path = dir.filePath(name);
  recorded::calls.clear();
  recorded::handles.clear();
  recorded::temporary.clear();
  recorded::target = QDir::toNativeSeparators(QLatin1Char('/') + name).toStdWString();
  recorded::writes.clear();
  if (!message.isEmpty()) recorded::writes = {-ERROR_NOT_READY};
  recorded::writesDone = 0;
  SaveSystemCalls& current = pinloom::saving::CurrentSaveSystemCalls();
  const SaveSystemCalls saved = current;
  current = recorded::Recording();
  QString got = QStringLiteral("saved");
  try {
    pinloom::window::SaveBytes(path, kNew.toStdString());
  } catch (const pinloom::Error& error) {
    got = QString::fromStdString(error.what());
  }
  current = saved;
  QCOMPARE(got, message.isEmpty() ? QStringLiteral("saved") : message);
  QStringList made;
  for (const std::string& call : recorded::calls) made << QString::fromStdString(call);
  if (device.isEmpty()) {
    QCOMPARE(made, (QStringList{"create temporary", "write temporary", "flush temporary",
                                "close temporary", "move temporary to target"}));
    QCOMPARE(ReadBytes(path), kNew);
  } else {
    QCOMPARE(made, (QStringList{"open " + device, "write device", "close device"}));
    QCOMPARE(Entries(dir.path()), QStringList{"programs"});
    QCOMPARE(Entries(dir.filePath("programs")), QStringList());
  }
}

void SaveWindowsTest::pathsReachTheSystemWhole_data() {
  QTest::addColumn<QString>("name");  // in the test's folder
  QTest::addColumn<QString>("file");  // where the program lands, in the test's folder
  QTest::addColumn<bool>("link");     // the name is a symbolic link to that file (shown by the
                                      // calls: Wine makes none)
  QTest::newRow("plain") << "VOVEda.src"
                         << "VOVEda.src" << false;
  QTest::newRow("a folder and back") << "programs/../VOVEda.src"
                                     << "VOVEda.src" << false;
  QTest::newRow("relative to the current folder") << "./programs/VOVEda.c"
                                                  << "programs/VOVEda.c" << false;
  QString deep;
  for (int i = 0; i < 8; ++i) deep += QString(40, QLatin1Char(static_cast<char>('a' + i))) + '/';
  QTest::newRow("beyond 260 characters") << deep + "VOVEda.c" << deep + "VOVEda.c" << false;
  QTest::newRow("a symbolic link") << "programs/link.src"
                                   << "VOVEda.src" << true;
}

// Every path reaches the system absolute, in its long form (\\?\, where no 260-character limit
// applies), with backslashes and without "..", and a link as the file it names.
void SaveWindowsTest::pathsReachTheSystemWhole() {
  QFETCH(QString, name);
  QFETCH(QString, file);
  QFETCH(bool, link);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString root = QDir(dir.path()).canonicalPath();
  const QString filePath = root + '/' + file;
  QVERIFY(QDir().mkpath(root + "/programs"));
  QVERIFY(QDir().mkpath(QFileInfo(filePath).absolutePath()));
  recorded::link.clear();
  if (link) {
    QVERIFY(Write(filePath, kOld));
    recorded::link = QDir::toNativeSeparators('/' + name).toStdWString();
    recorded::linked = QDir::toNativeSeparators(filePath).toStdWString();
  }
  const QString current = QDir::currentPath();
  QVERIFY(QDir::setCurrent(root));
  recorded::calls.clear();
  recorded::handles.clear();
  recorded::temporary.clear();
  recorded::target = QDir::toNativeSeparators('/' + QFileInfo(file).fileName()).toStdWString();
  recorded::writes.clear();
  recorded::writesDone = 0;
  SaveSystemCalls& calls = pinloom::saving::CurrentSaveSystemCalls();
  const SaveSystemCalls saved = calls;
  calls = recorded::Recording();
  QString got = QStringLiteral("saved");
  try {
    pinloom::window::SaveBytes(name.startsWith("./") ? name : root + '/' + name,
                               kNew.toStdString());
  } catch (const pinloom::Error& error) {
    got = QString::fromStdString(error.what());
  }
  calls = saved;
  QDir::setCurrent(current);
  QCOMPARE(got, QStringLiteral("saved"));
  const QString temporary = QString::fromStdWString(recorded::temporary);
  const QString folder = "\\\\?\\" + QDir::toNativeSeparators(QFileInfo(filePath).absolutePath());
  QVERIFY2(temporary.startsWith(folder + "\\" + QFileInfo(file).fileName() + "."),
           qPrintable(temporary));
  QCOMPARE(ReadBytes(filePath), kNew);
  // Nothing was made beside the link.
  if (link) QCOMPARE(Entries(root + "/programs"), QStringList());
  recorded::link.clear();
}

QTEST_GUILESS_MAIN(SaveWindowsTest)
#include "save_windows_test.moc"
