#include <QMessageBox>

#include "dialogs/box_font.h"
#include "fonts/font_families.h"

namespace pinloom::dialogs::detail {

void SetBoxFace(QMessageBox& box) {
  // A page has no desktop font: Qt's default is a face of its own without Chinese, while the
  // window's families, which the page brings, hold every character of the boxes.
  box.setFont(fonts::WindowFace());
}

}  // namespace pinloom::dialogs::detail
