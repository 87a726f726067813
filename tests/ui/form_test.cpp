// The main window driven through its real widgets, with the dialogs answered by a recorder.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTranslator>
#include <QtTest>

#include "app/startup.h"
#include "tests/support/test_files.h"
#include "tests/support/window_fixture.h"
#include "text/gbk.h"
#include "window/form9454.h"
#include "window/layout.h"

using pinloom::controls::DropDown;
using pinloom::controls::Edit;
using pinloom::controls::Memo;
using pinloom::controls::Picture;
using pinloom::controls::RadioGroup;
using pinloom::test::Golden;
using pinloom::test::RecordingDialogs;
using pinloom::window::TForm9454;

namespace {

// Converts the memo's text to GBK, so that it can be compared byte for byte with the golden files.
QByteArray MemoBytes(const TForm9454& form) {
  return QByteArray::fromStdString(pinloom::text::ToGbk(form.MemoDisplay->Text()));
}

// A box of the window by name; the window itself for none.
QWidget* Box(TForm9454& form, std::string_view name) {
  // An empty name stands for the window itself. The search looks at direct children only, so a
  // widget deeper down with the same name is not mistaken for a box, and an unknown name gives
  // null.
  if (name.empty()) return &form;
  return form.findChild<QWidget*>(QString::fromUtf8(name), Qt::FindDirectChildrenOnly);
}

// Clicks the field (which selects all) and types the text key by key.
void TypeInto(Edit* edit, const QString& text) {
  // The first key replaces the old text because the click has selected it. The field's change
  // handling runs after each key, so "256" passes through "2" and "25" before it goes out of
  // range.
  QTest::mouseClick(edit, Qt::LeftButton);
  QTest::keyClicks(edit, text);
}

// Puts the text in as one change, the way the context menu's paste does.
void PasteInto(Edit* edit, const QString& text) {
  // The whole text arrives in one change, so handlers see just the final text, and characters that
  // the key filter would discard get in. Selecting all first makes the paste replace the old text.
  // The clipboard keeps the pasted text afterwards.
  edit->selectAll();
  QApplication::clipboard()->setText(text);
  edit->Paste();
}

// Opens the field's context menu as a right click does.
QMenu* OpenContextMenu(Edit* edit) {
  // The event is sent straight to the field, and the menu is then awaited as the active popup. The
  // result is null when no popup appears in time or when the popup is no QMenu, so callers check
  // it before use. They also close the menu, as an open popup would take the input of later steps.
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(edit, &event);
  if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; })) return nullptr;
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Selects an item of a radio group the way the user does: a click on its circle and text. The
// button is wider than that, and a click beside a short text hits nothing.
void Choose(RadioGroup* group, int index) {
  // The index must be one of the group's items, as it is not checked here. The style is asked for
  // the item's click rectangle, and the click goes to the middle of it. Clicking an item that is
  // selected already is no new selection, which several tests have to allow for.
  QRadioButton* item = group->Buttons()[static_cast<std::size_t>(index)];
  QStyleOptionButton option;
  option.initFrom(item);
  option.text = item->text();
  const QRect hit = item->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &option, item);
  QTest::mouseClick(item, Qt::LeftButton, {}, hit.center());
}

// Selects an item of a drop-down list by keyboard, as a user can; a key that stops moving the
// selection fails the test instead of pressing on for ever.
void Choose(QComboBox* list, int index) {
  // Moves one item at a time from the current index towards the wanted one, so the list passes
  // through the items between and their handlers may run too. Going from item 0 to item 3 takes
  // three Down keys. The caller must make sure that the list is enabled, or the keys change
  // nothing.
  list->setFocus();
  for (int presses = 0; list->currentIndex() != index; ++presses) {
    // More presses than the list has items means that the selection is stuck. QFAIL marks the test
    // as failed and returns from this helper, while the calling test goes on with its next
    // statement.
    if (presses > list->count()) {
      QFAIL(qPrintable(QStringLiteral("%1 does not reach item %2 by the arrow keys")
                           .arg(list->objectName())
                           .arg(index)));
    }
    QTest::keyClick(list, list->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
  }
}

}  // namespace

// Drives the main window through clicks, keys and pastes, and reads the outcome from its widgets,
// from ReadSettings() and from the recorder's list of shown boxes. Each test function, and each
// data row, runs between init() and cleanup(), so it starts with an opened window. The recorder
// notes a box as "message: ..." or "error: ..." in the order shown, which lets a test check both
// the number and the order of boxes. A test that expects several groups of boxes clears the list
// in between.
class FormTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(window_.Open()); }
  // Every test ends by closing the window, and the empty list is what Close() must return for the
  // test to pass.
  void cleanup() { QCOMPARE(window_.Close(), QStringList()); }

  void startsWithDefaults();
  void everyChoiceControlListsItsItemsInOrder();
  void lookupsByClassFindOnlyThatClass();
  void everyControlFeedsItsOwnSetting_data();
  void everyControlFeedsItsOwnSetting();
  void everyControlSitsWhereTheLayoutPutsIt();
  void tabOrderFollowsTheListAndSkipsDisabled();
  void radioGroupIsOneTabStopAndArrowsSelect();
  void clockSourceDrivesPresetAndOscillatorPins();
  void pinModeEnablesItsInterruptGroupOnly();
  void filtersDiscardForeignCharacters_data();
  void filtersDiscardForeignCharacters();
  void filteredFieldKeysAndButtons();
  void dropsAreRefused();
  void newRadioSelectionRunsItsHandlerOnce();
  void commaLocaleReadsAndShowsCommas();
  void nonAsciiDecimalPointFallsBackToPoint();
  void controlLayerLayout();
  void controlShortcutsDoNothingButMenuPasteWorks();
  void menuPasteIsFoundWhateverItsLabel_data();
  void menuPasteIsFoundWhateverItsLabel();
  void menuShowsNoShortcutTheFilterDiscards_data();
  void menuShowsNoShortcutTheFilterDiscards();
  void qtTranslationComesFromQtsFolderAndIsOptional();
  void clickSelectsAllSoTypingReplaces();
  void textSetByTheProgramShowsFromItsFirstCharacter();
  void frequencyIsCappedAtTenMegahertz();
  void figuresFollowCountAndDivider_data();
  void figuresFollowCountAndDivider();
  void pwmClockShowsBaseRate();
  void countAboveRangeResetsAndRecomputes();
  void generationRefillsInOrderWithTwoMessages();
  void pastedNonNumberEndsInOneErrorBox();
  void generateButtonsGiveGoldenPrograms();
  void failedGenerationLeavesWindowAsItWas();
  void enterAndEscapeDoNotCloseTheWindow();
  void everyControlHasAnAccessibleName();

 private:
  // Tests reach the window as window_.form and the recorder as window_.dialogs. The locale tests
  // drop this form and make their own, but keep using the same recorder.
  pinloom::test::WindowFixture window_;
  QHash<QString, pinloom::config::Settings> expected_;  // by row of a data-driven test
};

void FormTest::startsWithDefaults() {
  TForm9454& f = *window_.form;
  QCOMPARE(f.windowTitle(), QStringLiteral("Pinloom"));
  QCOMPARE(f.objectName(), QStringLiteral("Form9454"));
  // A default-made Settings must equal what the untouched window yields. The data rows of
  // everyControlFeedsItsOwnSetting build on this: they start from the same defaults and alter one
  // member.
  QCOMPARE(f.ReadSettings(), pinloom::config::Settings{});
  QCOMPARE(f.ComboBoxP11->currentText(), QStringLiteral("推挽输出"));
  QCOMPARE(f.ComboBoxP10->currentText(), QStringLiteral("推挽输出"));
  QVERIFY(!f.ComboBoxP11->isEnabled());
  QVERIFY(!f.ComboBoxP10->isEnabled());
  QCOMPARE(f.ComboBox14->currentText(), QStringLiteral("输入[复位]"));
  for (QComboBox* absent :
       {f.ComboBox9, f.ComboBox10, f.ComboBox11, f.ComboBox12, f.ComboBox13, f.ComboBox17}) {
    QCOMPARE(absent->currentText(), QStringLiteral("9454未使用"));
    QVERIFY(!absent->isEnabled());
  }
  QVERIFY(!f.ComboBox14->isEnabled());
  // The first index is the port and the second counts down from bit 7, so [1][5] is P1.2 and
  // [2][0] is P2.7.
  QVERIFY(f.PinLabels[1][5]->isEnabled());   // P1.2
  QVERIFY(!f.PinLabels[1][0]->isEnabled());  // P1.7
  QVERIFY(!f.PinLabels[2][0]->isEnabled());  // P2.7
  QVERIFY(f.PinLabels[0][0]->font().bold());
  QVERIFY(f.RadioGroupIntP00->isEnabled());
  QVERIFY(f.RadioGroupIntP01->isEnabled());
  QCOMPARE(f.RadioGroupIntP00->Buttons()[0]->text(), QStringLiteral("禁止"));
  // The figures open with set texts, not with calculated ones: for the same settings the
  // calculator gives 1.02459013462067. Other tests use "1.0245" as the sign that no calculation
  // has run.
  QCOMPARE(f.EditT0Cyc->text(), QStringLiteral("1.0245"));
  QCOMPARE(f.EditT0Freq->text(), QStringLiteral("0.9760"));
  QCOMPARE(f.EditPF->text(), QStringLiteral("0"));
  QCOMPARE(f.EditPW->text(), QStringLiteral("0"));
  for (Edit* figure : {f.EditT0Cyc, f.EditT0Freq, f.EditPF, f.EditPW})
    QVERIFY(figure->isReadOnly());
  QVERIFY(!f.ButtonToB->isEnabled());
  QVERIFY(!f.ButtonSave->isEnabled());
  QVERIFY(f.MemoDisplay->Text().empty());
  QVERIFY(!f.MemoDisplay->Centred());
  QCOMPARE(f.ProposedFileName(), QStringLiteral("VOVEda.src"));
  QVERIFY(window_.dialogs->shown.isEmpty());
}

