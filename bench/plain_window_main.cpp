// The bare program start_timer sets the main program against: a QApplication and the plain window
// of the main window's widgets (read from the description describe_window wrote), shown.
//   plain_window DESCRIPTION
#include <QApplication>
#include <QWidget>
#include <cstdio>

#include "bench/plain_window.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DESCRIPTION\n", argv[0]);
    return 2;
  }
  std::vector<pinloom::bench::WidgetCopy> copies;
  QSize size;
  if (!pinloom::bench::LoadDescription(QString::fromLocal8Bit(argv[1]), copies, size)) {
    std::fprintf(stderr, "%s: cannot read the description %s\n", argv[0], argv[1]);
    return 1;
  }
  const std::unique_ptr<QWidget> window = pinloom::bench::PlainWindow(copies, size);
  window->setWindowTitle(QStringLiteral("Plain"));
  window->show();
  return QApplication::exec();
}
