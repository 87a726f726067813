// The start as the program makes it, through a window system of the tests (pinloomtest): what Qt
// says while the application object is made reaches the message handler the program had once
// the start succeeds, and a window system that gives no screen or fails to start ends the
// program with one line on standard error and status 1. Each row starts this program again.
#include "app/startup.h"

#include <QProcess>
#include <QtTest>
#include <cstdio>
#include <cstring>
#include <memory>

#include "tests/support/platform.h"

namespace {

constexpr const char* kStart = "--start";

// What the program's own handler was given, one line each on standard output.
void Record(QtMsgType, const QMessageLogContext&, const QString& text) {
  std::printf("handled: %s\n", text.toUtf8().constData());
  std::fflush(stdout);
}

// The program's start: its handler first, then the application object, then a message of its own.
int Start(int argc, char* argv[]) {
  qInstallMessageHandler(Record);
  const std::unique_ptr<QApplication> application = pinloom::app::CreateApplication(argc, argv);
  qWarning("after the start");
  return 0;
}

}  // namespace

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  void startAndItsLine_data();
  void startAndItsLine();
};

void StartupTest::startAndItsLine_data() {
  QTest::addColumn<QString>("platform");  // QT_QPA_PLATFORM; unset where empty
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("status");
  // How the line on standard error begins after "<program>: "; Qt adds its own reason (no
  // screen, or no platform) after the platform's. Nothing on standard error where empty.
  QTest::addColumn<QString>("begins");
  QTest::addColumn<bool>("whole");  // the line is what it begins with
  QTest::addColumn<QStringList>("handled");
  QTest::addColumn<QString>("rules");  // QT_LOGGING_RULES: what Qt and the platform may say
  const QStringList two = {"the first problem", "the second problem"};
  const QString none;
  QTest::newRow("a screen, nothing said") << "pinloomtest" << QStringList() << 0 << none << false
                                          << QStringList{"after the start"} << none;
  // Held while Qt starts, shown once it has: through the handler the program had, which it has
  // again.
  QTest::newRow("a screen, two messages") << "pinloomtest:several" << QStringList() << 0 << none
                                          << false << two + QStringList{"after the start"} << none;
  QTest::newRow("no screen") << "pinloomtest:noscreen" << QStringList() << 1
                             << "cannot start the window system (platform 'pinloomtest:noscreen'): "
                             << false << QStringList() << none;
  // Nothing said at all, not even by Qt.
  QTest::newRow("no screen, nothing said")
      << "pinloomtest:noscreen" << QStringList() << 1
      << "cannot start the window system (platform 'pinloomtest:noscreen'): no screen" << true
      << QStringList() << "*.warning=false";
  QTest::newRow("no screen, two messages")
      << "pinloomtest:noscreen:several" << QStringList() << 1
      << "cannot start the window system (platform 'pinloomtest:noscreen:several'): the first "
         "problem; the second problem; "
      << false << QStringList() << none;
  QTest::newRow("no screen, a message of two lines")
      << "pinloomtest:noscreen:multiline" << QStringList() << 1
      << "cannot start the window system (platform 'pinloomtest:noscreen:multiline'): a problem "
         "over two lines; "
      << false << QStringList() << none;
  if (!pinloom::test::kWindows) {
    // Windows only: Qt shows a message box of its own there when no platform starts.
    QTest::newRow("the platform fails, after two messages")
        << "pinloomtest:fail:several" << QStringList() << 1
        << "cannot start the window system (platform 'pinloomtest:fail:several'): the first "
           "problem; the second problem; "
        << false << QStringList() << none;
    // Qt's own last words, of several lines, cut to their first.
    QTest::newRow("the platform fails, nothing said")
        << "pinloomtest:fail" << QStringList() << 1
        << "cannot start the window system (platform 'pinloomtest:fail'): " << false
        << QStringList() << "*.info=false;*.warning=false";
  } else {
    // Windows only: unasked, the program gets the system's own platform there, not X.
    QTest::newRow("no screen, asked for by an argument")
        << none << QStringList{"-platform", "pinloomtest:noscreen"} << 1
        << "cannot start the window system: " << false << QStringList() << none;
  }
}

void StartupTest::startAndItsLine() {
  QFETCH(QString, platform);
  QFETCH(QStringList, arguments);
  QFETCH(int, status);
  QFETCH(QString, begins);
  QFETCH(bool, whole);
  QFETCH(QStringList, handled);
  QFETCH(QString, rules);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"QT_QPA_PLATFORM", "QT_LOGGING_RULES", "DISPLAY", "WAYLAND_DISPLAY"})
    environment.remove(QString::fromLatin1(name));
  QVERIFY2(environment.contains("QT_QPA_PLATFORM_PLUGIN_PATH"), "the test window system's folder");
  if (!platform.isEmpty()) environment.insert("QT_QPA_PLATFORM", platform);
  if (!rules.isEmpty()) environment.insert("QT_LOGGING_RULES", rules);
  QProcess child;
  child.setProcessEnvironment(environment);
  child.start(QCoreApplication::applicationFilePath(),
              QStringList{QString::fromLatin1(kStart)} + arguments);
  QVERIFY(child.waitForFinished(30000));
  const QString out = QString::fromUtf8(child.readAllStandardOutput()).remove('\r');
  const QString err = QString::fromUtf8(child.readAllStandardError()).remove('\r');
  QCOMPARE(child.exitStatus(), QProcess::NormalExit);
  QCOMPARE(child.exitCode(), status);

  QStringList handledLines = out.split('\n', Qt::SkipEmptyParts);
  for (QString& line : handledLines) {
    QVERIFY2(line.startsWith("handled: "), qPrintable(line));
    line.remove(0, 9);
  }
  QCOMPARE(handledLines, handled);
  if (begins.isEmpty()) {
    QCOMPARE(err, QString());
    return;
  }
  // One line, after the program's name, ending in a reason.
  const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  QVERIFY2(err.endsWith('\n') && err.count('\n') == 1, qPrintable(err));
  QVERIFY2(err.startsWith(name + ": " + begins), qPrintable(err));
  if (whole)
    QCOMPARE(err, name + ": " + begins + '\n');
  else
    QVERIFY2(err.size() > name.size() + 2 + begins.size() + 1, qPrintable(err));
}

int main(int argc, char* argv[]) {
  if (argc >= 2 && std::strcmp(argv[1], kStart) == 0) return Start(argc, argv);
  QCoreApplication app(argc, argv);
  StartupTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "startup_test.moc"
