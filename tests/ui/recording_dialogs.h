// A Dialogs that answers at once and lists what the window showed, in order.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

#include "app/dialogs.h"

namespace pinloom::test {

class RecordingDialogs : public app::Dialogs {
 public:
  void ShowMessage(QWidget*, const QString& text) override { shown << "message: " + text; }
  void ShowError(QWidget*, const QString& message) override {
    shown << "error: " + app::ErrorBoxText(message);
  }
  std::optional<QString> AskSaveFileName(QWidget*, const QString& proposed) override {
    proposals << proposed;
    if (saveAnswers.empty()) return std::nullopt;
    std::optional<QString> answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
  }

  QStringList shown;
  QStringList proposals;
  std::deque<std::optional<QString>> saveAnswers;
};

}  // namespace pinloom::test