// Settings hold a choice as the item's index, so the order of the items matters as much as their
// texts. RadioGroupirq has 使能 at 0, for example, while the groups listed with disableFirst have 禁止
// there.
void FormTest::everyChoiceControlListsItsItemsInOrder() {
  const QString up = QStringLiteral("输入[↑]");
  const QString in = QStringLiteral("输入");
  const QString push = QStringLiteral("推挽输出");
  const QStringList p1{in, up, push, QStringLiteral("输入[↓]"), QStringLiteral("开漏输出")};
  const QStringList p2{up, in, push, QStringLiteral("开漏输出")};
  const QStringList disableFirst{QStringLiteral("禁止"), QStringLiteral("使能")};
  const QStringList unused{QStringLiteral("9454未使用")};
  const QList<std::pair<const char*, QStringList>> lists{
      {"RadioGroupClock", {"外部晶振", "外部RC", "内部0.5M", "内部3.2M"}},
      {"RadioGrouplvr", {"外部复位", "内部2.3V", "内部3.0V", "内部3.9V"}},
      {"RadioGroupdiv", {"fosc/16", "fosc/8", "fosc/2", "fosc"}},
      {"RadioGroupirq", {"使能", "禁止"}},
      {"ComboBoxP07", {up, in, push, "ADC 7"}},
      {"ComboBoxP06", {up, "PWM输出", push, "ADC 6"}},
      {"ComboBoxP05", {up, in, push, "ADC 5"}},
      {"ComboBoxP04", {up, in, push, "ADC 4"}},
      {"ComboBoxP03", {in, up, push, "ADC 3"}},
      {"ComboBoxP02", {in, up, push, "ADC 2"}},
      {"ComboBoxP01", {in, up, push, "ADC 1"}},
      {"ComboBoxP00", {in, up, push, "ADC 0"}},
      {"ComboBox9", unused},
      {"ComboBox10", unused},
      {"ComboBox11", unused},
      {"ComboBox12", unused},
      {"ComboBox13", unused},
      {"ComboBox14", {"输入[复位]"}},
      {"ComboBoxP11", p1},
      {"ComboBoxP10", p1},
      {"ComboBox17", unused},
      {"ComboBoxP26", {up, in, "ADC 8", push, "开漏输出[↑]", "开漏输出", "CLO输出"}},
      {"ComboBoxP25", p2},
      {"ComboBoxP24", p2},
      {"ComboBoxP23", p2},
      {"ComboBoxP22", p2},
      {"ComboBoxP21", p2},
      {"ComboBoxP20", {up, in, push, "T0输出"}},
      {"RadioGroupT0Div", {"fosc/4096", "fosc/256", "fosc/8", "fosc"}},
      {"RadioGroupT0Int", disableFirst},
      {"RadioGroupIntP01", {"禁止", "使能[输入]"}},
      {"RadioGroupWDDiv", {"fosc/4096", "fosc/1024", "fosc/128", "fosc"}},
      {"RadioGroupWDRun", disableFirst},
      {"RadioGroupIntP00", {"禁止", "使能[输入]"}},
      {"RadioGroupPWM", {"fosc/64", "fosc/8", "fosc/2", "fosc"}},
      {"RadioGroupPWMInt", disableFirst},
      {"RadioGroupPWMRld", {"8位重装", "6位重装"}},
      {"RadioGroupPWMCnt", {"停止计数", "开始计数"}},
      {"RadioGroupADCDiv", {"fosc/16", "fosc/8", "fosc/4", "fosc (<4MHz)"}},
      {"RadioGroupADCPin",
       {"ADC0[P0.0]", "ADC1[P0.1]", "ADC2[P0.2]", "ADC3[P0.3]", "ADC4[P0.4]", "ADC5[P0.5]",
        "ADC6[P0.6]", "ADC7[P0.7]", "ADC8[P2.6]", "GND[NC]"}},
  };
  // Counts the choice controls in the window itself and compares that with the table's 40 entries,
  // 24 drop-down lists and 16 radio groups. A control added to the window without an entry here
  // makes the test fail.
  int choiceControls = 0;
  for (QWidget* w : window_.form->findChildren<QWidget*>()) {
    if (qobject_cast<QComboBox*>(w) || qobject_cast<RadioGroup*>(w)) ++choiceControls;
  }
  QCOMPARE(choiceControls, lists.size());  // no choice control left out of the table
  for (const auto& [name, expected] : lists) {
    QWidget* w = window_.form->findChild<QWidget*>(QString::fromLatin1(name));
    QVERIFY2(w, name);
    QStringList shown;
    if (auto* group = qobject_cast<RadioGroup*>(w)) {
      for (QRadioButton* b : group->Buttons()) shown << b->text();
    } else if (auto* list = qobject_cast<QComboBox*>(w)) {
      for (int i = 0; i < list->count(); ++i) shown << list->itemText(i);
    }
    // The failure text lists the items as found, joined by bars, because the comparison alone
    // would not show which one differs.
    QVERIFY2(shown == expected, qPrintable(QString::fromLatin1(name) + QLatin1String(": ") +
                                           shown.join(QLatin1Char('|'))));
  }
}

namespace {

// What a lookup by CONTROL finds in the window: COUNT controls, each of that class itself, and
// never PLAIN, a widget of the control's Qt base.
template <class Control>
void ExpectLookupFinds(TForm9454& form, qsizetype count, QWidget* plain) {
  // PLAIN is a child of the window already when this search runs, as the caller makes it while
  // passing the arguments. A class without a meta object of its own would be looked up as its Qt
  // base, and the plain widget would then raise the count.
  const QList<Control*> found = form.findChildren<Control*>();
  QCOMPARE(found.size(), count);
  // Comparing meta objects is stricter than a cast, which would also accept a class derived from
  // Control.
  for (Control* control : found) QCOMPARE(control->metaObject(), &Control::staticMetaObject);
  QCOMPARE(qobject_cast<Control*>(plain), nullptr);
  QVERIFY(!plain->inherits(Control::staticMetaObject.className()));
}

}  // namespace

// The plain Qt widgets are given the window as parent, so they lie within reach of the search and
// are deleted along with the window. The text fields, for example, must still number 10 although
// an eleventh QLineEdit is there.
void FormTest::lookupsByClassFindOnlyThatClass() {
  TForm9454& f = *window_.form;
  ExpectLookupFinds<Edit>(f, 10, new QLineEdit(&f));
  ExpectLookupFinds<DropDown>(f, 24, new QComboBox(&f));
  ExpectLookupFinds<RadioGroup>(f, 16, new QGroupBox(&f));
  ExpectLookupFinds<Memo>(f, 1, new QTextEdit(&f));
  ExpectLookupFinds<Picture>(f, 1, new QLabel(&f));
  // The cast back from QWidget must find the window class, and a plain QWidget must not pass for
  // it.
  QCOMPARE(qobject_cast<TForm9454*>(static_cast<QWidget*>(&f)), &f);
  QCOMPARE(qobject_cast<TForm9454*>(new QWidget(&f)), nullptr);
}

