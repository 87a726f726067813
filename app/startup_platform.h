// What the start needs of each platform's window system. Only app/startup.cpp uses it.
#pragma once

#include <QByteArray>
#include <string>

namespace pinloom::app::detail {

// The one line that says why no window can be shown: PLATFORM is QT_QPA_PLATFORM (empty for the
// platform's default), QT_REASON what Qt said before giving up.
std::string NoWindowSystem(const QByteArray& platform, const std::string& qtReason);

// Adds the fonts the platform does not have to the application's font database: none where the
// system has them, the ones the page brought beside the program in the browser, which has none.
void AddOwnFonts();

}  // namespace pinloom::app::detail
