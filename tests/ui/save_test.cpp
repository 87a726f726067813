// Saving under the conditions a desktop user meets: each row builds the situation in its own
// folder, saves a program there and checks the message, what reached the target and, when the
// save fails, that the old file is byte for byte what it was and no temporary file is left.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <functional>
#include <map>
#include <thread>
#include <utility>

#include "app/startup.h"
#include "base/error.h"
#include "saving/save_system_calls.h"
#include "tests/support/test_files.h"
#include "window/output_actions.h"

using pinloom::test::Golden;
using pinloom::test::ReadBytes;

namespace {

struct Fixture {
  QString path;           // the name the user chose
  QByteArray old;         // what the target held before; null when there was nothing to keep
  bool asNobody = false;  // save from a process running as user nobody (needs root)
  int nobodyGroup = -1;   // a further group the saver as nobody is in
  QByteArray bytes;       // what is saved; default: the assembly program
  rlim_t sizeLimit = RLIM_INFINITY;
  bool keepsNoBytes = false;                  // a device that swallows what it gets
  std::function<QByteArray()> received;       // what reached the target; default: read the path
  std::function<void(const QString&)> check;  // further checks after the save; gets the path
  QStringList created;                        // names a successful save adds to the folder
  QString skip;                               // why the row cannot run here
};

struct Row {
  const char* name;
  // What the error box shows, without the full stop: empty when the save succeeds, "create" for
  // "Cannot create file <path>".
  const char* message;
  Fixture (*make)(const QString& dir);
};

bool Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray Local(const QString& path) {
  return QFile::encodeName(path);
}

struct stat Stat(const QString& path) {
  struct stat info = {};
  lstat(Local(path).constData(), &info);
  return info;
}

// The check that the saved file has this owner, group and mode.
std::function<void(const QString&)> Keeps(uid_t owner, gid_t group, mode_t mode) {
  return [=](const QString& path) {
    const struct stat info = Stat(path);
    QCOMPARE(info.st_uid, owner);
    QCOMPARE(info.st_gid, group);
    QCOMPARE(info.st_mode & 07777, mode);
  };
}

bool IsRoot() {
  return geteuid() == 0;
}

// Every extended attribute of a file, the ACL among them.
std::map<std::string, QByteArray> Attributes(const QString& path) {
  std::map<std::string, QByteArray> result;
  char names[4096];
  const ssize_t size = listxattr(Local(path).constData(), names, sizeof names);
  for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(std::strlen(names + at)) + 1) {
    char value[4096];
    const ssize_t length = getxattr(Local(path).constData(), names + at, value, sizeof value);
    result[names + at] = QByteArray(value, static_cast<int>(std::max<ssize_t>(length, 0)));
  }
  return result;
}

// A node of the null device (minor 3) or of the full one (7), in the test's own folder (never the
// system's /dev); why it cannot be used here, or nothing.
QString MakeMemoryDevice(const QString& path, unsigned minor = 3) {
  if (!IsRoot()) return "making a device node needs root";
  if (mknod(Local(path).constData(), S_IFCHR | 0666, makedev(1, minor)) != 0) {
    return "making a device node is not permitted here";
  }
  const int fd = open(Local(path).constData(), O_WRONLY);
  if (fd < 0) return "the temporary folder's file system does not open device nodes (nodev)";
  close(fd);
  return {};
}

Fixture At(const QString& path) {
  Fixture fixture;
  fixture.path = path;
  return fixture;
}

const QByteArray kOld("the old program\r\n");

Fixture OldFile(const QString& dir, const QString& name) {
  Fixture fixture = At(dir + '/' + name);
  fixture.old = kOld;
  if (!Write(fixture.path, kOld)) fixture.skip = "cannot write the old file";
  return fixture;
}