// Qt Test calls this once, before the first row and before init(), so no window may be used here.
// The settings each row should yield are kept in expected_ under the row's name, since the same
// test object runs the rows afterwards.
void FormTest::everyControlFeedsItsOwnSetting_data() {
  // Each row sets one control off its default through the window; only its own setting changes.
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("typed");  // for an entry field; empty for a choice
  QTest::addColumn<int>("item");       // for a choice: the item chosen
  using S = pinloom::config::Settings;
  // Pointers to members let one loop set a different setting in each row. The item is never the
  // control's default, otherwise the row would pass without the control being connected to
  // anything.
  const struct {
    const char* name;
    pinloom::config::ChoiceMemberPtr choice;
    int item;
  } choices[] = {
      {"RadioGroupClock", &S::RadioGroupClock, 1},   {"RadioGrouplvr", &S::RadioGrouplvr, 3},
      {"RadioGroupdiv", &S::RadioGroupdiv, 2},       {"RadioGroupirq", &S::RadioGroupirq, 1},
      {"ComboBoxP07", &S::ComboBoxP07, 3},           {"ComboBoxP06", &S::ComboBoxP06, 1},
      {"ComboBoxP05", &S::ComboBoxP05, 2},           {"ComboBoxP04", &S::ComboBoxP04, 3},
      {"ComboBoxP03", &S::ComboBoxP03, 1},           {"ComboBoxP02", &S::ComboBoxP02, 2},
      {"ComboBoxP01", &S::ComboBoxP01, 3},           {"ComboBoxP00", &S::ComboBoxP00, 1},
      {"ComboBoxP11", &S::ComboBoxP11, 4},           {"ComboBoxP10", &S::ComboBoxP10, 3},
      {"ComboBoxP26", &S::ComboBoxP26, 6},           {"ComboBoxP25", &S::ComboBoxP25, 1},
      {"ComboBoxP24", &S::ComboBoxP24, 2},           {"ComboBoxP23", &S::ComboBoxP23, 3},
      {"ComboBoxP22", &S::ComboBoxP22, 1},           {"ComboBoxP21", &S::ComboBoxP21, 2},
      {"ComboBoxP20", &S::ComboBoxP20, 3},           {"RadioGroupT0Div", &S::RadioGroupT0Div, 2},
      {"RadioGroupT0Int", &S::RadioGroupT0Int, 1},   {"RadioGroupWDDiv", &S::RadioGroupWDDiv, 3},
      {"RadioGroupWDRun", &S::RadioGroupWDRun, 1},   {"RadioGroupPWM", &S::RadioGroupPWM, 2},
      {"RadioGroupPWMInt", &S::RadioGroupPWMInt, 1}, {"RadioGroupPWMRld", &S::RadioGroupPWMRld, 1},
      {"RadioGroupPWMCnt", &S::RadioGroupPWMCnt, 1}, {"RadioGroupADCDiv", &S::RadioGroupADCDiv, 1},
      {"RadioGroupADCPin", &S::RadioGroupADCPin, 8}, {"RadioGroupIntP01", &S::RadioGroupIntP01, 1},
      {"RadioGroupIntP00", &S::RadioGroupIntP00, 1},
  };
  for (const auto& c : choices) {
    // Starts from the defaults and alters one member. The later comparison covers the whole
    // Settings, so a control that also changes another setting makes its row fail.
    S expected;
    expected.*c.choice = c.item;
    QTest::newRow(c.name) << QString::fromLatin1(c.name) << QString() << c.item;
    expected_[QString::fromLatin1(c.name)] = expected;
  }
  const struct {
    const char* name;
    pinloom::config::TextMemberPtr text;
    const char* typed;
  } texts[] = {
      {"EditFreq", &S::EditFreq, "8000000"}, {"EditP0", &S::EditP0, "1"},
      {"EditP1", &S::EditP1, "10"},          {"EditP2", &S::EditP2, "110"},
      {"EditT0Cnt", &S::EditT0Cnt, "12"},    {"EditPWMCnt", &S::EditPWMCnt, "34"},
  };
  for (const auto& t : texts) {
    S expected;
    expected.*t.text = t.typed;
    // The item -1 is a filler here: the test looks at it only for radio groups and drop-down
    // lists.
    QTest::newRow(t.name) << QString::fromLatin1(t.name) << QString::fromLatin1(t.typed) << -1;
    expected_[QString::fromLatin1(t.name)] = expected;
  }
  S checked;
  checked.CheckBoxADCRun = true;
  QTest::newRow("CheckBoxADCRun") << "CheckBoxADCRun" << QString() << -1;
  expected_[QStringLiteral("CheckBoxADCRun")] = checked;
}

void FormTest::everyControlFeedsItsOwnSetting() {
  QFETCH(QString, name);
  QFETCH(QString, typed);
  QFETCH(int, item);
  QWidget* w = window_.form->findChild<QWidget*>(name);
  QVERIFY(w);
  // An internal clock source would enable P1.0 and P1.1 and preset the frequency; enabling them
  // directly keeps every other setting at its default.
  w->setEnabled(true);
  // The kind of control decides how it is operated: a radio item is clicked, a list is moved by
  // arrow keys, a field is typed into and a check box is clicked once, which turns it on from its
  // default.
  if (auto* group = qobject_cast<RadioGroup*>(w)) {
    Choose(group, item);
  } else if (auto* list = qobject_cast<QComboBox*>(w)) {
    Choose(list, item);
  } else if (auto* edit = qobject_cast<Edit*>(w)) {
    TypeInto(edit, typed);
  } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
    QTest::mouseClick(box, Qt::LeftButton);
  }
  QCOMPARE(window_.form->ReadSettings(), expected_.value(name));
}

void FormTest::everyControlSitsWhereTheLayoutPutsIt() {
  TForm9454& f = *window_.form;
  QCOMPARE(f.size(), QSize(792, 553));
  // Equal minimum and maximum sizes mean that the user cannot resize the window, so the fixed
  // positions checked below hold for as long as it is open.
  QCOMPARE(f.minimumSize(), f.maximumSize());
  // Collects each widget that the layout accounts for, so that the last loop can tell which
  // visible ones it does not.
  QSet<const QWidget*> placed;
  // Where the control is in its box, and the box is the one the layout names.
  const auto sits = [&](const QWidget* w, std::string_view in, const QRect& at) {
    // The widget is noted before its position is compared. One that sits in the wrong place is
    // then reported for that, and not a second time as missing from the layout.
    placed.insert(w);
    const QWidget* box = w->parentWidget();
    const QString boxName = box == &f ? QString() : box->objectName();
    return boxName == QString::fromUtf8(in) && w->geometry() == at;
  };
  using namespace pinloom::window;
  for (const Place& place : Layout()) {
    // Each kind of place is checked in its own branch, chosen at compile time, because the kinds
    // differ in their fields. A failed check inside the visitor returns from the visitor only, so
    // the remaining places are still gone through.
    std::visit(
        [&](const auto& p) {
          using P = std::decay_t<decltype(p)>;
          if constexpr (std::is_same_v<P, LabelPlace>) {
            // Labels are found by their text and position among the direct children of their box,
            // not through a member of the window. The size counts only where the layout gives one,
            // as an empty size means that it is left open.
            const auto labels =
                Box(f, p.in)->template findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
            const auto here = std::find_if(labels.begin(), labels.end(), [&](QLabel* l) {
              return l->text() == QString::fromUtf8(p.text) && l->pos() == p.at.topLeft() &&
                     (p.at.size().isEmpty() || l->size() == p.at.size());
            });
            QVERIFY2(here != labels.end(), p.text.data());
            placed.insert(*here);
          } else if constexpr (std::is_same_v<P, PinPlace>) {
            const auto column = static_cast<std::size_t>(p.column);
            const auto row = static_cast<std::size_t>(p.row);
            QVERIFY(sits(f.PinLabels[column][row], "", p.label));
            QVERIFY2(sits(f.*p.member, "", p.list), qPrintable((f.*p.member)->objectName()));
          } else if constexpr (std::is_same_v<P, ButtonPlace>) {
            QVERIFY2(sits(f.*p.member, "", QRect(p.at, kButtonSize)), p.name.data());
          } else if constexpr (std::is_same_v<P, GroupPlace> || std::is_same_v<P, BoxPlace>) {
            QVERIFY2(sits(f.*p.member, "", p.at), qPrintable((f.*p.member)->objectName()));
          } else {
            QVERIFY2(sits(f.*p.member, p.in, p.at), qPrintable((f.*p.member)->objectName()));
          }
        },
        place);
  }
  // Nothing the window shows is left out of the layout: neither its own children nor those of
  // its boxes (a radio group arranges its items itself).
  const auto direct = [](const QWidget* parent) {
    return parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  };
  // Takes the window's own children first, then adds those of its plain frames. Scroll areas and
  // labels are QFrames too, and like radio groups they are not opened up, because what they hold
  // is their own affair.
  QList<QWidget*> shown = direct(&f);
  for (QWidget* box : direct(&f)) {
    if (qobject_cast<QFrame*>(box) && !qobject_cast<QAbstractScrollArea*>(box) &&
        !qobject_cast<RadioGroup*>(box) && !qobject_cast<QLabel*>(box)) {
      shown += direct(box);
    }
  }
  for (const QWidget* w : shown) {
    // Widgets hidden within the window need no place in the layout.
    if (!w->isVisibleTo(&f)) continue;
    QVERIFY2(placed.contains(w), qPrintable(w->objectName() + QLatin1Char(' ') +
                                            QString::fromLatin1(w->metaObject()->className())));
  }
}

