// A plain Qt window holding the same widgets as the main window: as many of each kind, in the
// same places with the same texts, straight in a window of the same size. The benchmarks set
// the main window against it, in one process (window_bench) and as a whole program
// (plain_window, started by start_timer).
#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class QWidget;

namespace pinloom::bench {

// Widget kinds in the order they are told apart: a widget counts as the first kind it is. Inner
// parts of a widget (scroll bars, viewports) are of none of these kinds and come with it.
enum Kind {
  kTextEdit,
  kLineEdit,
  kComboBox,
  kRadioButton,
  kCheckBox,
  kPushButton,
  kGroupBox,
  kLabel,
  kFrame,
  kKindCount
};
extern const char* const kKindNames[kKindCount];

// One widget as the plain window copies it: its kind, its place in the window and its texts.
struct WidgetCopy {
  Kind kind;
  QRect geometry;
  QString text;
  QStringList items;
};

// The window's widgets of the kinds above, parents before their children.
std::vector<WidgetCopy> Describe(const QWidget& window);

using Counts = std::array<int, kKindCount>;
Counts CountKinds(const std::vector<WidgetCopy>& copies);

// The same widgets as plain Qt widgets straight in a window of the given size: no control
// layer, and none of the main window's font, palette, picture, icon, item delegates or tab order.
std::unique_ptr<QWidget> PlainWindow(const std::vector<WidgetCopy>& copies, QSize size);

// A description as a file, so that a separate program can build the plain window without the
// main window's code. Load gives false when the file cannot be read or is not a description.
bool SaveDescription(const QString& path, const std::vector<WidgetCopy>& copies, QSize size);
bool LoadDescription(const QString& path, std::vector<WidgetCopy>& copies, QSize& size);

}  // namespace pinloom::bench
