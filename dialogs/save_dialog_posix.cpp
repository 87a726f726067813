#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/dialogs.h"

namespace pinloom::dialogs {

namespace {

// Qt's dialog refuses a name longer than its folder takes without a word: its Save button goes
// grey and Enter does nothing. Here such a name is taken like any new one, and the saver refuses
// it with the message every refused save gives.
class FileDialog : public QFileDialog {
 public:
  explicit FileDialog(QWidget* parent) : QFileDialog(parent) {
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    name_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (const auto* buttons = findChild<QDialogButtonBox*>())
      save_ = buttons->button(QDialogButtonBox::Save);
    if (save_) save_->installEventFilter(this);
  }

  void accept() override {
    QFileDialog::accept();
    if (isVisible() && NamesNewFile()) done(QDialog::Accepted);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == save_ && event->type() == QEvent::EnabledChange && !save_->isEnabled() &&
        NamesNewFile()) {
      save_->setEnabled(true);
    }
    return QFileDialog::eventFilter(watched, event);
  }

 private:
  // The name field holds the name of nothing that exists yet.
  bool NamesNewFile() const {
    const QStringList files = selectedFiles();
    return name_ && !name_->text().isEmpty() && files.size() == 1 &&
           !QFileInfo::exists(files.front());
  }

  QLineEdit* name_ = nullptr;
  QPushButton* save_ = nullptr;
};

}  // namespace

std::optional<QString> SaveDialog::Ask(QWidget* parent, const QString& proposed) {
  FileDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("SaveDialog1"));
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