void FormTest::tabOrderFollowsTheListAndSkipsDisabled() {
  TForm9454& f = *window_.form;
  // The list starts and ends with ComboBoxP07, so 48 presses of Tab must go once round the window
  // and come back. Read-only figures such as EditPW are stops as well, while the disabled
  // ComboBoxP11 and ComboBoxP10 do not appear.
  const QStringList expected{
      "ComboBoxP07",      "EditPW",           "ComboBoxP06",      "EditT0Freq",
      "ComboBoxP05",      "ComboBoxP04",      "ComboBoxP03",      "ComboBoxP02",
      "ComboBoxP01",      "ComboBoxP00",      "ComboBoxP26",      "ComboBoxP25",
      "ComboBoxP24",      "ComboBoxP23",      "ComboBoxP22",      "ComboBoxP21",
      "ComboBoxP20",      "RadioGroupClock",  "RadioGrouplvr",    "RadioGroupdiv",
      "RadioGroupirq",    "EditFreq",         "EditP0",           "EditP1",
      "EditP2",           "RadioGroupT0Div",  "RadioGroupT0Int",  "RadioGroupIntP01",
      "RadioGroupWDDiv",  "RadioGroupWDRun",  "RadioGroupIntP00", "RadioGroupPWM",
      "RadioGroupPWMInt", "RadioGroupPWMRld", "RadioGroupADCDiv", "RadioGroupADCPin",
      "EditT0Cnt",        "EditT0Cyc",        "EditPWMCnt",       "EditPF",
      "RadioGroupPWMCnt", "ButtonToC",        "ButtonRun",        "ButtonAbout",
      "ButtonExit",       "MemoDisplay",      "Image1",           "CheckBoxADCRun",
      "ComboBoxP07"};
  f.ComboBoxP07->setFocus();
  // Focus may arrive a little after setFocus(), so it is awaited before the first Tab.
  QTRY_COMPARE(QApplication::focusWidget(), f.ComboBoxP07);
  QStringList seen{"ComboBoxP07"};
  for (qsizetype i = 1; i < expected.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    // A radio button stands for its group.
    auto* group = qobject_cast<RadioGroup*>(focus->parentWidget());
    seen << (group ? group->objectName() : focus->objectName());
  }
  QCOMPARE(seen, expected);

  // An internal clock source enables P1.1 and P1.0, which then join the order after 退出.
  Choose(f.RadioGroupClock, 3);
  f.ButtonExit->setFocus();
  QTest::keyClick(f.ButtonExit, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), f.ComboBoxP11);
  QTest::keyClick(f.ComboBoxP11, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), f.ComboBoxP10);
}

void FormTest::radioGroupIsOneTabStopAndArrowsSelect() {
  TForm9454& f = *window_.form;
  f.RadioGroupT0Div->Buttons()[0]->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  QCOMPARE(f.RadioGroupT0Div->ItemIndex(), 1);
  // The arrow ran the click handler: the figures are those of fosc/256.
  QCOMPARE(f.EditT0Cyc->text(), QStringLiteral("0.0640000030398369"));
  // Clicking the selected item again runs nothing.
  f.EditT0Cyc->SetText("x");
  Choose(f.RadioGroupT0Div, 1);
  QCOMPARE(f.EditT0Cyc->text(), QStringLiteral("x"));
  // Tab leaves the group from its selected item.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget()->parentWidget(), f.RadioGroupT0Int);
}

void FormTest::clockSourceDrivesPresetAndOscillatorPins() {
  TForm9454& f = *window_.form;
  // Moves from the external source to one internal source, then to the other, and back. The
  // frequency is preset for the two internal ones only, so the last 500000 stays when the external
  // source returns.
  Choose(f.RadioGroupClock, 3);
  QCOMPARE(f.EditFreq->text(), QStringLiteral("3200000"));
  QVERIFY(f.ComboBoxP11->isEnabled());
  QVERIFY(f.ComboBoxP10->isEnabled());
  QCOMPARE(f.ComboBoxP10->currentIndex(), 2);
  // Item 3 is chosen to tell two cases apart. Changing between internal sources must leave the
  // pin's mode alone, while returning to the external source must set it back to item 2 and
  // disable it.
  Choose(f.ComboBoxP10, 3);  // 输入[↓]
  Choose(f.RadioGroupClock, 2);
  QCOMPARE(f.EditFreq->text(), QStringLiteral("500000"));
  QCOMPARE(f.ComboBoxP10->currentIndex(), 3);
  Choose(f.RadioGroupClock, 0);
  QCOMPARE(f.EditFreq->text(), QStringLiteral("500000"));
  QCOMPARE(f.ComboBoxP10->currentIndex(), 2);
  QVERIFY(!f.ComboBoxP10->isEnabled());
  QVERIFY(!f.ComboBoxP11->isEnabled());
  // The preset changes no figure and shows nothing.
  QCOMPARE(f.EditT0Cyc->text(), QStringLiteral("1.0245"));
  QVERIFY(window_.dialogs->shown.isEmpty());
}

void FormTest::pinModeEnablesItsInterruptGroupOnly() {
  TForm9454& f = *window_.form;
  // Item 1 is chosen before the group is disabled, so that the checks can tell a kept selection
  // from one put back to 0.
  Choose(f.RadioGroupIntP00, 1);
  Choose(f.ComboBoxP00, 3);  // ADC 0
  QVERIFY(!f.RadioGroupIntP00->isEnabled());
  QCOMPARE(f.RadioGroupIntP00->ItemIndex(), 1);
  QVERIFY(f.RadioGroupIntP01->isEnabled());
  // Item 1 of the list is an input mode, and it enables the group again. The ADC mode above and
  // the push-pull output chosen for P0.1 below each disable the group of their own pin and leave
  // the other one as it is.
  Choose(f.ComboBoxP00, 1);
  QVERIFY(f.RadioGroupIntP00->isEnabled());
  QCOMPARE(f.RadioGroupIntP00->ItemIndex(), 1);
  Choose(f.ComboBoxP01, 2);
  QVERIFY(!f.RadioGroupIntP01->isEnabled());
  QVERIFY(f.RadioGroupIntP00->isEnabled());
  // A disabled group still feeds the program.
  Choose(f.ComboBoxP00, 3);
  QTest::mouseClick(f.ButtonToC, Qt::LeftButton);
  // The group for P0.0 is disabled at this point with item 1 still selected, and the generated C
  // text must contain the line that goes with it.
  QVERIFY(f.MemoDisplay->Text().find("    P0PND=0x02;\r\n") != std::string::npos);
}

// Each row types allowed and foreign characters mixed. In "2a1x0 -1" the bit fields keep 1, 0 and
// 1, so "101" remains. The two count fields end at 99 and 123, both within 0 to 255, so that no
// range message gets in the way.
void FormTest::filtersDiscardForeignCharacters_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("kept");
  const char* const bits[] = {"EditP0", "EditP1", "EditP2"};
  for (const char* name : bits) {
    QTest::addRow("%s", name) << name << "2a1x0 -1"
                              << "101";
  }
  QTest::newRow("EditFreq") << "EditFreq"
                            << "-1. 2+3e4"
                            << "1234";
  QTest::newRow("EditT0Cnt") << "EditT0Cnt"
                             << "9z9"
                             << "99";
  // The maximum length stops typing at three characters.
  QTest::newRow("EditPWMCnt") << "EditPWMCnt"
                              << "1a23.4"
                              << "123";
}

void FormTest::filtersDiscardForeignCharacters() {
  QFETCH(QString, name);
  QFETCH(QString, typed);
  QFETCH(QString, kept);
  auto* edit = window_.form->findChild<Edit*>(name);
  QVERIFY(edit);
  TypeInto(edit, typed);
  QCOMPARE(edit->text(), kept);
  // Backspace is a control character too, but the filter has to let it through: "101" becomes
  // "10".
  QTest::keyClick(edit, Qt::Key_Backspace);
  QCOMPARE(edit->text(), kept.chopped(1));
  QVERIFY(window_.dialogs->shown.isEmpty());
}

