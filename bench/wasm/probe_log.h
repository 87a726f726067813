// Lines on the page's console that bench/wasm/measure.mjs waits for: "pinloom: WHAT ARGS...",
// each with the page's clock (performance.now(), milliseconds since the page was opened).
#pragma once

#include <QString>

class QWidget;

namespace pinloom::bench {

void Log(const QString& what, const QString& args = {});
// "widget NAME X Y WIDTH HEIGHT": where the widget is on the page, by its object name.
void LogPlace(const QWidget& widget);
// The bytes malloc has handed out and not taken back.
void LogHeap(const QString& when);

}  // namespace pinloom::bench
