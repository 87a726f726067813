// A Dialogs that answers at once and lists what the window showed, in order.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "dialogs/dialogs.h"

namespace pinloom::test {

class RecordingDialogs : public dialogs::Dialogs {
 public:
  void ShowMessage(QWidget*, const QString& text) override { shown << "message: " + text; }
  void ShowError(QWidget*, const QString& message) override {
    shown << "error: " + dialogs::ErrorBoxText(message);
  }
  std::optional<QString> AskSaveFileName(QWidget*, const QString& proposed) override {
    proposals << proposed;
    if (saveAnswers.isEmpty()) return std::nullopt;
    QString answer = saveAnswers.takeFirst();
    if (answer.isNull()) return std::nullopt;
    return answer;
  }

  QStringList shown;
  QStringList proposals;
  QStringList saveAnswers;  // the paths chosen, in order; a null string cancels the dialog
};

}  // namespace pinloom::test