void FormTest::filteredFieldKeysAndButtons() {
  TForm9454& f = *window_.form;
  // Ctrl with a letter or Backspace types a control character, which the filter discards: no
  // cut, paste, undo, word deletion or select-all happens, and a selection stays as it was.
  QApplication::clipboard()->setText(QStringLiteral("9"));
  TypeInto(f.EditFreq, QStringLiteral("123"));
  // The second value says whether the text is selected before the key. Cut, paste and Ctrl+K get a
  // selection, so any effect would show as a lost or replaced text. The others start with the
  // cursor after the first character and no selection, so that a select-all would show too.
  const std::pair<Qt::Key, bool> shortcuts[] = {
      {Qt::Key_Z, false}, {Qt::Key_Backspace, false}, {Qt::Key_K, true},  {Qt::Key_V, true},
      {Qt::Key_X, true},  {Qt::Key_U, false},         {Qt::Key_A, false},
  };
  for (const auto& [key, selectFirst] : shortcuts) {
    if (selectFirst) {
      f.EditFreq->selectAll();
    } else {
      f.EditFreq->deselect();
      f.EditFreq->setCursorPosition(1);
    }
    QTest::keyClick(f.EditFreq, key, Qt::ControlModifier);
    QCOMPARE(f.EditFreq->text(), QStringLiteral("123"));
    QCOMPARE(f.EditFreq->selectedText(), selectFirst ? QStringLiteral("123") : QString());
  }
  // A Delete key whose text is the DEL character deletes the next character, as Delete does.
  f.EditFreq->setCursorPosition(0);
  // The event is built by hand because its text has to be the DEL character, which lies outside
  // the digits that the field accepts. The key code must decide here, and not the text.
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
  QApplication::sendEvent(f.EditFreq, &del);
  QCOMPARE(f.EditFreq->text(), QStringLiteral("23"));
  // Shift+Insert pastes nothing into a read-only figure.
  QTest::keyClick(f.EditT0Cyc, Qt::Key_Insert, Qt::ShiftModifier);
  QCOMPARE(f.EditT0Cyc->text(), QStringLiteral("1.0245"));
  // Only the left button runs a field's click handler (which selects all).
  for (Edit* e : {f.EditFreq, f.EditP0, f.EditP1, f.EditP2, f.EditT0Cnt, f.EditPWMCnt}) {
    // The selection is cleared before each click, so text found selected afterwards can only come
    // from that click.
    for (Qt::MouseButton button : {Qt::MiddleButton, Qt::BackButton, Qt::ForwardButton}) {
      e->deselect();
      QTest::mouseClick(e, button);
      QVERIFY2(!e->hasSelectedText(), qPrintable(e->objectName()));
    }
    QTest::mouseClick(e, Qt::LeftButton);
    QCOMPARE(e->selectedText(), e->text());
  }
  QVERIFY(window_.dialogs->shown.isEmpty());
}

// Text dragged onto any field, entry or figure, is refused and changes nothing. (The events go
// through QApplication, which hands them on as a real drag's are.)
void FormTest::dropsAreRefused() {
  QMimeData mime;
  mime.setText(QStringLiteral("12345678901234567890\nabc"));
  const QList<Edit*> edits = window_.form->findChildren<Edit*>();
  // Makes sure that the search found the fields: with an empty list the loop would check nothing
  // and the test would still pass.
  QVERIFY(edits.size() >= 10);
  for (Edit* edit : edits) {
    // The byte array has to live as long as the loop body, since the failure texts use a pointer
    // into it.
    const QByteArray nameBytes = edit->objectName().toUtf8();
    const char* name = nameBytes.constData();
    const QString before = edit->text();
    const QPointF at(edit->width() / 2.0, edit->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                          Qt::NoModifier);
    // Each of the three events starts as not accepted, so an accepted one afterwards can only be
    // the work of the field or its handlers. They come in the order of a real drag: enter, move,
    // drop.
    enter.setAccepted(false);
    QApplication::sendEvent(edit, &enter);
    QVERIFY2(!enter.isAccepted(), name);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                        Qt::NoModifier);
    move.setAccepted(false);
    QApplication::sendEvent(edit, &move);
    QVERIFY2(!move.isAccepted(), name);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    drop.setAccepted(false);
    QApplication::sendEvent(edit, &drop);
    QVERIFY2(!drop.isAccepted(), name);
    QCOMPARE(edit->text(), before);
  }
  QVERIFY(window_.dialogs->shown.isEmpty());
}

void FormTest::newRadioSelectionRunsItsHandlerOnce() {
  TForm9454& f = *window_.form;
  // The frequency 400000 turns each run of the handler into one visible message, so counting
  // messages counts runs. One click and one arrow key must give exactly two, and a handler run
  // twice for one selection would show as a third.
  TypeInto(f.EditFreq, QStringLiteral("400000"));
  Choose(f.RadioGroupT0Div, 2);
  QCOMPARE(window_.dialogs->shown, QStringList{"message: 不支持的晶振频率"});
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  QCOMPARE(f.RadioGroupT0Div->ItemIndex(), 3);
  QCOMPARE(window_.dialogs->shown,
           (QStringList{"message: 不支持的晶振频率", "message: 不支持的晶振频率"}));
}

namespace {

// Makes a window under the given default locale; the C locale is back when it goes.
class LocaleWindow {
 public:
  // The default locale is set before the window is made, because a top-level widget takes its
  // locale from the default at that time. The dialogs are only referred to, so they must outlive
  // this object.
  LocaleWindow(const QLocale& locale, RecordingDialogs& dialogs) {
    QLocale::setDefault(locale);
    form = std::make_unique<TForm9454>(dialogs);
    form->show();
  }
  ~LocaleWindow() {
    // The window goes first, so that it never sees the default locale change while it exists. The
    // members alone would be destroyed too late for that, after this body has run.
    form.reset();
    QLocale::setDefault(QLocale::c());
  }
  std::unique_ptr<TForm9454> form;
};

}  // namespace

void FormTest::commaLocaleReadsAndShowsCommas() {
  // The fixture's window was made under the C locale, so it is dropped and a new one is made under
  // the locale to be tested. The local window is gone again before cleanup() runs.
  window_.form.reset();
  LocaleWindow window(QLocale(QLocale::German, QLocale::Germany), *window_.dialogs);
  TForm9454& f = *window.form;
  QCOMPARE(f.locale().decimalPoint(), QStringLiteral(","));
  // The paste keeps the eight characters the field takes; "9999999," reads as 9999999.
  PasteInto(f.EditFreq, QStringLiteral("9999999,5"));
  QCOMPARE(f.EditFreq->text(), QStringLiteral("9999999,"));
  // With 9999999 Hz the PWM clock is 9999999 / 64, and dividing by 64 again gives 2441.406 Hz. The
  // duty of count 4 is 4 / 4 = 1 step of 64, or 1.5625 percent.
  TypeInto(f.EditPWMCnt, QStringLiteral("4"));
  QCOMPARE(f.EditPW->text(), QStringLiteral("1,5625"));
  QCOMPARE(f.EditPF->text(), QStringLiteral("2441,40600585938"));
  TypeInto(f.EditT0Cnt, QStringLiteral("1"));
  // 9999999 / 4096 is cut to 2441 Hz, so two counts at 2.441 kHz last about 0.8193 ms, and the
  // rate is half of 2.441 kHz.
  QCOMPARE(f.EditT0Cyc->text(), QStringLiteral("0,819336354732513"));
  QCOMPARE(f.EditT0Freq->text(), QStringLiteral("1,22049999237061"));
  QVERIFY(window_.dialogs->shown.isEmpty());
  // A point is no decimal separator there.
  PasteInto(f.EditFreq, QStringLiteral("400000.5"));
  QCOMPARE(window_.dialogs->shown,
           QStringList{"error: '400000.5' is not a valid floating point value."});
}

void FormTest::nonAsciiDecimalPointFallsBackToPoint() {
  window_.form.reset();
  LocaleWindow window(QLocale(QLocale::Persian, QLocale::Iran), *window_.dialogs);
  TForm9454& f = *window.form;
  const QString point = f.locale().decimalPoint();
  // Confirms the ground of the test: the locale's decimal point must be something other than one
  // ASCII character. Should the locale data ever change, the test fails here and not at a figure
  // further down.
  QVERIFY2(point.size() != 1 || point.front().unicode() >= 0x80, qPrintable(point));
  TypeInto(f.EditT0Cnt, QStringLiteral("1"));
  QCOMPARE(f.EditT0Cyc->text(), QStringLiteral("2.04918026924133"));
  TypeInto(f.EditPWMCnt, QStringLiteral("4"));
  QCOMPARE(f.EditPW->text(), QStringLiteral("1.5625"));
  // The same text that is an error under the German locale must be read without complaint here,
  // where the point serves as the separator.
  PasteInto(f.EditFreq, QStringLiteral("400000.5"));
  QVERIFY(window_.dialogs->shown.isEmpty());
}

void FormTest::controlLayerLayout() {
  // Qt places the rows of the list only when it is shown, so the popup is opened and awaited
  // before they are measured.
  TForm9454& f = *window_.form;
  // Drop-down lists open with rows 13 pixels high.
  f.ComboBoxP26->showPopup();
  QAbstractItemView* view = f.ComboBoxP26->view();
  QTRY_VERIFY(view->isVisible());
  for (int row = 0; row < f.ComboBoxP26->count(); ++row) {
    QCOMPARE(view->visualRect(view->model()->index(row, 0)).height(), 13);
  }
  f.ComboBoxP26->hidePopup();
  // A radio group's items share the space below its caption evenly, in one column.
  const struct {
    RadioGroup* group;
    QRect first, last;
  } groups[] = {
      {f.RadioGroupClock, {4, 15, 87, 21}, {4, 78, 87, 21}},
      {f.RadioGroupdiv, {4, 15, 87, 17}, {4, 66, 87, 17}},
      {f.RadioGroupirq, {4, 14, 87, 19}, {4, 33, 87, 19}},
      {f.RadioGroupADCPin, {4, 17, 87, 20}, {4, 197, 87, 20}},
  };
  for (const auto& g : groups) {
    QCOMPARE(g.group->Buttons().front()->geometry(), g.first);
    QCOMPARE(g.group->Buttons().back()->geometry(), g.last);
  }
}

