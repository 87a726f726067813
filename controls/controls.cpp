#include "controls/controls.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <algorithm>

#include "text/gbk.h"

namespace pinloom::controls {

namespace {

constexpr int kListItemHeight = 13;

class ListItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(kListItemHeight);
    return size;
  }
};

QString FromStd(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Takes off Qt's wire from an action to QLineEdit::paste, made by name or by member pointer;
// true if there was one.
bool TakeOffPasteWire(QAction* action, QLineEdit* edit) {
  static const QMetaMethod triggered = QMetaMethod::fromSignal(&QAction::triggered);
  static const QMetaMethod paste =
      QLineEdit::staticMetaObject.method(QLineEdit::staticMetaObject.indexOfSlot("paste()"));
  const bool byName = QObject::disconnect(action, triggered, edit, paste);
  const bool byPointer = QObject::disconnect(action, &QAction::triggered, edit, &QLineEdit::paste);
  return byName || byPointer;
}

}  // namespace

char32_t TypedCharacter(const QKeyEvent& event) {
  const Qt::KeyboardModifiers mods = event.modifiers();
  const bool ctrl = mods.testFlag(Qt::ControlModifier) && !mods.testFlag(Qt::AltModifier);
  const int key = event.key();
  switch (key) {
    case Qt::Key_Backspace:
      return ctrl ? 127 : 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return ctrl ? 10 : 13;
    case Qt::Key_Escape:
      return 27;
    default:
      break;
  }
  if (ctrl && key >= Qt::Key_A && key <= Qt::Key_Z)
    return static_cast<char32_t>(key - Qt::Key_A + 1);
  const QList<uint> ucs4 = event.text().toUcs4();
  if (ucs4.isEmpty()) return 0;
  const char32_t ch = ucs4.front();
  // Delete, arrows and the like carry a control character in some platforms' key text but type
  // nothing.
  if (ch < 0x20 || ch == 0x7f) return 0;
  return ch;
}

QString SingleLinePasteText(const QString& text) {
  // A text field's text ends at a NUL, as a C string does.
  QString result;
  for (char32_t ch : text.toUcs4()) {
    if (ch == U'\r' || ch == U'\n' || ch == U'\0') break;
    if (!text::IsGbkCharacter(ch)) ch = U'?';
    result.append(QString::fromUcs4(&ch, 1));
  }
  return result;
}

// ---- Edit ----

Edit::Edit(EventGuard& guard, QWidget* parent, const char* objectName)
    : QLineEdit(parent), guard_(guard) {
  setObjectName(QString::fromLatin1(objectName));
  // Characters composed by an input method would bypass the key filter.
  setAttribute(Qt::WA_InputMethodEnabled, false);
  // A drop is refused, not run through the paste rules (one line, GBK, the field's length, around
  // the key filter): refusing keeps all of them at once. Qt hands a drop only to a widget that
  // accepts drops, and nothing the fields lie in does.
  setAcceptDrops(false);
  QLineEdit::setMaxLength(limit_);
  connect(this, &QLineEdit::textEdited, this, &Edit::UserEdited);
}

void Edit::SetText(const std::string& text) {
  const QString newText = FromStd(text);
  if (newText == this->text()) return;
  const int cursor = cursorPosition();
  QLineEdit::setMaxLength(std::max<int>(limit_, static_cast<int>(newText.size())));
  setText(newText);
  // setText leaves the cursor at the end, which scrolls a long figure to its last digits.
  setCursorPosition(userEditing_ ? std::min(cursor, static_cast<int>(newText.size())) : 0);
  if (onChange) onChange();
}

void Edit::SetMaxLength(int length) {
  limit_ = length;
  FitMaxLength();
}

void Edit::FitMaxLength() {
  // Setting the maximum length sets the text again, which moves the cursor to the end.
  const int length = std::max<int>(limit_, static_cast<int>(text().size()));
  if (maxLength() != length) QLineEdit::setMaxLength(length);
}

void Edit::UserEdited() {
  guard_.Run([this] {
    FitMaxLength();
    const bool outer = userEditing_;
    userEditing_ = true;
    // Restored however onChange ends: the guard catches its error after this lambda unwinds.
    struct Restore {
      bool& flag;
      bool value;
      ~Restore() { flag = value; }
    } restore{userEditing_, outer};
    if (onChange) onChange();
  });
}

