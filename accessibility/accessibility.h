// What a screen reader gets from the window beyond each control's own behaviour: the window's
// role, the controls' interfaces, the words for the package picture, and announcements.
#pragma once

#include <QString>
#include <QWidget>
#include <string_view>

namespace pinloom::controls {
class Memo;
}

namespace pinloom::accessibility {

// Gives WINDOW, once built, and the controls in it the interfaces a screen reader needs; from then
// on every line edit of the program gets its own too (those of Qt's dialogs among them).
void SetUpAccessibility(QWidget& window);

// The package picture in words: its outline and each pin with its number and names.
QString PackagePictureDescription();

// Lines in a text whose lines end in LF or CR LF; a last line without its break counts.
int LineCount(std::string_view text);

// Tells a screen reader what was put into the message window, with its line count: as a
// notification at once, and as the message window's description. Nothing changes on the screen.
void AnnounceShown(controls::Memo* memo, const QString& news);

}  // namespace pinloom::accessibility
