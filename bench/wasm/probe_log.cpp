/*
 * Prints probe events to stdout, a line for each with its name, the time in milliseconds and its
 * arguments; widget places and heap figures go out through the same Log.
 */
#include "probe_log.h"

#include <emscripten.h>
#include <malloc.h>

#include <QWidget>
#include <cstdio>

namespace pinloom::bench {

void Log(const QString& what, const QString& args) {
  // stdout reaches the console through the loader's print, unbuffered by the line.
  std::printf("pinloom: %s %.1f %s\n", qPrintable(what), emscripten_get_now(), qPrintable(args));
  std::fflush(stdout);
}

void LogPlace(const QWidget& widget) {
  // Global coordinates: a button at 16, 164 in a window whose contents start at 100, 50 gives 116,
  // 214.
  const QRect r(widget.mapToGlobal(QPoint(0, 0)), widget.size());
  Log(QStringLiteral("widget"), QStringLiteral("%1 %2 %3 %4 %5")
                                    .arg(widget.objectName())
                                    .arg(r.x())
                                    .arg(r.y())
                                    .arg(r.width())
                                    .arg(r.height()));
}

void LogHeap(const QString& when) {
  // uordblks counts the bytes in use, not the heap's size, so freed blocks lower it.
  const struct mallinfo info = mallinfo();
  Log(QStringLiteral("heap"), QStringLiteral("%1 %2").arg(when).arg(info.uordblks));
}

}  // namespace pinloom::bench