// An old file whose name has the given length in bytes, saved over twice.
template <int kLength>
Fixture NameOfLength(const QString& dir) {
  Fixture fixture = OldFile(dir, QString(kLength - 4, 'n') + ".src");
  fixture.check = [](const QString& path) {
    QVERIFY(Write(path, kOld));
    pinloom::window::SaveBytes(path, Golden("default.c").toStdString());
    QCOMPARE(ReadBytes(path), Golden("default.c"));
  };
  return fixture;
}

// A target whose whole path has the given length in bytes, below folders of up to 200-byte names;
// its own name is short enough for a temporary name of name and suffix. It is saved, and saved
// over once more.
template <int kLength>
Fixture PathOfLength(const QString& dir) {
  QString folder = dir;
  while (kLength - folder.size() - 1 > 100) {
    folder += '/' + QString(std::min<qsizetype>(200, kLength - folder.size() - 2 - 50), 'd');
    QDir().mkdir(folder);
  }
  Fixture fixture = At(folder + '/' + QString(kLength - folder.size() - 1, 'p'));
  if (Local(fixture.path).size() != kLength) fixture.skip = "the path came out another length";
  fixture.created = {QFileInfo(fixture.path).fileName()};
  fixture.check = [](const QString& path) {
    pinloom::window::SaveBytes(path, Golden("default.c").toStdString());
    QCOMPARE(ReadBytes(path), Golden("default.c"));
  };
  return fixture;
}

