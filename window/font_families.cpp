#include "window/font_families.h"

namespace pinloom::window {

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): two name lists, pinned by the test
QStringList KnownFamilies(const QStringList& wanted, const QStringList& known) {
  QStringList names;
  names.reserve(known.size());
  for (QString name : known) {
    // A family that more than one foundry makes is listed once per foundry, as "Family [Foundry]".
    if (name.endsWith(u']')) {
      const qsizetype open = name.lastIndexOf(QStringLiteral(" ["));
      if (open > 0) name.truncate(open);
    }
    names.append(name);
  }
  QStringList present;
  for (const QString& family : wanted) {
    if (names.contains(family, Qt::CaseInsensitive)) present.append(family);
  }
  return present.isEmpty() ? wanted : present;
}

}  // namespace pinloom::window
