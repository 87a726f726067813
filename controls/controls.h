// The control layer: small widgets that keep the event rules the window's handlers rely on.
//  - Edit: a change of its text runs onChange, whether typed, pasted or set from code; typed
//    characters pass onKeyPress, which can discard them.
//  - DropDown: a selection by the user runs onChange; setting it from code runs nothing.
//  - RadioGroup: one tab stop, its checked item; arrows and the mouse select; onClick runs only on
//    a new selection.
//  - Memo: read-only, keeps its exact text (CR LF line ends) itself; a steady frame shows its
//    focus.
//  - Picture: a label whose keyboard focus shows as the memo's does.
//  - PressOnEnter: Enter and Return press a push button, as Space does.
#pragma once

#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "controls/event_guard.h"

namespace pinloom::controls {

class Edit : public QLineEdit {
  Q_OBJECT

 public:
  Edit(EventGuard& guard, QWidget* parent, const char* objectName);

  std::function<void()> onChange;
  std::function<bool(char32_t)> onKeyPress;  // return false to discard the typed character
  std::function<void()> onClick;

  std::string Text() const { return text().toStdString(); }
  // Replaces the text; when it really changes, onChange runs before this returns and an error it
  // raises propagates to the caller. The field then shows the text from its first character,
  // unless the change answers the user's own edit of this field: there the cursor stays put.
  void SetText(const std::string& text);
  // Limits what the user types or pastes; text set from code is kept whole.
  void SetMaxLength(int length);
  // Inserts the clipboard's text as SingleLinePasteText makes it. The key filter does not see
  // it.
  void Paste(QClipboard::Mode mode = QClipboard::Clipboard);
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  // Input methods: reported off, and what one commits anyway is typed through onKeyPress.
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  void UserEdited();
  void FitMaxLength();
  // Whether the key filter lets the character this key types through (keys typing none pass).
  bool FilterKeeps(const QKeyEvent& event);

  EventGuard& guard_;
  int limit_ = 32767;
  bool userEditing_ = false;  // onChange is running for the user's own edit of this field
};

class DropDown : public QComboBox {
  Q_OBJECT

 public:
  DropDown(EventGuard& guard, QWidget* parent, const char* objectName,
           std::span<const std::string_view> items);

  std::function<void()> onChange;

  int ItemIndex() const { return currentIndex(); }
  void SetItemIndex(int index);  // runs nothing
  void showPopup() override;

 private:
  EventGuard& guard_;
  bool settingFromCode_ = false;
  bool popupPrepared_ = false;
};

class RadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  RadioGroup(EventGuard& guard, QWidget* parent, const char* objectName, std::string_view title,
             std::span<const std::string_view> items, int itemIndex);

  std::function<void()> onClick;

  int ItemIndex() const;
  void SetItemIndex(int index);  // runs nothing
  const std::vector<QRadioButton*>& Buttons() const { return buttons_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Arrange();
  void KeepTabStopOnChecked();

  EventGuard& guard_;
  std::vector<QRadioButton*> buttons_;
  bool settingFromCode_ = false;
};

class Memo : public QTextEdit {
  Q_OBJECT

 public:
  Memo(QWidget* parent, const char* objectName);

  const std::string& Text() const { return text_; }
  void Clear();
  void SetText(const std::string& text);
  void SetCentred(bool centred);
  bool Centred() const { return centred_; }

 protected:
  bool event(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Show();

  std::string text_;
  bool centred_ = false;
};

// A picture that shows the keyboard focus as the message window does: a steady frame in the
// highlight colour over its edge, painted after the picture, so the picture itself is unchanged.
class Picture : public QLabel {
  Q_OBJECT

 public:
  Picture(QWidget* parent, const char* objectName);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

// Makes Enter and Return on the focused button press it once, at once; its look stays as it is.
void PressOnEnter(QPushButton* button);

// What a paste puts into a single-line field: the text up to its first line break or NUL, each
// character that GBK lacks replaced by '?'.
QString SingleLinePasteText(const QString& text);

// The character a key press types, as the window's filters see it: control characters for
// Ctrl+letter, Backspace, Enter and Escape; none for keys that type nothing.
char32_t TypedCharacter(const QKeyEvent& event);

}  // namespace pinloom::controls