void FormTest::controlShortcutsDoNothingButMenuPasteWorks() {
  TForm9454& f = *window_.form;
  QApplication::clipboard()->setText(QStringLiteral("11"));
  f.EditP1->setFocus();
  f.EditP1->setCursorPosition(8);
  QTest::keyClick(f.EditP1, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(f.EditP1, Qt::Key_X, Qt::ControlModifier);
  QTest::keyClick(f.EditP1, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(f.EditP1, Qt::Key_Return);
  QCOMPARE(f.EditP1->text(), QStringLiteral("00000000"));
  // The context menu's paste goes around the filter and the length limit keeps it to 8.
  f.EditP1->selectAll();
  QApplication::clipboard()->setText(QStringLiteral("2a2a2a2a2a"));
  QMenu* menu = OpenContextMenu(f.EditP1);
  QVERIFY(menu);
  QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
  QVERIFY(paste);
  paste->trigger();
  menu->close();
  QCOMPARE(f.EditP1->text(), QStringLiteral("2a2a2a2a"));
  // Shift+Insert pastes too. A single-line field takes the text up to its first line break,
  // and a character GBK lacks arrives as '?'.
  f.EditP1->selectAll();
  // The emoji takes two UTF-16 units but must arrive as a single '?'. The tab stays, and nothing
  // after the line break is taken.
  QApplication::clipboard()->setText(QStringLiteral("1\U0001F600\t1\r\n0000"));
  QTest::keyClick(f.EditP1, Qt::Key_Insert, Qt::ShiftModifier);
  QCOMPARE(f.EditP1->text(), QStringLiteral("1?\t1"));
  // ... and ends at a NUL.
  f.EditP1->selectAll();
  // The length is given because the text has a NUL inside: 1, 0, NUL, 1, 1 make five bytes. The
  // literal is split after \0, since the digits that follow would otherwise be read as part of the
  // same octal escape.
  QApplication::clipboard()->setText(
      QString::fromUtf8("10\0"
                        "11",
                        5));
  QTest::keyClick(f.EditP1, Qt::Key_Insert, Qt::ShiftModifier);
  QCOMPARE(f.EditP1->text(), QStringLiteral("10"));
  // Code writes a text whole, whatever the limit; typing then cannot make it longer.
  f.EditP1->SetText("0101010101");
  QCOMPARE(f.EditP1->text(), QStringLiteral("0101010101"));
  f.EditP1->setCursorPosition(10);
  QTest::keyClicks(f.EditP1, QStringLiteral("1"));
  QCOMPARE(f.EditP1->text(), QStringLiteral("0101010101"));
}

// The translated row needs Qt's own zh_CN file in Qt's translations folder, and it fails at
// loading if the file is not there.
void FormTest::menuPasteIsFoundWhateverItsLabel_data() {
  QTest::addColumn<QString>("translation");  // Qt's own texts as the program loads them, or none
  QTest::addColumn<QString>("pasteLabel");   // part of the paste entry's label in that language
  QTest::newRow("untranslated") << QString() << "Paste";
  QTest::newRow("zh_CN") << QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                                QStringLiteral("/qtbase_zh_CN.qm")
                         << "粘贴";
}

void FormTest::menuPasteIsFoundWhateverItsLabel() {
  QFETCH(QString, translation);
  QFETCH(QString, pasteLabel);
  QTranslator translator;
  if (!translation.isEmpty()) {
    QVERIFY2(translator.load(translation), qPrintable(translation));
    // The window is open already when the translator is installed, but the context menu is built
    // later, on the click, so its labels are in the new language.
    QVERIFY(QApplication::installTranslator(&translator));
  }
  TForm9454& f = *window_.form;
  f.EditFreq->selectAll();
  QApplication::clipboard()->setText(QStringLiteral("12\U0001F600\r\n3"));
  QMenu* menu = OpenContextMenu(f.EditFreq);
  QVERIFY(menu);
  // The entry is looked up by object name, which does not change with the language. Exactly one
  // must exist, so the window's own paste may not sit beside Qt's.
  const QList<QAction*> pastes = menu->findChildren<QAction*>(QStringLiteral("edit-paste"));
  QCOMPARE(pastes.size(), 1);
  QVERIFY2(pastes.front()->text().contains(pasteLabel), qPrintable(pastes.front()->text()));
  pastes.front()->trigger();
  menu->close();
  // In the untranslated row nothing was installed, and the call then does nothing.
  QApplication::removeTranslator(&translator);
  // The window's own paste: one line, a character GBK lacks as '?', and the change handler ran.
  QCOMPARE(f.EditFreq->text(), QStringLiteral("12?"));
  QCOMPARE(window_.dialogs->shown,
           QStringList{"error: '12?' is not a valid floating point value."});
}

void FormTest::menuShowsNoShortcutTheFilterDiscards_data() {
  QTest::addColumn<QString>("translation");
  QTest::newRow("untranslated") << QString();
  QTest::newRow("zh_CN") << QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                                QStringLiteral("/qtbase_zh_CN.qm");
}

void FormTest::menuShowsNoShortcutTheFilterDiscards() {
  QFETCH(QString, translation);
  QTranslator translator;
  if (!translation.isEmpty()) {
    QVERIFY2(translator.load(translation), qPrintable(translation));
    QVERIFY(QApplication::installTranslator(&translator));
  }
  // Whether Qt shows shortcuts in context menus depends on the platform. They are turned on here,
  // as otherwise the entries expected without one would prove nothing.
  QCoreApplication::setAttribute(Qt::AA_DontShowShortcutsInContextMenus, false);
  QApplication::clipboard()->setText(QStringLiteral("1"));
  TForm9454& f = *window_.form;
  // Ctrl+letter types a control character, which a filtered field discards; a read-only figure
  // has no filter and takes its shortcuts.
  const struct {
    Edit* edit;
    const char* entry;  // Qt's untranslated label, without its shortcut
    QKeySequence::StandardKey key;
    bool shown;
  } cases[] = {
      {f.EditP1, "&Paste", QKeySequence::Paste, false},
      {f.EditP1, "&Copy", QKeySequence::Copy, false},
      {f.EditP1, "Cu&t", QKeySequence::Cut, false},
      {f.EditP1, "&Undo", QKeySequence::Undo, false},
      {f.EditT0Cnt, "Select All", QKeySequence::SelectAll, false},
      {f.EditT0Cyc, "&Copy", QKeySequence::Copy, true},
      {f.EditT0Cyc, "Select All", QKeySequence::SelectAll, true},
  };
  for (const auto& c : cases) {
    // The label is translated with the texts in force for the row, so one table of English labels
    // serves both languages.
    const QString entry = QCoreApplication::translate("QLineEdit", c.entry);
    QMenu* menu = OpenContextMenu(c.edit);
    QVERIFY2(menu, qPrintable(c.edit->objectName()));
    QStringList labels;
    for (const QAction* a : menu->actions()) {
      // Qt writes an entry as label, tab, shortcut. Only the part before the tab is compared, so
      // an entry is found with or without its shortcut, but the whole text is kept for the check.
      if (a->text().section(QLatin1Char('\t'), 0, 0) == entry) labels << a->text();
    }
    // The texts were copied before this, as the menu may be deleted once it is closed.
    menu->close();
    // The copy entry of EditT0Cyc must have the tab and the platform's name for the shortcut after
    // its label, while that of EditP1 must be the bare label. Comparing lists of one item also
    // rules out a second entry with the same label.
    const QString expected =
        c.shown ? entry + QLatin1Char('\t') + QKeySequence(c.key).toString(QKeySequence::NativeText)
                : entry;
    QCOMPARE(labels, QStringList{expected});
  }
  QApplication::removeTranslator(&translator);
}

namespace {
// Qt's message handler is a plain function and cannot carry a list of its own, so it reaches the
// test's list through this pointer. The pointer must be set for as long as the handler is
// installed.
QStringList* qtMessages = nullptr;
void NoteQtMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
  qtMessages->append(text);
}
}  // namespace

void FormTest::qtTranslationComesFromQtsFolderAndIsOptional() {
  const QString paste = QStringLiteral("&Paste");
  QStringList messages;
  qtMessages = &messages;
  // From here on Qt's messages go into the list and are not printed. The earlier handler is put
  // back before the pointer is cleared, because a message coming between the two would be appended
  // through null.
  const QtMessageHandler previous = qInstallMessageHandler(NoteQtMessage);
  QTemporaryDir empty;
  QVERIFY(empty.isValid());
  // Without the file: nothing installed, nothing said, Qt's texts stay English.
  QVERIFY(!pinloom::app::InstallQtTranslation(*qApp, empty.path()));
  QCOMPARE(QCoreApplication::translate("QLineEdit", "&Paste"), paste);
  QVERIFY(pinloom::app::InstallQtTranslation(*qApp));
  const QString translated = QCoreApplication::translate("QLineEdit", "&Paste");
  // The translator is found as a direct child of the application. Deleting it also uninstalls it,
  // so the tests that follow get English texts, which the check below confirms.
  qDeleteAll(qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly));
  qInstallMessageHandler(previous);
  qtMessages = nullptr;
  QVERIFY2(translated.contains(QStringLiteral("粘贴")), qPrintable(translated));
  QCOMPARE(QCoreApplication::translate("QLineEdit", "&Paste"), paste);
  QCOMPARE(messages, QStringList());
}

