#include "fonts/font_families.h"

#include <QFontDatabase>

namespace pinloom::fonts {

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

QFont WindowFace() {
  // Outline faces only: Windows' "MS Sans Serif" is a bitmap face that scales by whole multiples
  // and clips at 144 DPI, where its TrueType twin takes over; SimSun has the Chinese captions.
  const QStringList families{QStringLiteral("MS Sans Serif"),
                             QStringLiteral("Microsoft Sans Serif"),
                             QStringLiteral("Arial"),
                             QStringLiteral("Liberation Sans"),
                             QStringLiteral("WenQuanYi Micro Hei"),
                             QStringLiteral("SimSun")};
  // Asked for a missing family, the font matcher sorts every fallback of the system first.
  static const QStringList installed = KnownFamilies(families, QFontDatabase::families());
  QFont face;
  face.setFamilies(installed);
  face.setStyleStrategy(QFont::ForceOutline);
  return face;
}

QFont WindowFont() {
  QFont font = WindowFace();
  font.setPixelSize(11);
  return font;
}

}  // namespace pinloom::fonts
