#include <QFileDialog>
#include <QFileInfo>

#include "dialogs/dialogs.h"

namespace pinloom::dialogs {

std::optional<QString> SaveDialog::Ask(QWidget* parent, const QString& proposed) {
  QFileDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("SaveDialog1"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The label is shown as it stands; the pattern in ASCII brackets lists every file.
  dialog.setNameFilter(QString::fromUtf8(kAllFilesFilter) + QStringLiteral(" (*)"));
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  dialog.setSizeGripEnabled(true);
  KeepInPlace(&dialog);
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

}  // namespace pinloom::dialogs