void FormTest::clickSelectsAllSoTypingReplaces() {
  TForm9454& f = *window_.form;
  // The click lands near the left edge and not in the middle, yet the whole text must be selected,
  // so that the single 8 typed next replaces 4000000.
  QTest::mouseClick(f.EditFreq, Qt::LeftButton, {}, QPoint(3, 10));
  QCOMPARE(f.EditFreq->selectedText(), QStringLiteral("4000000"));
  QTest::keyClicks(f.EditFreq, QStringLiteral("8"));
  QCOMPARE(f.EditFreq->text(), QStringLiteral("8"));
  for (Edit* e : {f.EditP0, f.EditP1, f.EditP2, f.EditT0Cnt, f.EditPWMCnt}) {
    QTest::mouseClick(e, Qt::LeftButton);
    QCOMPARE(e->selectedText(), e->text());
  }
}

void FormTest::textSetByTheProgramShowsFromItsFirstCharacter() {
  TForm9454& f = *window_.form;
  // A count of 255 gives figures of many digits, such as 262.295074462891. With the cursor at 0
  // the field shows the leading digits and not the end of the number.
  TypeInto(f.EditT0Cnt, QStringLiteral("255"));
  TypeInto(f.EditPWMCnt, QStringLiteral("255"));
  for (Edit* figure : {f.EditT0Cyc, f.EditT0Freq, f.EditPW, f.EditPF}) {
    QVERIFY2(figure->text().size() > 2, qPrintable(figure->objectName()));
    QVERIFY2(figure->cursorPosition() == 0, qPrintable(figure->objectName()));
  }
  // Sources 3 and 2 are the ones that preset the frequency, so both write into the field while the
  // user is elsewhere.
  for (int source : {3, 2}) {
    Choose(f.RadioGroupClock, source);
    QCOMPARE(f.EditFreq->cursorPosition(), 0);
  }
  // Where the user is typing, the cursor stays where the user put it, also through a reset.
  TypeInto(f.EditFreq, QStringLiteral("400"));
  // Typing 12 after the first digit of 400 gives 41200 with the cursor at 1 + 2 = 3. A handler
  // that wrote the text back, or moved the cursor, after the first key would put the 2 in another
  // place.
  f.EditFreq->setCursorPosition(1);
  QTest::keyClicks(f.EditFreq, QStringLiteral("12"));
  QCOMPARE(f.EditFreq->text(), QStringLiteral("41200"));
  QCOMPARE(f.EditFreq->cursorPosition(), 3);
  TypeInto(f.EditT0Cnt, QStringLiteral("25"));
  f.EditT0Cnt->setCursorPosition(1);
  // The 9 makes 295, which is out of range, so the text is set to 255. The cursor must still stand
  // after the typed digit, at 2.
  QTest::keyClicks(f.EditT0Cnt, QStringLiteral("9"));
  QCOMPARE(f.EditT0Cnt->text(), QStringLiteral("255"));
  QCOMPARE(f.EditT0Cnt->cursorPosition(), 2);
  TypeInto(f.EditFreq, QStringLiteral("10000001"));
  QCOMPARE(f.EditFreq->text(), QStringLiteral("10000000"));
  QCOMPARE(f.EditFreq->cursorPosition(), 8);
}

void FormTest::frequencyIsCappedAtTenMegahertz() {
  TForm9454& f = *window_.form;
  // The limit itself is allowed. One hertz more brings the message and puts the limit in the
  // field, and since only the last key goes above it, one message is shown.
  TypeInto(f.EditFreq, QStringLiteral("10000000"));
  QVERIFY(window_.dialogs->shown.isEmpty());
  TypeInto(f.EditFreq, QStringLiteral("10000001"));
  QCOMPARE(window_.dialogs->shown, QStringList{"message: S3F9454时钟最高支持10MHz"});
  QCOMPARE(f.EditFreq->text(), QStringLiteral("10000000"));
  window_.dialogs->shown.clear();
  QTest::mouseClick(f.EditFreq, Qt::LeftButton);
  QTest::keyClick(f.EditFreq, Qt::Key_Backspace);
  QCOMPARE(f.EditFreq->text(), QString());
  // Emptying the field is a normal step of typing a new value, so it must not bring up a box.
  QVERIFY(window_.dialogs->shown.isEmpty());
}

void FormTest::figuresFollowCountAndDivider_data() {
  QTest::addColumn<QString>("freq");
  QTest::addColumn<int>("divider");
  QTest::addColumn<QString>("count");
  QTest::addColumn<QString>("period");
  QTest::addColumn<QString>("rate");
  QTest::addColumn<QString>("duty");
  QTest::addColumn<QString>("pwmRate");
  // 4000000 / 4096 is 976.56, cut to 976 Hz. That makes the rate 0.976 kHz and the period 1 /
  // 0.976 = 1.02459 ms. The odd last digits are those of single precision shown with 15 digits.
  QTest::newRow("default") << "4000000" << 0 << "0"
                           << "1.02459013462067"
                           << "0.976000010967255"
                           << "0"
                           << "0";
  // The period counts 255 + 1 steps: 256 x 1.02459 = 262.295 ms. The duty drops the two low bits
  // of the count: 255 / 4 gives 63, and 63 / 64 is 98.4375 percent.
  QTest::newRow("255") << "4000000" << 0 << "255"
                       << "262.295074462891"
                       << "0.00381250004284084"
                       << "98.4375"
                       << "976.5625";
  QTest::newRow("fosc") << "4000000" << 3 << "0"
                        << "0.000250000011874363"
                        << "3999.99975585938"
                        << "0"
                        << "0";
  // 3200000 / 256 is 12500 Hz, so 100 steps last 8 ms. For the duty 99 / 4 gives 24, and 24 / 64
  // is 37.5 percent. The PWM rate is 3200000 / 64 / 64 = 781.25.
  QTest::newRow("3.2M") << "3200000" << 1 << "99"
                        << "8"
                        << "0.125"
                        << "37.5"
                        << "781.25";
  // The period is 0.0001 ms in single precision, small enough for the figure to switch to exponent
  // form.
  QTest::newRow("10M") << "10000000" << 3 << "0"
                       << "9.99999974737875E-5"
                       << "10000"
                       << "0"
                       << "0";
  // Counts below 4 give no duty and only a part of the PWM rate: count 1 shows a quarter of
  // 976.5625, and count 0 shows 0.
  QTest::newRow("count 1") << "4000000" << 0 << "1"
                           << "2.04918026924133"
                           << "0.488000005483627"
                           << "0"
                           << "244.140625";
}

void FormTest::figuresFollowCountAndDivider() {
  QFETCH(QString, freq);
  QFETCH(int, divider);
  QFETCH(QString, count);
  QFETCH(QString, period);
  QFETCH(QString, rate);
  QFETCH(QString, duty);
  QFETCH(QString, pwmRate);
  TForm9454& f = *window_.form;
  TypeInto(f.EditFreq, freq);
  // Item 0 is selected from the start, and a click on it would run nothing. Frequency and divider
  // are set before the counts, so the figures computed last use all the values of the row.
  if (divider != 0) Choose(f.RadioGroupT0Div, divider);
  for (Edit* edit : {f.EditT0Cnt, f.EditPWMCnt}) {
    QTest::mouseClick(edit, Qt::LeftButton);
    // Emptying the field first makes the typed count a real change even where it equals the text
    // that was there.
    QTest::keyClick(edit, Qt::Key_Backspace);  // an empty count computes nothing
    QTest::keyClicks(edit, count);
  }
  QCOMPARE(f.EditT0Cyc->text(), period);
  QCOMPARE(f.EditT0Freq->text(), rate);
  QCOMPARE(f.EditPW->text(), duty);
  QCOMPARE(f.EditPF->text(), pwmRate);
  QVERIFY(window_.dialogs->shown.isEmpty());
}

