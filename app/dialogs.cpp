#include "app/dialogs.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace pinloom::app {

QString ErrorBoxText(const QString& message) {
  if (!message.isEmpty() && message.back() > QLatin1Char('.')) return message + QLatin1Char('.');
  return message;
}

QString ApplicationTitleFor(const QString& firstArgument) {
  // QFileInfo only takes the text apart here; it resolves no link.
  QString name = QFileInfo(firstArgument).completeBaseName();
  if (name.isEmpty()) return name;
  return name.left(1) + name.mid(1).toLower();
}

QString ApplicationTitle() {
  // Not applicationFilePath(), which resolves links to the target's name.
  QString started = QCoreApplication::arguments().value(0);
  if (started.isEmpty()) started = QCoreApplication::applicationFilePath();  // argv[0] may be ""
  return ApplicationTitleFor(started);
}

void QtDialogs::ShowMessage(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), text, QMessageBox::Ok, parent);
  box.exec();
}

void QtDialogs::ShowError(QWidget* parent, const QString& message) {
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(), ErrorBoxText(message), QMessageBox::Ok,
                  parent);
  box.exec();
}

}  // namespace pinloom::app
