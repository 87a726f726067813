#include "app/dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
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

QString WrappableText(const QString& text) {
  // A message box wraps only at spaces, so a long path would run past its edge: such runs get a
  // zero-width space after each '/' and within every 24 characters without one.
  constexpr qsizetype kLongRun = 24;
  const QChar mayBreak(0x200B);
  QString wrappable;
  qsizetype runStart = 0;
  while (runStart < text.size()) {
    qsizetype runEnd = runStart;
    while (runEnd < text.size() && !text[runEnd].isSpace()) ++runEnd;
    const QStringView run = QStringView(text).mid(runStart, runEnd - runStart);
    if (run.size() <= kLongRun) {
      wrappable += run;
    } else {
      qsizetype sinceBreak = 0;
      for (qsizetype i = 0; i < run.size(); ++i) {
        wrappable += run[i];
        ++sinceBreak;
        if (i + 1 < run.size() && (run[i] == u'/' || sinceBreak == kLongRun)) {
          wrappable += mayBreak;
          sinceBreak = 0;
        }
      }
    }
    while (runEnd < text.size() && text[runEnd].isSpace()) wrappable += text[runEnd++];
    runStart = runEnd;
  }
  return wrappable;
}

void QtDialogs::ShowMessage(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), text, QMessageBox::Ok, parent);
  box.exec();
}

void QtDialogs::ShowError(QWidget* parent, const QString& message) {
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(), WrappableText(ErrorBoxText(message)),
                  QMessageBox::Ok, parent);
  box.exec();
}

std::optional<QString> QtDialogs::AskSaveFileName(QWidget* parent, const QString& proposed) {
  QFileDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("SaveDialog1"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The label is shown as it stands; the pattern in ASCII brackets lists every file.
  dialog.setNameFilter(QString::fromUtf8(kAllFilesFilter) + QStringLiteral(" (*)"));
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  dialog.setSizeGripEnabled(true);
  const QFileInfo info(proposed);
  if (info.isAbsolute()) {
    dialog.setDirectory(info.absolutePath());
  } else if (!lastFolder_.isEmpty()) {
    dialog.setDirectory(lastFolder_);
  }
  dialog.selectFile(info.isAbsolute() ? info.fileName() : proposed);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  lastFolder_ = QFileInfo(files.front()).absolutePath();
  return files.front();
}

}  // namespace pinloom::app