const Row kRows[] = {
    {"new file", "",
     [](const QString& dir) {
       Fixture fixture = At(dir + "/VOVEda.src");
       fixture.created = {"VOVEda.src"};
       fixture.check = [](const QString& path) {
         const mode_t mask = umask(0);
         umask(mask);
         QCOMPARE(Stat(path).st_mode & 07777, 0666 & ~mask);
       };
       return fixture;
     }},
    {"existing file", "", [](const QString& dir) { return OldFile(dir, "VOVEda.src"); }},
    // Up to 248 bytes the temporary name is the name and a suffix; beyond, a short one.
    {"name of 248 bytes, saved twice", "", NameOfLength<248>},
    {"name of 249 bytes, saved twice", "", NameOfLength<249>},
    {"name of 250 bytes, saved twice", "", NameOfLength<250>},
    {"name of 254 bytes, saved twice", "", NameOfLength<254>},
    {"name of 255 bytes, saved twice", "", NameOfLength<255>},
    {"name of 256 bytes", "create",
     [](const QString& dir) { return At(dir + '/' + QString(252, 'n') + ".src"); }},
    // PATH_MAX is 4096 with the terminating NUL.
    {"path of 4088 bytes, saved twice", "", PathOfLength<4088>},
    {"path of 4089 bytes, saved twice", "", PathOfLength<4089>},
    {"path of 4095 bytes, saved twice", "", PathOfLength<4095>},
    {"path of 4096 bytes", "create",
     [](const QString& dir) {
       Fixture fixture = PathOfLength<4096>(dir);
       fixture.created.clear();
       fixture.check = nullptr;
       return fixture;
     }},
    {"missing folder", "create",
     [](const QString& dir) { return At(dir + "/missing/VOVEda.src"); }},
    {"a folder", "create",
     [](const QString& dir) {
       Fixture fixture = At(dir + "/folder");
       QDir(dir).mkdir("folder");
       fixture.received = [] { return QByteArray(); };
       fixture.check = [](const QString& path) { QVERIFY(S_ISDIR(Stat(path).st_mode)); };
       return fixture;
     }},
    {"file size limit", "Stream write error",
     [](const QString& dir) {
       Fixture fixture = OldFile(dir, "kept.src");
       fixture.sizeLimit = 512;  // below the program's 1327 bytes
       return fixture;
     }},
    {"symbolic link", "",
     [](const QString& dir) {
       Fixture fixture = OldFile(dir, "real.src");
       QFile::link("real.src", dir + "/link.src");
       fixture.path = dir + "/link.src";
       fixture.check = [dir](const QString& path) {
         QVERIFY(S_ISLNK(Stat(path).st_mode));
         QCOMPARE(ReadBytes(dir + "/real.src"), Golden("default.src"));
       };
       return fixture;
     }},
    {"symbolic link loop", "create",
     [](const QString& dir) {
       Fixture fixture = At(dir + "/loop.src");
       QFile::link("other.src", fixture.path);
       QFile::link("loop.src", dir + "/other.src");
       fixture.received = [] { return QByteArray(); };
       fixture.check = [dir](const QString& path) {
         QVERIFY(S_ISLNK(Stat(path).st_mode));
         QVERIFY(S_ISLNK(Stat(dir + "/other.src").st_mode));
       };
       return fixture;
     }},
    {"dangling symbolic link", "",
     [](const QString& dir) {
       Fixture fixture = At(dir + "/link.src");
       QFile::link("made.src", fixture.path);
       fixture.created = {"made.src"};
       fixture.check = [dir](const QString& path) {
         QVERIFY(S_ISLNK(Stat(path).st_mode));
         QVERIFY(S_ISREG(Stat(dir + "/made.src").st_mode));
       };
       return fixture;
     }},
    {"hard link: the other name keeps the old text", "",
     [](const QString& dir) {
       Fixture fixture = OldFile(dir, "VOVEda.src");
       link(Local(fixture.path).constData(), Local(dir + "/other").constData());
       fixture.check = [dir](const QString& path) {
         QCOMPARE(ReadBytes(dir + "/other"), kOld);
         QVERIFY(Stat(path).st_ino != Stat(dir + "/other").st_ino);
       };
       return fixture;
     }},
    {"FIFO with a reader", "",
     [](const QString& dir) {
       Fixture fixture = At(dir + "/fifo");
       if (mkfifo(Local(fixture.path).constData(), 0600) != 0) fixture.skip = "no FIFOs here";
       auto data = std::make_shared<QByteArray>();
       auto reader = std::make_shared<std::jthread>([path = fixture.path, data] {
         // Open at once without waiting for a writer; read until the writer has been and gone,
         // or give up after a while (when the save never opened the FIFO).
         const int fd = open(Local(path).constData(), O_RDONLY | O_NONBLOCK);
         if (fd < 0) return;
         const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         while (std::chrono::steady_clock::now() < deadline) {
           pollfd wait{fd, POLLIN, 0};
           poll(&wait, 1, 100);
           char buffer[4096];
           const ssize_t got = read(fd, buffer, sizeof buffer);
           if (got > 0) data->append(buffer, static_cast<int>(got));
           if (got <= 0 && (wait.revents & POLLHUP)) break;
         }
         close(fd);
       });
       fixture.received = [reader, data] {
         reader->join();
         return *data;
       };
       fixture.check = [](const QString& path) { QVERIFY(S_ISFIFO(Stat(path).st_mode)); };
       return fixture;
     }},
    {"character device", "",
     [](const QString& dir) {
       Fixture fixture = At(dir + "/null");
       fixture.keepsNoBytes = true;
       fixture.skip = MakeMemoryDevice(fixture.path);
       fixture.check = [](const QString& path) {
         const struct stat info = Stat(path);
         QVERIFY(S_ISCHR(info.st_mode));
         QCOMPARE(info.st_rdev, makedev(1, 3));
       };
       return fixture;
     }},
    {"full device", "Stream write error",
     [](const QString& dir) {
       Fixture fixture = At(dir + "/full");
       fixture.skip = MakeMemoryDevice(fixture.path, 7);
       fixture.received = [] { return QByteArray(); };  // reading it gives zeros without end
       fixture.check = [](const QString& path) { QVERIFY(S_ISCHR(Stat(path).st_mode)); };
       return fixture;
     }},
    {"FIFO whose reader goes away", "Stream write error",
     [](const QString& dir) {
       Fixture fixture = At(dir + "/fifo");
       if (mkfifo(Local(fixture.path).constData(), 0600) != 0) fixture.skip = "no FIFOs here";
       // More than a pipe holds, so that the writer is still writing when the reader leaves.
       fixture.bytes = QByteArray(4 << 20, 'x');
       auto got = std::make_shared<qsizetype>(0);
       auto reader = std::make_shared<std::jthread>([path = fixture.path, got] {
         // Reads one piece of what is written and leaves, or gives up after a while.
         const int fd = open(Local(path).constData(), O_RDONLY | O_NONBLOCK);
         if (fd < 0) return;
         const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         while (*got == 0 && std::chrono::steady_clock::now() < deadline) {
           pollfd wait{fd, POLLIN, 0};
           poll(&wait, 1, 100);
           char buffer[4096];
           *got = std::max<ssize_t>(read(fd, buffer, sizeof buffer), 0);
         }
         close(fd);
       });
       fixture.received = [reader] {
         reader->join();
         return QByteArray();
       };
       fixture.check = [got](const QString& path) {
         QVERIFY2(*got > 0, "the save reached the FIFO");
         QVERIFY(S_ISFIFO(Stat(path).st_mode));
       };
       return fixture;
     }},
    {"character device, as an ordinary user", "",
     [](const QString& dir) {
       Fixture fixture = At(dir + "/null");
       fixture.keepsNoBytes = true;
       fixture.asNobody = true;  // who may write the node but not create files beside it
       fixture.skip = MakeMemoryDevice(fixture.path);
       chmod(Local(fixture.path).constData(), 0666);
       fixture.check = [](const QString& path) { QVERIFY(S_ISCHR(Stat(path).st_mode)); };
       return fixture;
     }},
    {"ACL and extended attributes", "",
     [](const QString& dir) {
       Fixture fixture = OldFile(dir, "acl.src");
       const QByteArray path = Local(fixture.path);
       chmod(path.constData(), 0640);
       if (setxattr(path.constData(), "user.pinloom", "kept", 4, 0) != 0) {
         fixture.skip = "the file system keeps no user extended attributes";
       } else if (QProcess::execute("setfacl", {"-m", "u:nobody:r--,g::r--", fixture.path}) != 0) {
         fixture.skip = "the file system keeps no ACLs (setfacl failed)";
       }
       const auto before = Attributes(fixture.path);
       const mode_t mode = Stat(fixture.path).st_mode;
       fixture.check = [before, mode](const QString& path) {
         QVERIFY(before.count("system.posix_acl_access"));
         QVERIFY(Attributes(path) == before);
         QCOMPARE(Stat(path).st_mode, mode);
       };
       return fixture;
     }},
    {"a folder's default ACL is not given to a file that had none", "",
     [](const QString& dir) {
       QDir(dir).mkdir("inherit");
       Fixture fixture = OldFile(dir + "/inherit", "plain.src");
       chmod(Local(fixture.path).constData(), 0640);
       if (QProcess::execute("setfacl", {"-d", "-m", "u:nobody:rwx,o::rw-", dir + "/inherit"}) !=
           0) {
         fixture.skip = "the file system keeps no ACLs (setfacl failed)";
       }
       fixture.check = [](const QString& path) {
         QVERIFY(!Attributes(path).count("system.posix_acl_access"));
         QCOMPARE(Stat(path).st_mode & 07777, mode_t(0640));
       };
       return fixture;
     }},
    {"another user's group-writable file, saved by root", "",
     [](const QString& dir) {
       Fixture fixture = OldFile(dir, "theirs.src");
       if (!IsRoot()) fixture.skip = "needs root";
       chown(Local(fixture.path).constData(), 65534, 4242);
       chmod(Local(fixture.path).constData(), 0664);
       fixture.check = Keeps(65534, 4242, 0664);
       return fixture;
     }},
    {"a group the saver is in is kept, though the owner is not", "",
     [](const QString& dir) {
       QDir(dir).mkdir("open");
       chmod(Local(dir + "/open").constData(), 0777);
       Fixture fixture = OldFile(dir + "/open", "group.src");
       chown(Local(fixture.path).constData(), 0, 4242);
       chmod(Local(fixture.path).constData(), 0664);
       fixture.asNobody = true;
       fixture.nobodyGroup = 4242;
       fixture.check = Keeps(65534, 4242, 0664);
       return fixture;
     }},
    {"another user's read-only file, saved by root", "",
     [](const QString& dir) {
       Fixture fixture = OldFile(dir, "theirs.src");
       if (!IsRoot()) fixture.skip = "needs root";
       chown(Local(fixture.path).constData(), 65534, 65534);
       chmod(Local(fixture.path).constData(), 0444);
       fixture.check = Keeps(65534, 65534, 0444);
       return fixture;
     }},
    {"another user's writable file in a sticky folder", "create",
     [](const QString& dir) {
       Fixture fixture;
       QDir(dir).mkdir("sticky");
       chmod(Local(dir + "/sticky").constData(), 01777);
       fixture = OldFile(dir + "/sticky", "shared.src");
       chmod(Local(fixture.path).constData(), 0666);
       fixture.asNobody = true;
       return fixture;
     }},
    {"a group the saver is not in is not kept: no wider than before", "",
     [](const QString& dir) {
       QDir(dir).mkdir("open");
       chmod(Local(dir + "/open").constData(), 0777);
       Fixture fixture = OldFile(dir + "/open", "group.src");
       chown(Local(fixture.path).constData(), 65534, 0);
       chmod(Local(fixture.path).constData(), 0664);
       fixture.asNobody = true;
       fixture.check = [](const QString& path) {
         const struct stat info = Stat(path);
         QCOMPARE(info.st_gid, gid_t(65534));
         QCOMPARE(info.st_mode & 07777, mode_t(0644));  // the group gets what the others had
       };
       return fixture;
     }},
    {"a file the saver may not write", "create",
     [](const QString& dir) {
       QDir(dir).mkdir("mine");
       chown(Local(dir + "/mine").constData(), 65534, 65534);
       Fixture fixture = OldFile(dir + "/mine", "readonly.src");
       chown(Local(fixture.path).constData(), 65534, 65534);
       chmod(Local(fixture.path).constData(), 0444);
       fixture.asNobody = true;
       return fixture;
     }},
};

