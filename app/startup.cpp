#include "app/startup.h"

#include <QApplication>
#include <QByteArray>
#include <QLibraryInfo>
#include <QScreen>
#include <QStringList>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/startup_platform.h"

namespace pinloom::app {

namespace {

// Messages Qt gives while the application object is made; they are shown only if it succeeds.
struct HeldMessage {
  QtMsgType type;
  // Only the pointers are kept, so these strings must live until the replay; the text is held by
  // value.
  const char* file;
  int line;
  const char* function;
  const char* category;
  QString text;
};

std::vector<HeldMessage>* heldMessages = nullptr;
std::string programName = "pinloom";

// Qt's own reason, from what it said before giving up: one line, its messages joined by "; ".
std::string QtReason(const QString& fatalText) {
  QStringList parts;
  for (const HeldMessage& message : *heldMessages) parts << message.text.simplified();
  if (parts.isEmpty()) parts << fatalText.section(QLatin1Char('\n'), 0, 0).simplified();
  if (parts.join(QString()).isEmpty()) return "no screen";
  return parts.join(QStringLiteral("; ")).toStdString();
}

// Says why in one line, without Qt's abort and core.
[[noreturn]] void FailToStart(const QString& fatalText) {
  const std::string problem =
      detail::NoWindowSystem(qgetenv("QT_QPA_PLATFORM"), QtReason(fatalText));
  std::fprintf(stderr, "%s: %s\n", programName.c_str(), problem.c_str());
  std::fflush(stderr);
  std::_Exit(1);
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  // The platform plugin could not start.
  if (type == QtFatalMsg) FailToStart(text);
  heldMessages->push_back(
      {type, context.file, context.line, context.function, context.category, text});
}

}  // namespace

bool InstallQtTranslation(QCoreApplication& application, const QString& folder) {
  // The application owns the translator as its parent, so only a failed load needs the delete
  // below.
  auto* translator = new QTranslator(&application);
  if (translator->load(QStringLiteral("qtbase_zh_CN.qm"), folder)) {
    QCoreApplication::installTranslator(translator);
    return true;
  }
  delete translator;
  return false;
}

bool InstallQtTranslation(QCoreApplication& application) {
  return InstallQtTranslation(application, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

std::unique_ptr<QApplication> CreateApplication(int& argc, char** argv) {
  if (argc > 0 && argv[0] && *argv[0]) {
    programName = std::filesystem::path(argv[0]).filename().string();
  }
  std::vector<HeldMessage> held;
  heldMessages = &held;
  const QtMessageHandler previous = qInstallMessageHandler(HoldMessage);
  auto application = std::make_unique<QApplication>(argc, argv);
  // A platform that starts without a screen (a framebuffer that cannot be opened) would abort at
  // the first window.
  if (QGuiApplication::primaryScreen() == nullptr) FailToStart(QString());
  qInstallMessageHandler(previous);
  heldMessages = nullptr;
  for (const HeldMessage& message : held) {
    const QMessageLogContext context(message.file, message.line, message.function,
                                     message.category);
    qt_message_output(message.type, context, message.text);
  }
  detail::AddOwnFonts();
  return application;
}

}  // namespace pinloom::app
