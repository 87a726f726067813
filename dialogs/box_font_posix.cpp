#include <QMessageBox>

#include "dialogs/box_font.h"

namespace pinloom::dialogs::detail {

void SetBoxFace(QMessageBox& /*box*/) {
  // The desktop's own font, which Qt's save dialog beside the boxes uses too.
}

}  // namespace pinloom::dialogs::detail