QStringList Entries(const QString& dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Saves as user nobody through the helper; the message it printed, empty when it saved.
QString SaveAsNobody(const QString& path, const QByteArray& bytes, int group) {
  QProcess process;
  process.start("setpriv",
                {"--reuid=nobody", "--regid=nogroup",
                 group < 0 ? QString("--clear-groups") : QString("--groups=%1").arg(group),
                 PINLOOM_SAVE_AS_HELPER, path});
  process.write(bytes);
  process.closeWriteChannel();
  if (!process.waitForFinished(30000)) {
    process.kill();
    process.waitForFinished(5000);
    return "the save as nobody did not end within 30 s";
  }
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}

}  // namespace

// Save calls that note what they did on which file, and whose writes, fsync and creation of the
// new file answer as told.
namespace recorded {

using pinloom::saving::SaveSystemCalls;
std::vector<std::string> calls;
std::map<int, std::string> names;  // open descriptors: "new" file or "folder"
int fsyncError = 0;                // what fsync of the new file answers; 0: the real fsync
int createError = 0;               // what the first creation of the new file answers; 0: none
// What the writes of the new file do, one after the other: fail with that errno (negative),
// write at most that many bytes (positive), or nothing (0); past the list, the real write.
std::vector<int> writes;
std::size_t writesDone = 0;

std::string NameOf(int fd) {
  return names.count(fd) ? names[fd] : "fd" + std::to_string(fd);
}

SaveSystemCalls Recording() {
  return {
      [](int folder, const char* name, int flags, mode_t mode) {
        const std::string shown = (flags & O_DIRECTORY) ? "folder" : "new";
        if ((flags & O_CREAT) && createError != 0) {
          calls.push_back("create new failed");
          errno = std::exchange(createError, 0);
          return -1;
        }
        const int fd = pinloom::saving::SystemSaveCalls().openat(folder, name, flags, mode);
        if (fd >= 0 && (flags & O_CREAT)) calls.push_back("create " + shown);
        if (fd >= 0) names[fd] = shown;
        return fd;
      },
      [](int fd, const void* bytes, std::size_t size) -> ssize_t {
        calls.push_back("write " + NameOf(fd));
        if (NameOf(fd) == "new" && writesDone < writes.size()) {
          const int answer = writes[writesDone++];
          if (answer < 0) {
            errno = -answer;
            return -1;
          }
          size = std::min(size, static_cast<std::size_t>(answer));
          if (size == 0) return 0;
        }
        return pinloom::saving::SystemSaveCalls().write(fd, bytes, size);
      },
      [](int fd) {
        calls.push_back("fsync " + NameOf(fd));
        if (NameOf(fd) == "new" && fsyncError != 0) {
          errno = fsyncError;
          return -1;
        }
        return pinloom::saving::SystemSaveCalls().fsync(fd);
      },
      [](int fd) {
        if (NameOf(fd) != "folder") calls.push_back("close " + NameOf(fd));
        names.erase(fd);
        return pinloom::saving::SystemSaveCalls().close(fd);
      },
      [](int fromFolder, const char* from, int toFolder, const char* to) {
        calls.push_back("rename");
        return pinloom::saving::SystemSaveCalls().renameat(fromFolder, from, toFolder, to);
      },
      [](int folder, const char* name, int flags) {
        calls.push_back("unlink");
        return pinloom::saving::SystemSaveCalls().unlinkat(folder, name, flags);
      },
  };
}

}  // namespace recorded

class SaveTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { pinloom::app::IgnoreWriteSignals(); }
  void conditions_data();
  void conditions();
  void systemCalls_data();
  void systemCalls();
};

void SaveTest::systemCalls_data() {
  QTest::addColumn<int>("fsyncError");
  QTest::addColumn<int>("createError");
  QTest::addColumn<QList<int>>("writes");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QStringList>("calls");
  const QStringList saved = {"create new", "write new", "fsync new",
                             "close new",  "rename",    "fsync folder"};
  // EINVAL: a file system with nothing to flush, where the save goes on as if it had flushed.
  QTest::newRow("flushed") << 0 << 0 << QList<int>() << "" << saved;
  QTest::newRow("nothing to flush (EINVAL)") << EINVAL << 0 << QList<int>() << "" << saved;
  const QStringList failed = {"create new", "write new", "fsync new", "close new", "unlink"};
  QTest::newRow("flush fails (EIO)") << EIO << 0 << QList<int>() << "Stream write error" << failed;
  QTest::newRow("no room to flush (ENOSPC)")
      << ENOSPC << 0 << QList<int>() << "Stream write error" << failed;
  // A signal may interrupt a call, and a write may take only part of the bytes: the save goes on
  // with the rest.
  const QStringList twoWrites = {"create new", "write new", "write new",   "fsync new",
                                 "close new",  "rename",    "fsync folder"};
  QTest::newRow("write interrupted (EINTR)") << 0 << 0 << QList<int>{-EINTR} << "" << twoWrites;
  QTest::newRow("short writes") << 0 << 0 << QList<int>{1, 500} << ""
                                << QStringList{"create new", "write new",   "write new",
                                               "write new",  "fsync new",   "close new",
                                               "rename",     "fsync folder"};
  QTest::newRow("creation interrupted (EINTR)")
      << 0 << EINTR << QList<int>() << ""
      << QStringList{"create new failed", "create new", "write new",   "fsync new",
                     "close new",         "rename",     "fsync folder"};
  const QStringList writeFailed = {"create new", "write new", "close new", "unlink"};
  QTest::newRow("no room to write (ENOSPC)")
      << 0 << 0 << QList<int>{-ENOSPC} << "Stream write error" << writeFailed;
  QTest::newRow("a write that writes nothing")
      << 0 << 0 << QList<int>{0} << "Stream write error" << writeFailed;
}

