/*
 * Flattens a window's widget tree into a list of records, carries that list through a binary file
 * and builds a window of stock Qt widgets from it. Describe fills the list, SaveDescription and
 * LoadDescription must agree on the field order, and PlainWindow turns each record into a direct
 * child. The numeric value of Kind links them: it is stored in the file and also indexes the
 * counts, so reordering the enum changes what existing files mean.
 */
#include "bench/plain_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDataStream>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <optional>

namespace pinloom::bench {

// Indexed by Kind, so the order must follow the enum.
const char* const kKindNames[kKindCount] = {"QTextEdit",    "QLineEdit", "QComboBox",
                                            "QRadioButton", "QCheckBox", "QPushButton",
                                            "QGroupBox",    "QLabel",    "QFrame"};

namespace {

std::optional<Kind> KindOf(QWidget* w) {
  if (qobject_cast<QTextEdit*>(w)) return kTextEdit;
  if (qobject_cast<QLineEdit*>(w)) return kLineEdit;
  if (qobject_cast<QComboBox*>(w)) return kComboBox;
  if (qobject_cast<QRadioButton*>(w)) return kRadioButton;
  if (qobject_cast<QCheckBox*>(w)) return kCheckBox;
  if (qobject_cast<QPushButton*>(w)) return kPushButton;
  if (qobject_cast<QGroupBox*>(w)) return kGroupBox;
  if (qobject_cast<QLabel*>(w)) return kLabel;
  // QFrame is matched exactly because a cast would also accept its other subclasses, such as list
  // views.
  if (w->metaObject() == &QFrame::staticMetaObject) return kFrame;
  return std::nullopt;
}

}  // namespace

// Parents come before their children, so the flat copy paints in the same order.
std::vector<WidgetCopy> Describe(const QWidget& window) {
  std::vector<WidgetCopy> copies;
  for (QWidget* w : window.findChildren<QWidget*>()) {
    const std::optional<Kind> kind = KindOf(w);
    if (!kind) continue;
    // Positions become relative to the window, as the copy has no nesting: an edit at (10, 20) in
    // a group box at (100, 50) is recorded at (110, 70).
    WidgetCopy copy{*kind, QRect(w->mapTo(&window, QPoint(0, 0)), w->size()), {}, {}};
    if (auto* e = qobject_cast<QTextEdit*>(w)) copy.text = e->toPlainText();
    if (auto* e = qobject_cast<QLineEdit*>(w)) copy.text = e->text();
    // The common base covers radio buttons, check boxes and push buttons.
    if (auto* b = qobject_cast<QAbstractButton*>(w)) copy.text = b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) copy.text = g->title();
    if (auto* l = qobject_cast<QLabel*>(w)) copy.text = l->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) {
      for (int i = 0; i < c->count(); ++i) copy.items << c->itemText(i);
    }
    copies.push_back(copy);
  }
  return copies;
}

Counts CountKinds(const std::vector<WidgetCopy>& copies) {
  // The braces zero the counts; without them the increments would start from indeterminate values.
  Counts counts{};
  for (const WidgetCopy& copy : copies) ++counts[copy.kind];
  return counts;
}

// The same widgets, with the same places and texts, as plain Qt widgets straight in a window of
// the same size: no control layer, and none of the main window's font, palette, picture, icon,
// item delegates or tab order.
std::unique_ptr<QWidget> PlainWindow(const std::vector<WidgetCopy>& copies, QSize size) {
  auto window = std::make_unique<QWidget>();
  window->setFixedSize(size);
  // As parent, the window owns the widgets made below, so releasing the returned pointer deletes
  // them too.
  QWidget* parent = window.get();
  for (const WidgetCopy& copy : copies) {
    QWidget* w = nullptr;
    switch (copy.kind) {
      case kTextEdit:
        w = new QTextEdit(copy.text, parent);
        break;
      case kLineEdit:
        w = new QLineEdit(copy.text, parent);
        break;
      case kComboBox: {
        auto* list = new QComboBox(parent);
        list->addItems(copy.items);
        w = list;
        break;
      }
      case kRadioButton:
        w = new QRadioButton(copy.text, parent);
        break;
      case kCheckBox:
        w = new QCheckBox(copy.text, parent);
        break;
      case kPushButton:
        w = new QPushButton(copy.text, parent);
        break;
      case kGroupBox:
        w = new QGroupBox(copy.text, parent);
        break;
      case kLabel:
        w = new QLabel(copy.text, parent);
        break;
      case kFrame:
        w = new QFrame(parent);
        break;
      case kKindCount:
        break;
    }
    // Still null for kKindCount, which stands for no widget.
    if (w) w->setGeometry(copy.geometry);
  }
  return window;
}

namespace {
constexpr quint32 kDescriptionMagic = 0x504C574E;  // "PLWN"
}

bool SaveDescription(const QString& path, const std::vector<WidgetCopy>& copies, QSize size) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  QDataStream out(&file);
  // The fixed-width count tells the reader how many records follow.
  out << kDescriptionMagic << size << static_cast<quint32>(copies.size());
  for (const WidgetCopy& copy : copies) {
    out << static_cast<qint32>(copy.kind) << copy.geometry << copy.text << copy.items;
  }
  // Flushing here lets a failed write of buffered data reach the result; the destructor could not
  // report it.
  return out.status() == QDataStream::Ok && file.flush();
}

bool LoadDescription(const QString& path, std::vector<WidgetCopy>& copies, QSize& size) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  QDataStream in(&file);
  quint32 magic = 0, count = 0;
  in >> magic >> size >> count;
  if (magic != kDescriptionMagic || in.status() != QDataStream::Ok) return false;
  copies.clear();
  // The count is not used to reserve memory, so one that is too large just ends at the first
  // failed read. Records read before a failure stay in copies, so callers should use the outputs
  // only after true.
  for (quint32 i = 0; i < count; ++i) {
    qint32 kind = 0;
    WidgetCopy copy{};
    in >> kind >> copy.geometry >> copy.text >> copy.items;
    // The range is checked before the cast because the kind later serves as an array index: 8 is
    // kFrame, 9 is rejected.
    if (in.status() != QDataStream::Ok || kind < 0 || kind >= kKindCount) return false;
    copy.kind = static_cast<Kind>(kind);
    copies.push_back(copy);
  }
  return true;
}

}  // namespace pinloom::bench
