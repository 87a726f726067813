// The modal windows the main window opens: message box, error box, save dialog.
#pragma once

#include <QString>
#include <optional>

class QDialog;
class QWidget;

namespace pinloom::dialogs {

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Modal message box with an OK button only.
  virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
  // Error box: stop icon, OK, the message as ErrorBoxText makes it.
  virtual void ShowError(QWidget* parent, const QString& message) = 0;
  // The save dialog with the proposed name; the chosen full path, or none when cancelled.
  virtual std::optional<QString> AskSaveFileName(QWidget* parent, const QString& proposed) = 0;
};

// The save dialog: Qt's, or on Windows the system's own. It opens in the proposed path's folder,
// or for a bare name in the folder of the last save of the run. A page has none: the proposed
// name goes to the browser's download as it is.
class SaveDialog {
 public:
  // The chosen full path, or none when cancelled.
  std::optional<QString> Ask(QWidget* parent, const QString& proposed);

 private:
  QString lastFolder_;
};

// The real dialogs, shown on the screen.
class ModalDialogs : public Dialogs {
 public:
  void ShowMessage(QWidget* parent, const QString& text) override;
  void ShowError(QWidget* parent, const QString& message) override;
  std::optional<QString> AskSaveFileName(QWidget* parent, const QString& proposed) override {
    return saveDialog_.Ask(parent, proposed);
  }

 private:
  SaveDialog saveDialog_;
};

// The error box's text: a full stop is appended when the last character sorts after '.'.
QString ErrorBoxText(const QString& message);

// The name the program was started by (its first argument's file name; a link keeps its own
// name) without folder and extension, the first character as it is and the rest in lower case:
// the title of every message and error box.
QString ApplicationTitle();
// The same rule for a given first argument.
QString ApplicationTitleFor(const QString& firstArgument);

// Centres a modal dialog of the main window over its parent's frame and, when it closes, gives
// the keyboard back to the control that had it.
void KeepInPlace(QDialog* dialog);

// The save dialog's one file type.
inline constexpr const char* kAllFilesFilter = "所有文件（*.*）";

}  // namespace pinloom::dialogs
