// What a screen reader and a keyboard user get from the window beyond each control's own
// behaviour: the window's role, the descriptions of what the filtered fields take and of the
// package picture, focus frames from the first frame, Enter on the buttons.
#pragma once

#include <QString>
#include <QWidget>
#include <string_view>

namespace pinloom::app {

class TForm9454;
class Memo;

void SetUpAccessibility(TForm9454& form);

// The package picture in words: its outline and each pin with its number and names.
QString PackagePictureDescription();

// Lines in a text whose lines end in LF or CR LF; a last line without its break counts.
int LineCount(std::string_view text);

// Tells a screen reader what was put into the message window, with its line count: as a
// notification at once, and as the message window's description. Nothing changes on the screen.
void AnnounceShown(Memo* memo, const QString& news);

}  // namespace pinloom::app
