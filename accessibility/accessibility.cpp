#include "accessibility/accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QPainter>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "assets/package_pins.h"
#include "controls/controls.h"

namespace pinloom::accessibility {

using controls::DropDown;
using controls::Edit;
using controls::Memo;
using controls::RadioGroup;

namespace {

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

const char kMainWindow[] = "pinloomMainWindow";
const char kEntrySelection[] = "pinloomEntrySelection";
const char kPopupClosing[] = "pinloomPopupClosing";
const char kPassing[] = "pinloomPassingDescription";
const char kPassed[] = "pinloomPassedDescription";
const char kNoticeName[] = "MessageNotice";

// How a text that comes and goes (a list's new item, a notice) reaches the screen reader. The one
// place that tells the ways apart, by the Qt the program runs on and the Qt it was built with.
enum class Passing {
  // Qt 6.4's desktop (Orca 43): a list's item as text inserted and selected, a notice as a
  // hidden widget of the notification role shown.
  InsertedText,
  // Qt 6.8's desktop (Orca 48) under a program built with an older Qt: Orca 48 speaks no text
  // inserted into what cannot be edited, but a new description of the focus; a notice as above.
  Description,
  // Built with Qt 6.8 and running on it: Qt's own announcement, which Orca 48 speaks as it is.
  Announcement,
};

Passing PassingWay() {
  static const Passing way = [] {
    if (QLibraryInfo::version() < QVersionNumber(6, 8)) return Passing::InsertedText;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    return Passing::Announcement;
#else
    return Passing::Description;
#endif
  }();
  return way;
}

// Qt's own announcement, in a build with a Qt that has it.
void Announce(QObject* source, const QString& text) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  QAccessibleAnnouncementEvent event(source, text);
  QAccessible::updateAccessibility(&event);
#else
  Q_UNUSED(source);
  Q_UNUSED(text);
#endif
}

// One run of text attributes over the whole text: an empty run makes a screen reader cut the
// text at its offset and lose the last character.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the bounds, as Qt's interface has them
QString WholeRun(int characterCount, int* startOffset, int* endOffset) {
  *startOffset = 0;
  *endOffset = characterCount;
  return {};
}

// A single-line field, the window's or one of Qt's own (the save dialog's file name): its text,
// caret and selection, with the text's attributes in one run, which Qt's own interface leaves
// empty. A hidden text (a password) is not told. In the window's fields, the whole-text selection
// Qt makes when the field is entered by keyboard is kept from the bus, so the value is not spoken
// before the label nor its deselection on leaving; a selection the user makes is reported as it
// is.
class EditInterface : public QAccessibleWidget,
                      public QAccessibleTextInterface,
                      public QAccessibleEditableTextInterface {
 public:
  explicit EditInterface(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface && !Line()->isReadOnly())
      return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Hidden() ? QString() : Line()->text();
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.selectableText = true;
    state.readOnly = Line()->isReadOnly();
    state.editable = !Line()->isReadOnly();
    state.passwordEdit = Hidden();
    return state;
  }

