// Writes the description of the main window's widgets that plain_window builds its copy from.
//   describe_window DESCRIPTION
#include <QApplication>
#include <cstdio>
#include <optional>

#include "bench/plain_window.h"
#include "dialogs/dialogs.h"
#include "tests/support/recording_dialogs.h"
#include "window/form9454.h"

namespace {}  // namespace

int main(int argc, char* argv[]) {
  // Must come before the QApplication, which picks its platform plugin while being constructed; a
  // platform the caller has set stays, otherwise no display is needed.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  // QApplication has already taken the options it knows, such as -platform, out of argc and argv,
  // so they don't upset this count.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DESCRIPTION\n", argv[0]);
    return 2;
  }
  pinloom::test::RecordingDialogs dialogs;
  const pinloom::window::TForm9454 form(dialogs);
  if (!pinloom::bench::SaveDescription(QString::fromLocal8Bit(argv[1]),
                                       pinloom::bench::Describe(form), form.size())) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