void FormTest::pwmClockShowsBaseRate() {
  TForm9454& f = *window_.form;
  const char* expected[] = {"976.5625", "7812.5", "31250", "62500"};
  // Item 0 comes last because it is the default, and choosing it first would run no handler. The
  // rates are 4000000 divided by the item's divider and by 64, so fosc/8 gives 7812.5.
  for (int item : {1, 2, 3, 0}) {
    Choose(f.RadioGroupPWM, item);
    QCOMPARE(f.EditPF->text(), QString::fromLatin1(expected[item]));
  }
  // Choosing a clock shows the full rate whatever the count is, while typing a count scales it
  // below 4: count 3 gives three quarters of 7812.5, which is 5859.375.
  TypeInto(f.EditPWMCnt, QStringLiteral("2"));
  Choose(f.RadioGroupPWM, 1);
  QCOMPARE(f.EditPF->text(), QStringLiteral("7812.5"));
  TypeInto(f.EditPWMCnt, QStringLiteral("3"));
  QCOMPARE(f.EditPF->text(), QStringLiteral("5859.375"));
}

void FormTest::countAboveRangeResetsAndRecomputes() {
  TForm9454& f = *window_.form;
  TypeInto(f.EditT0Cnt, QStringLiteral("256"));
  QCOMPARE(window_.dialogs->shown, QStringList{"message: 取值范围：0~255"});
  QCOMPARE(f.EditT0Cnt->text(), QStringLiteral("255"));
  QCOMPARE(f.EditT0Cyc->text(), QStringLiteral("262.295074462891"));
  window_.dialogs->shown.clear();
  // Typing a low frequency shows nothing by itself. The box appears once a T0 figure is computed
  // from it, as the paste below brings about.
  TypeInto(f.EditFreq, QStringLiteral("499999"));
  PasteInto(f.EditT0Cnt, QStringLiteral("999"));
  // The order shows the path: the count is first reported and reset to 255, and that new text then
  // starts a calculation, which refuses the frequency. The old figure stays.
  QCOMPARE(window_.dialogs->shown,
           (QStringList{"message: 取值范围：0~255", "message: 不支持的晶振频率"}));
  QCOMPARE(f.EditT0Cyc->text(), QStringLiteral("262.295074462891"));
  window_.dialogs->shown.clear();
  TypeInto(f.EditPWMCnt, QStringLiteral("256"));
  QCOMPARE(window_.dialogs->shown, QStringList{"message: 取值范围：0~255"});
  // The figure is that of the reset count 255. The low frequency is still in place, but no second
  // message comes from the PWM side.
  QCOMPARE(f.EditPW->text(), QStringLiteral("98.4375"));
}

void FormTest::generationRefillsInOrderWithTwoMessages() {
  TForm9454& f = *window_.form;
  // Empties the fields so that generating has to fill them in again. The frequency is typed last,
  // when the counts are empty, so no calculator runs on it before the button is pressed.
  for (Edit* e : {f.EditP0, f.EditP1, f.EditP2, f.EditT0Cnt, f.EditPWMCnt}) {
    QTest::mouseClick(e, Qt::LeftButton);
    QTest::keyClick(e, Qt::Key_Backspace);
  }
  TypeInto(f.EditFreq, QStringLiteral("400000"));
  QVERIFY(window_.dialogs->shown.isEmpty());
  QTest::mouseClick(f.ButtonRun, Qt::LeftButton);
  // The first message is the T0 calculator's, set off when the empty count is filled in while the
  // frequency is still 400000. The second comes when the frequency itself is replaced. Filling in
  // the frequency before the count would lose the first message.
  QCOMPARE(window_.dialogs->shown,
           (QStringList{"message: 不支持的晶振频率", "message: 不支持的时钟频率，默认频率为4MHz"}));
  QCOMPARE(f.EditFreq->text(), QStringLiteral("4000000"));
  for (Edit* e : {f.EditP0, f.EditP1, f.EditP2}) QCOMPARE(e->text(), QStringLiteral("00000000"));
  QCOMPARE(f.EditT0Cnt->text(), QStringLiteral("0"));
  QCOMPARE(f.EditPWMCnt->text(), QStringLiteral("0"));
  // After the refill the program has to equal the one made from untouched defaults.
  QCOMPARE(MemoBytes(f), Golden("default.src"));
}

void FormTest::pastedNonNumberEndsInOneErrorBox() {
  TForm9454& f = *window_.form;
  // Only a paste can bring the letter in, since typing drops it. The change handler reads the
  // field as a floating point value without an exponent, and generating reads it as an integer, so
  // the same text gives two different error texts.
  PasteInto(f.EditFreq, QStringLiteral("4e6"));
  QCOMPARE(window_.dialogs->shown,
           QStringList{"error: '4e6' is not a valid floating point value."});
  QCOMPARE(f.EditFreq->text(), QStringLiteral("4e6"));
  window_.dialogs->shown.clear();
  QTest::mouseClick(f.ButtonRun, Qt::LeftButton);
  QCOMPARE(window_.dialogs->shown, QStringList{"error: '4e6' is not a valid integer value."});
  // The error ends the generation before anything is written, so the memo stays empty and there is
  // nothing to save.
  QVERIFY(f.MemoDisplay->Text().empty());
  QVERIFY(!f.ButtonSave->isEnabled());
}

void FormTest::generateButtonsGiveGoldenPrograms() {
  TForm9454& f = *window_.form;
  QTest::mouseClick(f.ButtonRun, Qt::LeftButton);
  QCOMPARE(MemoBytes(f), Golden("default.src"));
  // ButtonToB is enabled after the assembly program only, and the C program disables it again. The
  // proposed file name changes with the kind of program shown last.
  QVERIFY(f.ButtonToB->isEnabled());
  QVERIFY(f.ButtonSave->isEnabled());
  QCOMPARE(f.ProposedFileName(), QStringLiteral("VOVEda.src"));
  QTest::mouseClick(f.ButtonToC, Qt::LeftButton);
  QCOMPARE(MemoBytes(f), Golden("default.c"));
  QVERIFY(!f.ButtonToB->isEnabled());
  QVERIFY(f.ButtonSave->isEnabled());
  QCOMPARE(f.ProposedFileName(), QStringLiteral("VOVEda.c"));
  QVERIFY(window_.dialogs->shown.isEmpty());
  // Generating reads the figures nowhere: the defaults produced a run of no calculator.
  QCOMPARE(f.EditT0Cyc->text(), QStringLiteral("1.0245"));
}

void FormTest::failedGenerationLeavesWindowAsItWas() {
  TForm9454& f = *window_.form;
  // Assembly is generated first and C is then made to fail, because the two leave different
  // states: had the failed run got through in part, the button and the proposed name would show
  // it.
  QTest::mouseClick(f.ButtonRun, Qt::LeftButton);
  const std::string program = f.MemoDisplay->Text();
  PasteInto(f.EditP2, QStringLiteral("1o1"));
  QTest::mouseClick(f.ButtonToC, Qt::LeftButton);
  QCOMPARE(window_.dialogs->shown, QStringList{"error: '1o1' is not a valid integer value."});
  QCOMPARE(f.MemoDisplay->Text(), program);
  QVERIFY(f.ButtonToB->isEnabled());
  QCOMPARE(f.ProposedFileName(), QStringLiteral("VOVEda.src"));
}

void FormTest::enterAndEscapeDoNotCloseTheWindow() {
  TForm9454& f = *window_.form;
  // Escape and Return go to a field and Escape also to a button. The empty memo shows that Return
  // in the field did not press a button either.
  f.EditFreq->setFocus();
  QTest::keyClick(f.EditFreq, Qt::Key_Escape);
  QTest::keyClick(f.EditFreq, Qt::Key_Return);
  f.ButtonRun->setFocus();
  QTest::keyClick(f.ButtonRun, Qt::Key_Escape);
  QVERIFY(f.isVisible());
  QVERIFY(f.MemoDisplay->Text().empty());
}

void FormTest::everyControlHasAnAccessibleName() {
  const auto widgets = window_.form->findChildren<QWidget*>();
  for (QWidget* w : widgets) {
    // Left out are widgets that cannot take the focus, those without a name and the labels, which
    // are read through their own text.
    if (!w->focusPolicy() || w->objectName().isEmpty() || qobject_cast<QLabel*>(w)) continue;
    // Qt gives names with this prefix to the inner parts of its own widgets.
    if (w->objectName().startsWith(QLatin1String("qt_"))) continue;
    // A button needs no separate name where it has a text, because Qt offers that text as its
    // accessible name.
    const bool named =
        !w->accessibleName().isEmpty() ||
        (qobject_cast<QAbstractButton*>(w) && !static_cast<QAbstractButton*>(w)->text().isEmpty());
    QVERIFY2(named, qPrintable(w->objectName()));
  }
}

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // The expected figures are written with a decimal point, so the default locale is fixed before
  // any window is made, and the tests give the same result on a machine set to another language.
  QLocale::setDefault(QLocale::c());
  FormTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "form_test.moc"