void Edit::Paste(QClipboard::Mode mode) {
  if (isReadOnly()) return;
  insert(SingleLinePasteText(QApplication::clipboard()->text(mode)));
}

bool Edit::FilterKeeps(const QKeyEvent& event) {
  const char32_t ch = TypedCharacter(event);
  if (ch == 0 || !onKeyPress) return true;
  bool keep = false;
  guard_.Run([&] { keep = onKeyPress(ch); });
  return keep;
}

void Edit::keyPressEvent(QKeyEvent* event) {
  if (!FilterKeeps(*event)) {
    event->accept();
    return;
  }
  if (event->matches(QKeySequence::Paste)) {
    Paste();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void Edit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton) {
    if (QApplication::clipboard()->supportsSelection()) Paste(QClipboard::Selection);
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && onClick) guard_.Run([this] { onClick(); });
}

void Edit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  for (QAction* action : menu->actions()) {
    // An entry shows its shortcut after a tab; where the filter discards that key (Ctrl+V,
    // Ctrl+C, ... in a filtered field) the entry does not advertise it.
    const QString label = action->text();
    const qsizetype tab = label.indexOf(QLatin1Char('\t'));
    if (tab >= 0) {
      const QKeySequence shown =
          QKeySequence::fromString(label.mid(tab + 1), QKeySequence::NativeText);
      if (!shown.isEmpty()) {
        const QKeyEvent press(QEvent::KeyPress, shown[0].key(), shown[0].keyboardModifiers());
        if (!FilterKeeps(press)) action->setText(label.left(tab));
      }
    }
    // The standard paste entry is the one Qt wires to QLineEdit::paste: found so, it is told
    // apart whatever its label says in the language loaded.
    if (!TakeOffPasteWire(action, this)) continue;
    action->setObjectName(QStringLiteral("edit-paste"));
    connect(action, &QAction::triggered, this, [this] { Paste(); });
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

QVariant Edit::inputMethodQuery(Qt::InputMethodQuery query) const {
  // Off for the input method too, not only by attribute: it could commit text the filter never saw.
  if (query == Qt::ImEnabled) return false;
  return QLineEdit::inputMethodQuery(query);
}

void Edit::inputMethodEvent(QInputMethodEvent* event) {
  event->accept();
  if (isReadOnly()) return;
  // Character by character, as if typed: the filter may discard each, the length limit applies.
  for (char32_t ch : event->commitString().toUcs4()) {
    if (ch < 0x20 || ch == 0x7f) continue;
    if (onKeyPress) {
      bool keep = false;
      guard_.Run([&] { keep = onKeyPress(ch); });
      if (!keep) continue;
    }
    insert(QString::fromUcs4(&ch, 1));
  }
}

// ---- DropDown ----

DropDown::DropDown(EventGuard& guard, QWidget* parent, const char* objectName,
                   std::span<const std::string_view> items)
    : QComboBox(parent), guard_(guard) {
  setObjectName(QString::fromLatin1(objectName));
  setEditable(false);
  // One insertion for the whole list: item by item, the list's model and size hint are
  // updated as often as there are items.
  QStringList texts;
  texts.reserve(static_cast<qsizetype>(items.size()));
  for (std::string_view item : items) texts << FromStd(item);
  addItems(texts);
  connect(this, &QComboBox::currentIndexChanged, this, [this](int) {
    if (settingFromCode_ || !onChange) return;
    guard_.Run([this] { onChange(); });
  });
}

void DropDown::showPopup() {
  // Set on first use: a delegate makes the list build its popup, which most lists never show.
  if (!popupPrepared_) {
    setItemDelegate(new ListItemDelegate(this));
    popupPrepared_ = true;
  }
  QComboBox::showPopup();
}

void DropDown::SetItemIndex(int index) {
  settingFromCode_ = true;
  setCurrentIndex(index);
  settingFromCode_ = false;
}

// ---- RadioGroup ----

RadioGroup::RadioGroup(EventGuard& guard, QWidget* parent, const char* objectName,
                       std::string_view title, std::span<const std::string_view> items,
                       int itemIndex)
    : QGroupBox(FromStd(title), parent), guard_(guard) {
  setObjectName(QString::fromLatin1(objectName));
  // The group speaks its caption; each item is named by its own text alone.
  setAccessibleName(FromStd(title));
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(FromStd(items[i]), this);
    button->setObjectName(objectName + QStringLiteral("_%1").arg(i));
    buttons_.push_back(button);
    connect(button, &QRadioButton::toggled, this, [this](bool checked) {
      if (!checked) return;
      KeepTabStopOnChecked();
      if (settingFromCode_ || !onClick) return;
      guard_.Run([this] { onClick(); });
    });
  }
  SetItemIndex(itemIndex);
}