// The new file's data is written whole and flushed before the rename gives it the name, so a
// crash right after the save never leaves an empty file; a failed write or flush keeps the old
// file.
void SaveTest::systemCalls() {
  QFETCH(int, fsyncError);
  QFETCH(int, createError);
  QFETCH(QList<int>, writes);
  QFETCH(QString, message);
  QFETCH(QStringList, calls);
  QTemporaryDir temporary;
  QVERIFY(temporary.isValid());
  const QString path = temporary.path() + "/VOVEda.src";
  QVERIFY(Write(path, kOld));

  pinloom::saving::SaveSystemCalls& current = pinloom::saving::CurrentSaveSystemCalls();
  const pinloom::saving::SaveSystemCalls saved = current;
  recorded::calls.clear();
  recorded::names.clear();
  recorded::fsyncError = fsyncError;
  recorded::createError = createError;
  recorded::writes.assign(writes.begin(), writes.end());
  recorded::writesDone = 0;
  current = recorded::Recording();
  QString got;
  try {
    pinloom::window::SaveBytes(path, Golden("default.src").toStdString());
  } catch (const pinloom::Error& error) {
    got = QString::fromStdString(error.what());
  }
  current = saved;

  QStringList made;
  for (const std::string& call : recorded::calls) made << QString::fromStdString(call);
  QCOMPARE(got, message);
  QCOMPARE(made, calls);
  QCOMPARE(ReadBytes(path), message.isEmpty() ? Golden("default.src") : kOld);
  QCOMPARE(Entries(temporary.path()), QStringList{"VOVEda.src"});
}

