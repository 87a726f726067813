/*
 * Builds the QApplication under a temporary message handler and loads Qt's translation file.
 * During construction, messages queue in a local vector reached through a file-level pointer,
 * while a fatal one ends the process with a one-line reason. Afterwards the earlier handler is put
 * back and receives the queue in order.
 */
#include "app/startup.h"

#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>
#include <string>
#include <vector>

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

std::string DisplayProblem() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  // A list such as "wayland;xcb" contains xcb and goes on to the DISPLAY checks; "offscreen" is
  // reported by name.
  if (!platform.isEmpty() && !platform.contains("xcb")) {
    return "cannot start the window system (platform '" + platform.toStdString() + "')";
  }
  const QByteArray display = qgetenv("DISPLAY");
  if (display.isEmpty()) return "cannot open a display: DISPLAY is not set";
  return "cannot open display '" + display.toStdString() + "'";
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    // The platform plugin could not start: say why in one line, without Qt's abort and core.
    std::fprintf(stderr, "%s: %s\n", programName.c_str(), DisplayProblem().c_str());
    std::fflush(stderr);
    _exit(1);
  }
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
    const std::string path = argv[0];
    // Without a slash, rfind gives npos and adding 1 wraps to 0, which keeps the whole name.
    programName = path.substr(path.rfind('/') + 1);
  }
  std::vector<HeldMessage> held;
  heldMessages = &held;
  const QtMessageHandler previous = qInstallMessageHandler(HoldMessage);
  auto application = std::make_unique<QApplication>(argc, argv);
  // Must precede the replay, or qt_message_output would lead straight back into HoldMessage.
  qInstallMessageHandler(previous);
  heldMessages = nullptr;
  for (const HeldMessage& message : held) {
    const QMessageLogContext context(message.file, message.line, message.function,
                                     message.category);
    qt_message_output(message.type, context, message.text);
  }
  return application;
}

}  // namespace pinloom::app
