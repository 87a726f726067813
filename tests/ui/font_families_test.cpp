// Choosing the families of the window's font list that the font database holds.
#include "fonts/font_families.h"

#include <QtTest>

using pinloom::fonts::KnownFamilies;

// Checks KnownFamilies() on plain string lists, one data row for each case. The wanted list
// decides the order and spelling of the result, and the known list only decides which names stay.
class FontFamiliesTest : public QObject {
  Q_OBJECT

 private slots:
  void keepsTheKnownOnesInTheListsOrder_data() {
    QTest::addColumn<QStringList>("wanted");
    QTest::addColumn<QStringList>("known");
    QTest::addColumn<QStringList>("expected");
    // The rows share this list. In the first one only its fourth and fifth names are known, in
    // reverse order, and the result still has Liberation Sans first.
    const QStringList wanted = {"MS Sans Serif",   "Microsoft Sans Serif", "Arial",
                                "Liberation Sans", "WenQuanYi Micro Hei",  "SimSun"};
    QTest::newRow("missing first families dropped, order of the list kept")
        << wanted << QStringList{"WenQuanYi Micro Hei", "DejaVu Sans", "Liberation Sans"}
        << QStringList{"Liberation Sans", "WenQuanYi Micro Hei"};
    QTest::newRow("all known: the list as it is") << wanted << QStringList{"SimSun",
                                                                           "Arial",
                                                                           "MS Sans Serif",
                                                                           "Microsoft Sans Serif",
                                                                           "WenQuanYi Micro Hei",
                                                                           "Liberation Sans"}
                                                  << wanted;
    QTest::newRow("names compared without case") << wanted << QStringList{"ms sans serif", "SIMSUN"}
                                                 << QStringList{"MS Sans Serif", "SimSun"};
    // Two known entries differ only in the bracketed foundry, yet the wanted name comes back once
    // and without brackets.
    QTest::newRow("a family listed with its foundry")
        << wanted << QStringList{"Liberation Sans [1ASC]", "Liberation Sans [Other]"}
        << QStringList{"Liberation Sans"};
    // The result is the whole list and not an empty one when nothing matches.
    QTest::newRow("none known: the whole list, for the database's own fallback")
        << wanted << QStringList{"DejaVu Sans"} << wanted;
    QTest::newRow("empty database") << wanted << QStringList{} << wanted;
  }

  void keepsTheKnownOnesInTheListsOrder() {
    QFETCH(QStringList, wanted);
    QFETCH(QStringList, known);
    QFETCH(QStringList, expected);
    QCOMPARE(KnownFamilies(wanted, known), expected);
  }
};

// No application object is made: both lists are arguments, so no font database is needed.
QTEST_APPLESS_MAIN(FontFamiliesTest)
#include "font_families_test.moc"