  // QAccessibleTextInterface
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !Reported()) return;
    *startOffset = Line()->selectionStart();
    *endOffset = *startOffset + Line()->selectionLength();
  }
  int selectionCount() const override { return Reported() ? 1 : 0; }
  void addSelection(int startOffset, int endOffset) override {
    Line()->setSelection(startOffset, endOffset - startOffset);
  }
  void removeSelection(int selectionIndex) override {
    if (selectionIndex == 0) Line()->deselect();
  }
  // NOLINTNEXTLINE(bugprone-easily-swappable-parameters): Qt's signature
  void setSelection(int selectionIndex, int startOffset, int endOffset) override {
    if (selectionIndex == 0) addSelection(startOffset, endOffset);
  }
  int cursorPosition() const override { return Line()->cursorPosition(); }
  void setCursorPosition(int position) override { Line()->setCursorPosition(position); }
  QString text(int startOffset, int endOffset) const override {
    if (Hidden()) return {};
    return Line()->text().mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return static_cast<int>(Line()->text().size()); }
  QRect characterRect(int offset) const override {
    const QLineEdit* line = Line();
    const QFontMetrics metrics = line->fontMetrics();
    const QString text = line->text();
    const QRect contents = line->contentsRect();
    // The caret's rectangle tells where the shown text starts after scrolling.
    const QRect caret = line->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int left = caret.left() - metrics.horizontalAdvance(text.left(line->cursorPosition()));
    const int x = left + metrics.horizontalAdvance(text.left(offset));
    const int width = offset < text.size() ? metrics.horizontalAdvance(text.at(offset)) : 1;
    const QRect local(x, contents.top(), width, contents.height());
    return QRect(line->mapToGlobal(local.topLeft()), local.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    return Line()->cursorPositionAt(Line()->mapFromGlobal(point));
  }
  void scrollToSubstring(int startIndex, int endIndex) override {
    Line()->setCursorPosition(endIndex);
    Line()->setCursorPosition(startIndex);
  }
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    Q_UNUSED(offset);
    return WholeRun(characterCount(), startOffset, endOffset);
  }

  // QAccessibleEditableTextInterface: what an assistive tool writes or deletes is an edit by the
  // user, and goes in as a paste would.
  void deleteText(int startOffset, int endOffset) override {
    Line()->setSelection(startOffset, endOffset - startOffset);
    Line()->del();
  }
  void insertText(int offset, const QString& text) override {
    Line()->setCursorPosition(offset);
    Line()->insert(Pasted(text));
  }
  void replaceText(int startOffset, int endOffset, const QString& text) override {
    Line()->setSelection(startOffset, endOffset - startOffset);
    Line()->insert(Pasted(text));
  }

 private:
  QLineEdit* Line() const { return static_cast<QLineEdit*>(widget()); }
  bool Hidden() const { return Line()->echoMode() != QLineEdit::Normal; }
  // A window's field takes a paste by its own rules (one line, GBK); Qt's fields as they are.
  QString Pasted(const QString& text) const {
    return qobject_cast<Edit*>(Line()) ? controls::SingleLinePasteText(text) : text;
  }
  bool Reported() const {
    return Line()->hasSelectedText() && !Line()->property(kEntrySelection).toBool();
  }
};

// Watches the fields for the selection made on entry (see EditInterface).
class EntrySelectionWatch : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* line = static_cast<QLineEdit*>(watched);
    switch (event->type()) {
      case QEvent::FocusIn:
        line->setProperty(kEntrySelection, true);
        break;
      case QEvent::FocusOut:
        line->setProperty(kEntrySelection, false);
        break;
      case QEvent::KeyPress: {
        // A key that leaves, or a modifier alone, keeps the entry's selection as it was.
        switch (static_cast<QKeyEvent*>(event)->key()) {
          case Qt::Key_Tab:
          case Qt::Key_Backtab:
          case Qt::Key_Shift:
          case Qt::Key_Control:
          case Qt::Key_Alt:
          case Qt::Key_AltGr:
          case Qt::Key_Meta:
          case Qt::Key_Super_L:
          case Qt::Key_Super_R:
            break;
          default:
            line->setProperty(kEntrySelection, false);
        }
        break;
      }
      default:
        break;
    }
    return false;
  }
};

// The open list of a pin list, if it was ever opened: it is built on first use only.
QAbstractItemView* OpenedView(const QComboBox* box) {
  return box->findChild<QAbstractItemView*>();
}

// A pin list: its current item is its value and its text; the open list is its child.
class DropDownInterface : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit DropDownInterface(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Box()->currentText();
    if (t == QAccessible::Description) {
      QString passing = Box()->property(kPassing).toString();
      if (!passing.isEmpty()) return passing;
    }
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    const QAbstractItemView* view = OpenedView(Box());
    state.expanded = view && view->isVisible();
    state.collapsed = !state.expanded;
    return state;
  }

  int childCount() const override { return 1; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 ? QAccessible::queryAccessibleInterface(Box()->view()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child && child->object() == Box()->view() ? 0 : -1;
  }

  QStringList actionNames() const override {
    return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& actionName) override {
    if (actionName == showMenuAction() || actionName == pressAction()) {
      if (state().expanded)
        Box()->hidePopup();
      else
        Box()->showPopup();
      return;
    }
    QAccessibleWidget::doAction(actionName);
  }

  // QAccessibleTextInterface: the item's text, read-only, and selected as a whole, as in a list
  // whose entry shows its item.
  // NOLINTNEXTLINE(bugprone-easily-swappable-parameters): Qt's signature
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = selectionIndex == 0 ? characterCount() : 0;
  }
  int selectionCount() const override { return characterCount() > 0 ? 1 : 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int startOffset, int endOffset) const override {
    return Box()->currentText().mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return static_cast<int>(Box()->currentText().size()); }
  QRect characterRect(int) const override { return rect(); }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* startOffset, int* endOffset) const override {
    return WholeRun(characterCount(), startOffset, endOffset);
  }

 private:
  QComboBox* Box() const { return static_cast<QComboBox*>(widget()); }
};

