// Which families of a font list to ask the font database for.
#pragma once

#include <QStringList>

namespace pinloom::window {

// The families of `wanted` that `known` (the font database's family names) holds, in the order
// of `wanted`, compared without case; `known` may name a family as "Family [Foundry]". When none
// is known the whole list is kept, so that the database's own fallback still decides.
QStringList KnownFamilies(const QStringList& wanted, const QStringList& known);

}  // namespace pinloom::window
