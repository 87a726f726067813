// What the page test reads of the program, in the test's build only: the browser's accessibility
// tree holds nothing but the canvas (Qt 6.4 for WebAssembly has no accessibility layer), so the
// test asks Qt itself for the windows and widgets on the screen: Module.pinloomListWidgets() puts
// them, as JSON, in the page's pinloomWidgets. Not as a return value: while a modal exec() waits
// under ASYNCIFY, emscripten hands a call's result over only once that exec() has returned.
#include <emscripten.h>
#include <emscripten/bind.h>
#include <malloc.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QWidget>

namespace {

// Every visible widget: its class, name, the texts it shows, where it is on the screen (the
// canvas), whether it is enabled and has the keyboard; windows also their title and modality.
void ListWidgets() {
  QJsonArray widgets;
  int windowIndex = 0;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    QList<QWidget*> all{window};
    all += window->findChildren<QWidget*>();
    for (QWidget* widget : all) {
      if (!widget->isVisible()) continue;
      const QRect place(widget->mapToGlobal(QPoint(0, 0)), widget->size());
      QJsonObject entry{{QStringLiteral("window"), windowIndex},
                        {QStringLiteral("class"), widget->metaObject()->className()},
                        {QStringLiteral("name"), widget->objectName()},
                        {QStringLiteral("x"), place.x()},
                        {QStringLiteral("y"), place.y()},
                        {QStringLiteral("width"), place.width()},
                        {QStringLiteral("height"), place.height()},
                        {QStringLiteral("enabled"), widget->isEnabled()},
                        {QStringLiteral("focus"), widget->hasFocus()}};
      for (const char* property : {"text", "plainText"}) {
        const QVariant value = widget->property(property);
        if (value.canConvert<QString>()) entry.insert(QLatin1String(property), value.toString());
      }
      if (widget == window) {
        entry.insert(QStringLiteral("title"), window->windowTitle());
        entry.insert(QStringLiteral("modal"), window->isModal());
        entry.insert(QStringLiteral("active"), window->isActiveWindow());
      }
      widgets.append(entry);
    }
    ++windowIndex;
  }
  const QByteArray json = QJsonDocument(widgets).toJson(QJsonDocument::Compact);
  EM_ASM({ globalThis.pinloomWidgets = UTF8ToString($0); }, json.constData());
}

// The bytes malloc has handed out and not had back.
int HeapInUse() {
  return static_cast<int>(mallinfo().uordblks);
}

}  // namespace

EMSCRIPTEN_BINDINGS(pinloom_page_hook) {
  emscripten::function("pinloomListWidgets", &ListWidgets);
  emscripten::function("pinloomHeapInUse", &HeapInUse);
}
