#include <QMessageBox>

#include "dialogs/box_font.h"
#include "fonts/font_families.h"

namespace pinloom::dialogs::detail {

void SetBoxFace(QMessageBox& box) {
  // The system's message font need not hold the text's characters (a Chinese system's, under
  // Wine, falls back to a serif face), while the window's families do.
  box.setFont(fonts::WindowFace());
}

}  // namespace pinloom::dialogs::detail
