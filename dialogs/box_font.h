// The face of the message and error boxes on each platform. Only dialogs.cpp uses it.
#pragma once

class QMessageBox;

namespace pinloom::dialogs::detail {

// Gives BOX the face its text and button are drawn in; their sizes stay the system's.
void SetBoxFace(QMessageBox& box);

}  // namespace pinloom::dialogs::detail