void SaveTest::conditions_data() {
  QTest::addColumn<int>("row");
  for (int i = 0; i < static_cast<int>(std::size(kRows)); ++i) QTest::newRow(kRows[i].name) << i;
}

void SaveTest::conditions() {
  QFETCH(int, row);
  QTemporaryDir temporary;
  QVERIFY(temporary.isValid());
  // Traversable, so that a save as another user reaches the row's folder.
  chmod(Local(temporary.path()).constData(), 0711);
  Fixture fixture = kRows[row].make(temporary.path());
  if (fixture.asNobody && !IsRoot()) fixture.skip = "saving as another user needs root";
  if (!fixture.skip.isEmpty()) {
    if (fixture.received) fixture.received();  // a waiting reader ends when its FIFO is opened
    QSKIP(qPrintable(fixture.skip));
  }
  const QString folder = QFileInfo(fixture.path).path();
  const QStringList entriesBefore = Entries(folder);
  const QByteArray program = fixture.bytes.isEmpty() ? Golden("default.src") : fixture.bytes;

  QString message;
  if (fixture.asNobody) {
    message = SaveAsNobody(fixture.path, program, fixture.nobodyGroup);
  } else {
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    limit.rlim_cur = fixture.sizeLimit;
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
      pinloom::window::SaveBytes(fixture.path, program.toStdString());
    } catch (const pinloom::Error& error) {
      message = QString::fromStdString(error.what());
    }
    setrlimit(RLIMIT_FSIZE, &saved);
  }

  const QString expected = QString::fromLatin1(kRows[row].message) == "create"
                               ? "Cannot create file " + fixture.path
                               : QString::fromLatin1(kRows[row].message);
  QCOMPARE(message, expected);
  const QByteArray received = fixture.received ? fixture.received() : ReadBytes(fixture.path);
  if (expected.isEmpty()) {
    if (!fixture.keepsNoBytes) QCOMPARE(received, program);
  } else {
    QCOMPARE(received, fixture.old);  // nothing, or the old file byte for byte
  }
  // No temporary file is left beside the target; only a new file may appear.
  QStringList entriesExpected = entriesBefore;
  if (expected.isEmpty()) entriesExpected += fixture.created;
  entriesExpected.sort();
  QStringList entriesAfter = Entries(folder);
  entriesAfter.sort();
  QCOMPARE(entriesAfter, entriesExpected);
  if (fixture.check) fixture.check(fixture.path);
}

QTEST_GUILESS_MAIN(SaveTest)
#include "save_test.moc"
