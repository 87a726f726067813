// The window's font, which the message and error boxes share, and which families of a font list
// to ask the font database for.
#pragma once

#include <QFont>
#include <QStringList>

namespace pinloom::fonts {

// The families of `wanted` that `known` (the font database's family names) holds, in the order
// of `wanted`, compared without case; `known` may name a family as "Family [Foundry]". When none
// is known the whole list is kept, so that the database's own fallback still decides.
QStringList KnownFamilies(const QStringList& wanted, const QStringList& known);

// The window's families, outline faces only; the size and the rest stay the widget's own.
QFont WindowFace();

// The window's font: the classic 11-pixel face, or sans faces of its widths where it is missing.
QFont WindowFont();

}  // namespace pinloom::fonts