// A radio group is a list of its items named by its caption. Orca 48 repeats the caption of a
// panel around a radio item on every arrow, but not past a list; Orca 43 says 列表 for 面板.
class RadioGroupInterface : public QAccessibleWidget {
 public:
  explicit RadioGroupInterface(QGroupBox* group) : QAccessibleWidget(group, QAccessible::List) {}
};

// A radio item is named by its own text and not labelled by its group: the group speaks its
// caption once, as the container the focus enters, and an arrow inside it says only the item.
class RadioItemInterface : public QAccessibleWidget {
 public:
  explicit RadioItemInterface(QRadioButton* button)
      : QAccessibleWidget(button, QAccessible::RadioButton) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      const QString name = Button()->accessibleName();
      return name.isEmpty() ? QString(Button()->text()).remove(QLatin1Char('&')) : name;
    }
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = Button()->isChecked();
    return state;
  }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    auto relations = QAccessibleWidget::relations(match);
    relations.removeIf([this](const auto& relation) {
      return relation.second == QAccessible::Label &&
             relation.first->object() == Button()->parentWidget();
    });
    return relations;
  }
  QStringList actionNames() const override {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& actionName) override {
    if (actionName == pressAction() || actionName == toggleAction()) {
      Button()->click();
      return;
    }
    QAccessibleWidget::doAction(actionName);
  }

 private:
  QRadioButton* Button() const { return static_cast<QRadioButton*>(widget()); }
};

// The window is exposed as a window, so the bus has a frame to announce when it gains focus;
// every line edit of the program, and the window's lists and radio items, get the interfaces
// above. The controls are Qt classes of their own, told apart by class whichever class name of
// their chain Qt asks with.
QAccessibleInterface* Interfaces(const QString& className, QObject* object) {
  if (!object || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  if (widget->property(kMainWindow).toBool())
    return new QAccessibleWidget(widget, QAccessible::Window);
  if (className == QLatin1String("QWidget") && widget->objectName() == QLatin1String(kNoticeName))
    return new QAccessibleWidget(widget, QAccessible::Notification);
  // A spin box speaks for its own field, as Qt leaves it.
  if (auto* line = qobject_cast<QLineEdit*>(widget);
      line && line->objectName() != QLatin1String("qt_spinbox_lineedit")) {
    return new EditInterface(line);
  }
  if (auto* list = qobject_cast<DropDown*>(widget)) return new DropDownInterface(list);
  if (auto* group = qobject_cast<RadioGroup*>(widget)) return new RadioGroupInterface(group);
  if (qobject_cast<RadioGroup*>(widget->parent())) {
    if (auto* item = qobject_cast<QRadioButton*>(widget)) return new RadioItemInterface(item);
  }
  return nullptr;
}

bool IsOurs(QAccessibleInterface* iface) {
  return dynamic_cast<EditInterface*>(iface) || dynamic_cast<DropDownInterface*>(iface) ||
         dynamic_cast<RadioGroupInterface*>(iface) || dynamic_cast<RadioItemInterface*>(iface) ||
         (iface->role() == QAccessible::Window && !dynamic_cast<QAccessibleTextInterface*>(iface));
}

// Says a list's new item, the way this Qt's desktop takes it (see Passing).
void SayItem(DropDown* list) {
  const QString item = list->currentText();
  switch (PassingWay()) {
    case Passing::InsertedText: {
      QAccessibleTextInsertEvent event(list, 0, item);
      QAccessible::updateAccessibility(&event);
      break;
    }
    case Passing::Description: {
      // The event carries the item; the list keeps no description of it. The reader is told so
      // when the focus leaves the list (see FocusChanged): told at once, it would drop the first
      // change as outdated by the second.
      list->setProperty(kPassing, item);
      QAccessibleEvent said(list, QAccessible::DescriptionChanged);
      QAccessible::updateAccessibility(&said);
      list->setProperty(kPassing, QVariant());
      list->setProperty(kPassed, true);
      break;
    }
    case Passing::Announcement:
      Announce(list, item);
      break;
  }
}

// Tells the bus of every change of a list's item, by the user or by code, and of the item
// highlighted when the list opens.
void WatchList(DropDown* list) {
  // A pick from the open list is spoken as the focus comes back to the list.
  QObject::connect(list, &QComboBox::currentIndexChanged, list, [list](int) {
    const QAbstractItemView* view = OpenedView(list);
    if ((view && view->isVisible()) || list->property(kPopupClosing).toBool()) return;
    SayItem(list);
  });
}

// Focus moving into an open list says its highlighted item, after the list's own focus event
// (a zero timer of the list's, made on first opening); focus coming back from it marks the list,
// so the pick is spoken once, by the focus, until the next key or click on the list. A list the
// focus leaves has its own description told again after a passing one (see SayItem).
void FocusChanged(QWidget* old, QWidget* now) {
  if (auto* view = qobject_cast<QAbstractItemView*>(now)) {
    QWidget* container = view->parentWidget();
    auto* list = qobject_cast<DropDown*>(container ? container->parentWidget() : nullptr);
    if (list) {
      auto* later = view->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
      if (!later) {
        later = new QTimer(view);
        later->setSingleShot(true);
        later->setInterval(0);
        QObject::connect(later, &QTimer::timeout, view, [view] {
          if (!view->hasFocus() || !view->currentIndex().isValid()) return;
          QAccessibleEvent focus(view, QAccessible::Focus);
          focus.setChild(view->currentIndex().row());
          QAccessible::updateAccessibility(&focus);
        });
      }
      later->start();
    }
  }
  if (auto* list = qobject_cast<DropDown*>(now); list && qobject_cast<QAbstractItemView*>(old))
    list->setProperty(kPopupClosing, true);
  if (auto* list = qobject_cast<DropDown*>(old); list && list->property(kPassed).toBool()) {
    list->setProperty(kPassed, false);
    QAccessibleEvent back(list, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&back);
  }
}

// Ends the mark of a pick (see FocusChanged) at the next key or click on the list.
class PickEnd : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::Wheel)
      watched->setProperty(kPopupClosing, false);
    return false;
  }
};

}  // namespace

