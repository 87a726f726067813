#include <QFileInfo>

#include "dialogs/dialogs.h"

namespace pinloom::dialogs {

std::optional<QString> SaveDialog::Ask(QWidget* /*parent*/, const QString& proposed) {
  // A page reaches no folder: the proposed name goes to the browser's download, whose own
  // settings say whether it asks where, and lastFolder_ stays unused.
  return QFileInfo(proposed).fileName();
}

}  // namespace pinloom::dialogs