void RadioGroup::KeepTabStopOnChecked() {
  // Tab and Shift+Tab then enter the group on its selection, where the arrows select.
  for (QRadioButton* button : buttons_)
    button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

int RadioGroup::ItemIndex() const {
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    if (buttons_[i]->isChecked()) return static_cast<int>(i);
  }
  return -1;
}

void RadioGroup::SetItemIndex(int index) {
  if (index < 0 || index >= static_cast<int>(buttons_.size())) return;
  QRadioButton* chosen = buttons_[static_cast<std::size_t>(index)];
  const bool focusInGroup = std::any_of(buttons_.begin(), buttons_.end(),
                                        [](const QRadioButton* b) { return b->hasFocus(); });
  settingFromCode_ = true;
  chosen->setChecked(true);
  settingFromCode_ = false;
  // Keeps the focus on the selection, where the arrows select rather than only move.
  if (focusInGroup) chosen->setFocus(Qt::OtherFocusReason);
}

void RadioGroup::Arrange() {
  // The items share the space below the caption evenly, one column, as classic radio groups do.
  constexpr int kTextHeight = 13;
  const int count = static_cast<int>(buttons_.size());
  if (count == 0) return;
  const int space = height() - kTextHeight - 5;
  const int buttonHeight = space / count;
  const int top = kTextHeight + 1 + (space % count) / 2;
  for (int i = 0; i < count; ++i) {
    buttons_[static_cast<std::size_t>(i)]->setGeometry(4, top + i * buttonHeight, width() - 10,
                                                       buttonHeight);
  }
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  Arrange();
}

// ---- Memo ----

Memo::Memo(QWidget* parent, const char* objectName) : QTextEdit(parent) {
  setObjectName(QString::fromLatin1(objectName));
  setReadOnly(true);
  setAcceptRichText(false);
  setTabChangesFocus(true);
  setLineWrapMode(QTextEdit::WidgetWidth);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  Show();
}

bool Memo::event(QEvent* event) {
  const bool handled = QTextEdit::event(event);
  // The frame is painted here, not in paintEvent, which paints the viewport.
  if (event->type() == QEvent::Paint && hasFocus() && frameWidth() > 0) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Highlight));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  return handled;
}

void Memo::focusInEvent(QFocusEvent* event) {
  QTextEdit::focusInEvent(event);
  update();
}

void Memo::focusOutEvent(QFocusEvent* event) {
  QTextEdit::focusOutEvent(event);
  update();
}

void Memo::Clear() {
  text_.clear();
  Show();
}

void Memo::SetText(const std::string& text) {
  text_ = text;
  Show();
}

void Memo::SetCentred(bool centred) {
  centred_ = centred;
  Show();
}

void Memo::Show() {
  QTextOption option;
  option.setAlignment(centred_ ? Qt::AlignHCenter : Qt::AlignLeft);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  document()->setDefaultTextOption(option);
  QString display = FromStd(text_);
  display.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  setPlainText(display);
}

// ---- Picture ----

Picture::Picture(QWidget* parent, const char* objectName) : QLabel(parent) {
  setObjectName(QString::fromLatin1(objectName));
}

void Picture::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  if (!hasFocus()) return;
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Highlight));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void Picture::focusInEvent(QFocusEvent* event) {
  QLabel::focusInEvent(event);
  update();
}

void Picture::focusOutEvent(QFocusEvent* event) {
  QLabel::focusOutEvent(event);
  update();
}

// ---- Buttons ----

namespace {

class EnterPresses : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    static_cast<QPushButton*>(watched)->click();
    return true;
  }
};

}  // namespace

void PressOnEnter(QPushButton* button) {
  button->installEventFilter(new EnterPresses(button));
}

}  // namespace pinloom::controls
