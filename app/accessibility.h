// What a screen reader and a keyboard user get from the window beyond each control's own
// behaviour: the window's role, the descriptions of what the filtered fields take and of the
// package picture, focus frames from the first frame, Enter on the buttons.
#pragma once

#include <QString>

namespace pinloom::app {

class TForm9454;

void SetUpAccessibility(TForm9454& form);

// The package picture in words: its outline and each pin with its number and names.
QString PackagePictureDescription();

}  // namespace pinloom::app