QString PackagePictureDescription() {
  std::vector<assets::PinNames> pins(assets::kLeftPins.begin(), assets::kLeftPins.end());
  pins.insert(pins.end(), assets::kRightPins.begin(), assets::kRightPins.end());
  std::sort(pins.begin(), pins.end(), [](const assets::PinNames& a, const assets::PinNames& b) {
    return a.number < b.number;
  });
  QStringList parts;
  for (const assets::PinNames& pin : pins)
    parts << QStringLiteral("%1 脚：%2").arg(pin.number).arg(Utf8(pin.names));
  return QStringLiteral(
             "20 脚双列直插封装，缺口朝上；左侧自上而下为 1 至 10 脚，右侧自上而下为 20 至 11 "
             "脚。") +
         parts.join(QStringLiteral("；")) + QStringLiteral("。");
}

void SetUpAccessibility(QWidget& window) {
  window.setProperty(kMainWindow, true);
  QAccessible::installFactory(Interfaces);
  // Naming a control while the window was built made it an interface of the default kind
  // already; drop those so the next query asks the factory.
  std::vector<QObject*> made{&window};
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (!w) continue;
    if (qobject_cast<Edit*>(w) || qobject_cast<DropDown*>(w) || qobject_cast<RadioGroup*>(w) ||
        (qobject_cast<QRadioButton*>(w) && qobject_cast<RadioGroup*>(w->parent()))) {
      made.push_back(w);
    }
  }
  for (QObject* object : made) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    if (iface && !IsOurs(iface))
      QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
  }
  QObject::connect(qApp, &QApplication::focusChanged, &window, FocusChanged);
  for (DropDown* list : window.findChildren<DropDown*>()) {
    WatchList(list);
    list->installEventFilter(new PickEnd(list));
  }
  for (Edit* edit : window.findChildren<Edit*>())
    edit->installEventFilter(new EntrySelectionWatch(edit));

  // Takes no room and no focus; shown, a screen reader speaks its name as a notification.
  if (PassingWay() == Passing::Announcement) return;
  auto* notice = new QWidget(&window);
  notice->setObjectName(QString::fromLatin1(kNoticeName));
  notice->setGeometry(0, 0, 0, 0);
  notice->hide();
}

int LineCount(std::string_view text) {
  if (text.empty()) return 0;
  const auto breaks = std::count(text.begin(), text.end(), '\n');
  return static_cast<int>(breaks) + (text.back() == '\n' ? 0 : 1);
}

void AnnounceShown(Memo* memo, const QString& news) {
  const QString text = QStringLiteral("%1，共 %2 行").arg(news).arg(LineCount(memo->Text()));
  memo->setAccessibleDescription(text);
  if (PassingWay() == Passing::Announcement) {
    Announce(memo, text);
    return;
  }
  QWidget* notice = memo->window()->findChild<QWidget*>(QString::fromLatin1(kNoticeName));
  if (!notice) return;
  notice->hide();
  notice->setAccessibleName(text);
  notice->show();
}

}  // namespace pinloom::accessibility
