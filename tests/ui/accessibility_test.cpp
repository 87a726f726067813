// What a screen reader hears of the window and what a keyboard alone can do in it.
#include "accessibility/accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <map>

#include "assets/package_pins.h"
#include "dialogs/dialogs.h"
#include "tests/support/platform.h"
#include "tests/support/window_fixture.h"
#include "window/form9454.h"

using pinloom::controls::RadioGroup;
using pinloom::window::TForm9454;

namespace {

// What one widget is expected to announce. An empty description also matches a null string, so {}
// means that the widget must offer none.
struct Spoken {
  QAccessible::Role role;
  QString name;
  QString description;
};

// Qt caches and owns the returned interface, so callers must not delete it. It can be null for an
// object without accessibility support.
QAccessibleInterface* Interface(QObject* object) {
  return QAccessible::queryAccessibleInterface(object);
}

// What a screen reader announces as the control's name: the label tied to it as its buddy,
// else its own name.
QString SpokenName(QAccessibleInterface* iface) {
  // Relations to objects other than a QLabel are passed over, and the first label found wins.
  for (const auto& [label, relation] : iface->relations(QAccessible::Label)) {
    if (qobject_cast<QLabel*>(label->object())) return label->text(QAccessible::Name);
  }
  return iface->text(QAccessible::Name);
}

// What is wrong with how LINE's interface tells its text TOLD, if anything: the text whole, in
// one run of attributes from its start to its end wherever it is asked, and the selection the
// line has.
QString TellsWhole(QLineEdit* line, const QString& told) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(line);
  QAccessibleTextInterface* text = iface->textInterface();
  if (!text) return QStringLiteral("no text interface");
  const int length = static_cast<int>(line->text().size());
  QStringList wrong;
  if (iface->text(QAccessible::Value) != told) wrong << "value " + iface->text(QAccessible::Value);
  if (text->text(0, length) != told) wrong << "text " + text->text(0, length);
  if (text->characterCount() != length) wrong << QStringLiteral("count %1").arg(length);
  for (int offset : {0, length / 2, length - 1, length}) {
    int start = -1, end = -1;
    text->attributes(offset, &start, &end);
    if (start != 0 || end != length)
      wrong << QStringLiteral("attributes at %1: %2 to %3").arg(offset).arg(start).arg(end);
  }
  if (text->selectionCount() != (line->hasSelectedText() ? 1 : 0)) wrong << "selection count";
  return wrong.join(QStringLiteral("; "));
}

// Every radio group of the window, in tab order.
std::vector<RadioGroup*> Groups(TForm9454& f) {
  // The pointers belong to one form, and init() builds a new form per test, so the list is
  // gathered afresh on each call.
  return {f.RadioGroupClock,  f.RadioGrouplvr,    f.RadioGroupdiv,    f.RadioGroupirq,
          f.RadioGroupT0Div,  f.RadioGroupT0Int,  f.RadioGroupIntP01, f.RadioGroupWDDiv,
          f.RadioGroupWDRun,  f.RadioGroupIntP00, f.RadioGroupPWM,    f.RadioGroupPWMInt,
          f.RadioGroupPWMRld, f.RadioGroupADCDiv, f.RadioGroupADCPin, f.RadioGroupPWMCnt};
}

// ButtonExit has to stay last: pressing it closes the window, and the Enter test presses the
// buttons in this order.
std::vector<QPushButton*> Buttons(TForm9454& f) {
  return {f.ButtonToC, f.ButtonRun, f.ButtonToB, f.ButtonSave, f.ButtonAbout, f.ButtonExit};
}

// An event as a screen reader gets it: what it is about, and that control's name at that moment
// and the text the event tells: inserted text, the new description, an announcement.
struct Told {
  QAccessible::Event type;
  QObject* object;
  QString name;
  QString text;
};

// Every event the window sends to the accessibility bus while the test listens.
std::vector<Told> told;

void Listen(QAccessibleEvent* event) {
  QAccessibleInterface* iface = event->accessibleInterface();
  Told entry{
      event->type(), event->object(), iface ? iface->text(QAccessible::Name) : QString(), {}};
  if (event->type() == QAccessible::TextInserted)
    entry.text = static_cast<QAccessibleTextInsertEvent*>(event)->textInserted();
  if (event->type() == QAccessible::DescriptionChanged && iface)
    entry.text = iface->text(QAccessible::Description);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  if (event->type() == QAccessible::Announcement)
    entry.text = static_cast<QAccessibleAnnouncementEvent*>(event)->message();
#endif
  told.push_back(entry);
}

// The events of one kind about one control, in order.
std::vector<Told> ToldOf(const QObject* object, QAccessible::Event type) {
  std::vector<Told> found;
  for (const Told& entry : told)
    if (entry.object == object && entry.type == type) found.push_back(entry);
  return found;
}

// The event that tells a list's new item on the Qt the test runs on: inserted text on Qt 6.4;
// on Qt 6.8 Qt's announcement where the program is built with 6.8, else a passing description.
QAccessible::Event ItemEvent() {
  if (QLibraryInfo::version() < QVersionNumber(6, 8)) return QAccessible::TextInserted;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  return QAccessible::Announcement;
#else
  return QAccessible::DescriptionChanged;
#endif
}

// Whether results are told by Qt's own announcement (as a list's item is), not by a notice shown.
bool AnnouncedByQt() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  return ItemEvent() == QAccessible::Announcement;
#else
  return false;
#endif
}

// The items told of LIST, in order.
QStringList ItemsTold(const QObject* list) {
  QStringList items;
  for (const Told& entry : ToldOf(list, ItemEvent())) {
    if (!entry.text.isEmpty()) items << entry.text;
  }
  return items;
}

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  // A listener stands in for the bus: events reach it as they would reach the bridge.
  void initTestCase() {
    QAccessible::installUpdateHandler(Listen);
    QVERIFY2(QAccessible::isActive(), "the test window system (QT_QPA_PLATFORM=pinloomtest)");
  }
  void init() {
    QVERIFY(window_.Open());
    told.clear();
  }
  void cleanup() { QCOMPARE(window_.Close(), QStringList()); }

  void everyControlIsSpokenOnceByItsLabel();
  void pictureDescribesEveryPin();
  void tabAndShiftTabEnterEachRadioGroupOnItsSelection();
  void focusFollowsASelectionFromCode();
  void enterPressesEachButtonAndNothingElse();
  void focusFrameIsPaintedFromTheFirstFrame();
  void framedControlsShowTheFocusSteadilyOnScreen_data();
  void framedControlsShowTheFocusSteadilyOnScreen();
  void fieldsReportTheirWholeTextInOneRun();
  void textRangesAndSelectionsKeepTheirOffsets_data();
  void textRangesAndSelectionsKeepTheirOffsets();
  void qtsOwnLineEditsTellTheirWholeText_data();
  void qtsOwnLineEditsTellTheirWholeText();
  void saveDialogTellsItsFileNameWhole();
  void entrySelectionIsNotReportedButTheUsersIs();
  void editsByAnAssistiveToolRunTheFieldsHandler();
  void editsByAnAssistiveToolKeepTheirOffsets_data();
  void editsByAnAssistiveToolKeepTheirOffsets();
  void listsReportTheirItemAndEachChange();
  void aPickFromTheOpenListIsSpokenOnceByTheFocus();
  void radioItemsAreNotLabelledByTheirGroup();
  void radioItemActionsSelectTheItem_data();
  void radioItemActionsSelectTheItem();
  void pictureIsAKeyboardStopAfterTheMessageWindow();
  void lineCountCountsLinesNotBreaks_data();
  void lineCountCountsLinesNotBreaks();
  void resultsAreAnnouncedWithTheirLineCount();

 private:
  pinloom::test::WindowFixture window_;
};

void AccessibilityTest::everyControlIsSpokenOnceByItsLabel() {
  TForm9454& f = *window_.form;
  const QString bits = QStringLiteral("0 或 1，8 位");
  const QString count = QStringLiteral("数字，0 到 255");
  std::map<QWidget*, Spoken> expected{
      {&f, {QAccessible::Window, QStringLiteral("Pinloom"), {}}},
      {f.EditFreq, {QAccessible::EditableText, "振荡频率 Hz", "数字，最多 8 位"}},
      {f.EditP0, {QAccessible::EditableText, "IO端口初始化 P0", bits}},
      {f.EditP1, {QAccessible::EditableText, "IO端口初始化 P1", bits}},
      {f.EditP2, {QAccessible::EditableText, "IO端口初始化 P2", bits}},
      {f.EditT0Cnt, {QAccessible::EditableText, "T0DATA 计数值", count}},
      {f.EditPWMCnt, {QAccessible::EditableText, "PWMDATA 计数值", count}},
      {f.EditT0Cyc, {QAccessible::EditableText, "T0 周期 ms", {}}},
      {f.EditT0Freq, {QAccessible::EditableText, "T0 频率 kHz", {}}},
      {f.EditPF, {QAccessible::EditableText, "PWM 频率 Hz", {}}},
      {f.EditPW, {QAccessible::EditableText, "PWM 占空比 %", {}}},
      {f.MemoDisplay, {QAccessible::EditableText, "信息窗口", {}}},
      {f.CheckBoxADCRun, {QAccessible::CheckBox, "ADC启动", {}}},
      {f.ButtonToC, {QAccessible::Button, "C 语言", {}}},
      {f.ButtonRun, {QAccessible::Button, "汇编语言", {}}},
      {f.ButtonToB, {QAccessible::Button, "转换大写", {}}},
      {f.ButtonSave, {QAccessible::Button, "另存为...", {}}},
      {f.ButtonAbout, {QAccessible::Button, "关于", {}}},
      {f.ButtonExit, {QAccessible::Button, "退出", {}}},
      {f.Image1,
       {QAccessible::Graphic, "封装 S3F9454", pinloom::accessibility::PackagePictureDescription()}},
  };
  // A pin list is named by the label beside it.
  for (const auto& column : f.PinLabels) {
    for (QLabel* label : column) {
      QVERIFY(label->buddy());
      expected[label->buddy()] = {QAccessible::ComboBox, label->text(), {}};
    }
  }
  // The caption comes once, from the group; each item is its own text.
  for (RadioGroup* group : Groups(f)) {
    expected[group] = {QAccessible::List, group->title(), {}};
    for (QRadioButton* item : group->Buttons())
      expected[item] = {QAccessible::RadioButton, item->text(), {}};
  }

  // Nothing that takes the focus is left out. A list's popup, which Qt 6.8 makes with the list,
  // is a window of its own, reached as the list's child.
  for (QWidget* w : f.findChildren<QWidget*>()) {
    if (w->focusPolicy() == Qt::NoFocus || w->window() != &f ||
        w->objectName().startsWith(QLatin1String("qt_")))
      continue;
    QVERIFY2(expected.count(w), qPrintable(w->objectName()));
  }

  for (const auto& [widget, spoken] : expected) {
    const QByteArray nameBytes = widget->objectName().toUtf8();
    const char* name = nameBytes.constData();
    QAccessibleInterface* iface = Interface(widget);
    if (!iface) QFAIL(name);
    QVERIFY2(iface->role() == spoken.role, name);
    QCOMPARE(SpokenName(iface), spoken.name);
    QCOMPARE(iface->text(QAccessible::Description), spoken.description);
    if (auto* item = qobject_cast<QRadioButton*>(widget)) {
      const auto* group = static_cast<RadioGroup*>(item->parentWidget());
      QVERIFY2(!iface->text(QAccessible::Name).contains(group->title()), name);
      QCOMPARE(iface->parent()->object(), group);
    }
  }
  QVERIFY(!qobject_cast<QDialog*>(&f));
  QVERIFY(Interface(&f)->state().active);
}

void AccessibilityTest::pictureDescribesEveryPin() {
  const QString description = Interface(window_.form->Image1)->text(QAccessible::Description);
  for (const auto& side : {pinloom::assets::kLeftPins, pinloom::assets::kRightPins}) {
    for (const pinloom::assets::PinNames& pin : side) {
      const QString entry =
          QStringLiteral("%1 脚：%2")
              .arg(pin.number)
              .arg(QString::fromUtf8(pin.names.data(), static_cast<qsizetype>(pin.names.size())));
      QVERIFY2(description.contains(entry + QStringLiteral("；")) ||
                   description.endsWith(entry + QStringLiteral("。")),
               qPrintable(entry));
    }
  }
  // In pin order.
  QVERIFY(description.indexOf(QStringLiteral("10 脚：P2.5")) <
          description.indexOf(QStringLiteral("11 脚：P2.6")));
}

void AccessibilityTest::tabAndShiftTabEnterEachRadioGroupOnItsSelection() {
  TForm9454& f = *window_.form;
  const std::vector<RadioGroup*> groups = Groups(f);
  std::map<RadioGroup*, int> runs;
  for (RadioGroup* group : groups) {
    group->onClick = [&runs, group, handler = group->onClick] {
      ++runs[group];
      if (handler) handler();
    };
  }
  const auto groupOf = [](QWidget* w) { return qobject_cast<RadioGroup*>(w->parentWidget()); };

  // Round the window backwards: each group is entered on its selection, and Down selects the
  // next item and runs the handler once.
  f.ComboBoxP07->setFocus();
  std::map<RadioGroup*, int> entered;
  int steps = 0;  // the order has fewer than 100 stops
  do {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    RadioGroup* group = groupOf(QApplication::focusWidget());
    if (!group) continue;
    const QByteArray nameBytes = group->objectName().toUtf8();
    const char* name = nameBytes.constData();
    ++entered[group];
    QVERIFY2(QApplication::focusWidget() == group->Buttons()[0], name);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QVERIFY2(group->ItemIndex() == 1 && runs[group] == 1, name);
    QVERIFY2(QApplication::focusWidget() == group->Buttons()[1], name);
  } while (QApplication::focusWidget() != f.ComboBoxP07 && ++steps < 100);
  for (RadioGroup* group : groups) QVERIFY2(entered[group] == 1, qPrintable(group->objectName()));

  // Selections made from code move the tab stop too: forwards, each group is entered on it.
  for (RadioGroup* group : groups)
    group->SetItemIndex(static_cast<int>(group->Buttons().size()) - 1);
  entered.clear();
  steps = 0;
  do {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    RadioGroup* group = groupOf(QApplication::focusWidget());
    if (!group) continue;
    ++entered[group];
    QVERIFY2(QApplication::focusWidget() == group->Buttons().back(),
             qPrintable(group->objectName()));
  } while (QApplication::focusWidget() != f.ComboBoxP07 && ++steps < 100);
  for (RadioGroup* group : groups) {
    QVERIFY2(entered[group] == 1, qPrintable(group->objectName()));
    QCOMPARE(runs[group], 1);  // setting from code ran nothing
  }
}

void AccessibilityTest::focusFollowsASelectionFromCode() {
  TForm9454& f = *window_.form;
  for (RadioGroup* group : Groups(f)) {
    const auto& items = group->Buttons();
    items.back()->setFocus();
    group->SetItemIndex(0);
    QVERIFY2(QApplication::focusWidget() == items[0], qPrintable(group->objectName()));
  }
}

void AccessibilityTest::enterPressesEachButtonAndNothingElse() {
  TForm9454& f = *window_.form;
  f.ButtonToB->setEnabled(true);
  f.ButtonSave->setEnabled(true);
  std::vector<std::unique_ptr<QSignalSpy>> spies;
  for (QPushButton* button : Buttons(f))
    spies.push_back(std::make_unique<QSignalSpy>(button, &QPushButton::clicked));

  // In edits, lists, radio groups and the check box Enter does nothing.
  const pinloom::config::Settings before = f.ReadSettings();
  for (QWidget* w : f.findChildren<QWidget*>()) {
    if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || qobject_cast<QPushButton*>(w))
      continue;
    w->setFocus();
    QTest::keyClick(w, Qt::Key_Return);
    QTest::keyClick(w, Qt::Key_Enter, Qt::KeypadModifier);
  }
  QCOMPARE(f.ReadSettings(), before);
  for (const auto& spy : spies) QCOMPARE(spy->count(), 0);
  QVERIFY(f.isVisible());

  // With Ctrl, Shift or Alt held neither Enter presses a button.
  const std::vector<QPushButton*> buttons = Buttons(f);
  for (QPushButton* button : buttons) {
    button->setEnabled(true);
    button->setFocus();
    for (const Qt::KeyboardModifiers held :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
          Qt::KeyboardModifiers(Qt::AltModifier)}) {
      QTest::keyClick(button, Qt::Key_Return, held);
      QTest::keyClick(button, Qt::Key_Enter, held | Qt::KeypadModifier);
    }
  }
  for (std::size_t i = 0; i < buttons.size(); ++i)
    QVERIFY2(spies[i]->count() == 0, qPrintable(buttons[i]->objectName()));
  QVERIFY(f.isVisible());

  for (std::size_t i = 0; i < buttons.size(); ++i) {
    QPushButton* button = buttons[i];
    const QByteArray nameBytes = button->objectName().toUtf8();
    const char* name = nameBytes.constData();
    button->setEnabled(true);
    button->setFocus();
    const QImage look = button->grab().toImage();
    const QRect geometry = button->geometry();
    QTest::keyClick(button, i % 2 ? Qt::Key_Enter : Qt::Key_Return,
                    i % 2 ? Qt::KeypadModifier : Qt::NoModifier);
    QVERIFY2(spies[i]->count() == 1, name);
    QCOMPARE(button->geometry(), geometry);
    if (button->isVisible() && button->isEnabled() && button->hasFocus())
      QVERIFY2(button->grab().toImage() == look, name);
  }
  // The buttons' handlers ran: a program was shown, the save dialog asked, the window closed.
  QCOMPARE(window_.dialogs->proposals.size(), 1);
  QVERIFY(!f.isVisible());
}

void AccessibilityTest::focusFrameIsPaintedFromTheFirstFrame() {
  TForm9454& f = *window_.form;
  QTRY_COMPARE(QApplication::focusWidget(), f.ComboBoxP07);
  const QImage focused = f.ComboBoxP07->grab().toImage();
  f.ComboBoxP07->clearFocus();
  QVERIFY(!f.ComboBoxP07->hasFocus());
  QVERIFY(f.ComboBoxP07->grab().toImage() != focused);
  // So for the other kinds of control, also focused by the mouse.
  for (QWidget* w : std::initializer_list<QWidget*>{f.ButtonRun, f.CheckBoxADCRun,
                                                    f.RadioGroupPWM->Buttons()[0]}) {
    const QImage plain = w->grab().toImage();
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(3, w->height() / 2));
    QVERIFY2(w->hasFocus(), qPrintable(w->objectName()));
    QVERIFY2(w->grab().toImage() != plain, qPrintable(w->objectName()));
  }
}

void AccessibilityTest::framedControlsShowTheFocusSteadilyOnScreen_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("before");    // the tab stop before it
  QTest::addColumn<int>("caretColumns");  // inside the frame, what the caret may change
  QTest::newRow("message window") << "MemoDisplay"
                                  << "ButtonExit" << 1;
  QTest::newRow("package picture") << "Image1"
                                   << "MemoDisplay" << 0;
}

// The focus frame is a steady line in the highlight colour over the control's edge, painted on
// the screen as the focus arrives by Tab and painted away as it leaves; inside, only a caret
// may differ.
void AccessibilityTest::framedControlsShowTheFocusSteadilyOnScreen() {
  QFETCH(QString, control);
  QFETCH(QString, before);
  QFETCH(int, caretColumns);
  TForm9454& f = *window_.form;
  auto* framed = f.findChild<QWidget*>(control);
  auto* previous = f.findChild<QWidget*>(before);
  QVERIFY(framed && previous);
  const QColor highlight = framed->palette().color(QPalette::Highlight);
  const auto ring = [&](const QImage& image) {
    std::vector<QPoint> points;
    for (int x = 0; x < image.width(); ++x)
      points.insert(points.end(), {{x, 0}, {x, image.height() - 1}});
    for (int y = 0; y < image.height(); ++y)
      points.insert(points.end(), {{0, y}, {image.width() - 1, y}});
    return points;
  };
  const QImage plain = framed->grab().toImage();
  // What the screen shows, not a fresh paint as grab() makes: the frame must really be painted
  // when the focus comes and painted away when it leaves.
  const auto onScreen = [&] {
    const QPoint at = framed->mapTo(&f, QPoint(0, 0));
    return f.screen()
        ->grabWindow(f.winId(), at.x(), at.y(), framed->width(), framed->height())
        .toImage()
        .convertToFormat(plain.format());
  };
  const auto ringShown = [&](const QImage& image) {
    const std::vector<QPoint> points = ring(image);
    return std::all_of(points.begin(), points.end(),
                       [&](const QPoint& p) { return image.pixelColor(p) == highlight; });
  };
  QTRY_VERIFY2_WITH_TIMEOUT(onScreen() == plain, "no frame while the focus is elsewhere", 3000);
  previous->setFocus();
  QTest::keyClick(previous, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), framed);
  QTRY_VERIFY2_WITH_TIMEOUT(ringShown(onScreen()), "the frame reaches the screen", 3000);
  const auto steady = [&](const QImage& focused) {
    QCOMPARE(focused.size(), plain.size());
    for (const QPoint& p : ring(focused)) {
      QCOMPARE(focused.pixelColor(p), highlight);
      QVERIFY(plain.pixelColor(p) != highlight);
    }
    int changedColumns = 0;
    for (int x = 1; x < plain.width() - 1; ++x) {
      bool changed = false;
      for (int y = 1; y < plain.height() - 1 && !changed; ++y)
        changed = focused.pixel(x, y) != plain.pixel(x, y);
      changedColumns += changed;
    }
    QVERIFY(changedColumns <= caretColumns);
  };
  steady(onScreen());
  if (caretColumns > 0) {
    // Half a blink later, in the caret's other phase: a sample over time, not a wait for a state.
    QTest::qWait(QApplication::cursorFlashTime() / 2 + 50);
    steady(onScreen());
  }
  QTest::keyClick(framed, Qt::Key_Tab);
  QVERIFY(!framed->hasFocus());
  QTRY_VERIFY2_WITH_TIMEOUT(onScreen() == plain, "the frame leaves the screen with the focus",
                            3000);
}

void AccessibilityTest::fieldsReportTheirWholeTextInOneRun() {
  TForm9454& f = *window_.form;
  // Figures, counts and a lone character: one run from 0 to the end wherever it is asked.
  f.EditT0Cnt->SetText("255");
  f.EditP0->SetText("0");
  for (pinloom::controls::Edit* edit : {f.EditFreq, f.EditT0Cnt, f.EditP0, f.EditT0Cyc}) {
    const char* name = qPrintable(edit->objectName());
    QAccessibleTextInterface* text = Interface(edit)->textInterface();
    QVERIFY2(text, name);
    const int length = static_cast<int>(edit->text().size());
    QCOMPARE(text->characterCount(), length);
    QCOMPARE(text->text(0, length), edit->text());
    QCOMPARE(Interface(edit)->text(QAccessible::Value), edit->text());
    for (int offset : {0, length / 2, length - 1, length}) {
      int start = -1, end = -1;
      text->attributes(offset, &start, &end);
      QVERIFY2(start == 0 && end == length, name);
    }
  }
  QVERIFY(Interface(f.EditT0Cyc)->state().readOnly);
  QVERIFY(!Interface(f.EditT0Cyc)->editableTextInterface());
  QVERIFY(Interface(f.EditFreq)->editableTextInterface());
}

void AccessibilityTest::textRangesAndSelectionsKeepTheirOffsets_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("shown");       // a field's text, or a list's item
  QTest::addColumn<QPoint>("userSelects");  // start and length; none when negative
  QTest::addColumn<QPoint>("range");        // asked for, from start to end
  QTest::addColumn<QString>("rangeText");
  QTest::addColumn<QPoint>("selection");  // reported, from start to end; none when negative
  QTest::newRow("field, from the middle")
      << "EditFreq"
      << "1234567" << QPoint(2, 3) << QPoint(2, 5) << "345" << QPoint(2, 5);
  QTest::newRow("field, nothing selected")
      << "EditFreq"
      << "1234567" << QPoint(-1, -1) << QPoint(1, 7) << "234567" << QPoint(-1, -1);
  // A list's item is its entry's text, selected whole.
  QTest::newRow("list, from the middle")
      << "ComboBoxP07"
      << "推挽输出" << QPoint(-1, -1) << QPoint(1, 3) << "挽输" << QPoint(0, 4);
  QTest::newRow("list, to the end")
      << "ComboBoxP07"
      << "ADC 7" << QPoint(-1, -1) << QPoint(2, 5) << "C 7" << QPoint(0, 5);
}

void AccessibilityTest::textRangesAndSelectionsKeepTheirOffsets() {
  QFETCH(QString, control);
  QFETCH(QString, shown);
  QFETCH(QPoint, userSelects);
  QFETCH(QPoint, range);
  QFETCH(QString, rangeText);
  QFETCH(QPoint, selection);
  TForm9454& f = *window_.form;
  QWidget* widget = f.findChild<QWidget*>(control);
  QVERIFY(widget);
  if (auto* edit = dynamic_cast<pinloom::controls::Edit*>(widget)) {
    edit->SetText(shown.toStdString());
    if (userSelects.x() >= 0) edit->setSelection(userSelects.x(), userSelects.y());
  } else if (auto* list = dynamic_cast<pinloom::controls::DropDown*>(widget)) {
    list->SetItemIndex(list->findText(shown));
    QCOMPARE(list->currentText(), shown);
  }
  QAccessibleTextInterface* text = Interface(widget)->textInterface();
  QVERIFY(text);
  QCOMPARE(text->text(range.x(), range.y()), rangeText);
  QCOMPARE(text->selectionCount(), selection.x() >= 0 ? 1 : 0);
  if (selection.x() < 0) return;
  int start = -1, end = -1;
  text->selection(0, &start, &end);
  QCOMPARE(QPoint(start, end), selection);
}

void AccessibilityTest::qtsOwnLineEditsTellTheirWholeText_data() {
  QTest::addColumn<int>("echo");
  QTest::addColumn<QString>("told");
  QTest::newRow("shown") << int(QLineEdit::Normal) << QStringLiteral("VOVEda.src");
  QTest::newRow("password") << int(QLineEdit::Password) << QString();
  QTest::newRow("no echo") << int(QLineEdit::NoEcho) << QString();
}

void AccessibilityTest::qtsOwnLineEditsTellTheirWholeText() {
  QFETCH(int, echo);
  QFETCH(QString, told);
  // A line edit of Qt's, made after the window, as the dialogs' are.
  QLineEdit line(QStringLiteral("VOVEda.src"));
  line.setEchoMode(static_cast<QLineEdit::EchoMode>(echo));
  line.setSelection(2, 3);
  const QString wrong = TellsWhole(&line, told);
  QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
  QCOMPARE(Interface(&line)->state().passwordEdit, echo != QLineEdit::Normal);
}

void AccessibilityTest::saveDialogTellsItsFileNameWhole() {
  if (pinloom::test::kWindows)
    QSKIP("Qt's file dialog; Windows shows the system's own, which Windows makes accessible");
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  // Read from the real dialog when it shows, then cancelled.
  struct Reader : QObject {
    QString name, wrong = QStringLiteral("the dialog was not read");
    bool eventFilter(QObject* watched, QEvent* event) override {
      auto* dialog = qobject_cast<QFileDialog*>(watched);
      if (event->type() != QEvent::Show || !dialog) return false;
      QMetaObject::invokeMethod(
          dialog,
          [this, dialog] {
            auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name = field->text();
            wrong = TellsWhole(field, name);
            dialog->reject();
          },
          Qt::QueuedConnection);
      return false;
    }
  } reader;
  qApp->installEventFilter(&reader);
  pinloom::dialogs::ModalDialogs dialogs;
  const auto chosen =
      dialogs.AskSaveFileName(window_.form.get(), dir.filePath(QStringLiteral("VOVEda.src")));
  qApp->removeEventFilter(&reader);
  QCOMPARE(chosen, std::nullopt);
  QCOMPARE(reader.name, QStringLiteral("VOVEda.src"));
  QVERIFY2(reader.wrong.isEmpty(), qPrintable(reader.wrong));
}

void AccessibilityTest::entrySelectionIsNotReportedButTheUsersIs() {
  TForm9454& f = *window_.form;
  f.EditFreq->setFocus();
  QTest::keyClick(f.EditFreq, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), f.EditP0);
  // Qt selects the whole text on entry, as the user sees; the bus is not told of it.
  QVERIFY(f.EditP0->hasSelectedText());
  QAccessibleTextInterface* text = Interface(f.EditP0)->textInterface();
  QCOMPARE(text->selectionCount(), 0);
  // A modifier alone keeps it so; a selection the user makes is reported as it is.
  QTest::keyClick(f.EditP0, Qt::Key_Shift);
  QCOMPARE(text->selectionCount(), 0);
  QTest::keyClick(f.EditP0, Qt::Key_Home);
  QTest::keyClick(f.EditP0, Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(f.EditP0, Qt::Key_Right, Qt::ShiftModifier);
  QCOMPARE(text->selectionCount(), 1);
  int start = -1, end = -1;
  text->selection(0, &start, &end);
  QCOMPARE(std::make_pair(start, end), std::make_pair(0, 2));
}

void AccessibilityTest::editsByAnAssistiveToolRunTheFieldsHandler() {
  TForm9454& f = *window_.form;
  QAccessibleEditableTextInterface* edit = Interface(f.EditT0Cnt)->editableTextInterface();
  QVERIFY(edit);
  QCOMPARE(f.EditT0Cnt->text(), QStringLiteral("0"));
  const QString first = f.EditT0Cyc->text();
  edit->replaceText(0, 1, QStringLiteral("25\n9"));  // as a paste: up to the line break
  QCOMPARE(f.EditT0Cnt->text(), QStringLiteral("25"));
  const QString second = f.EditT0Cyc->text();
  QVERIFY(second != first);  // the count's handler ran
  edit->deleteText(1, 2);
  QCOMPARE(f.EditT0Cnt->text(), QStringLiteral("2"));
  QVERIFY(f.EditT0Cyc->text() != second);
  edit->insertText(1, QStringLiteral("0"));
  QCOMPARE(f.EditT0Cnt->text(), QStringLiteral("20"));
}

enum class ToolEdit { kInsert, kDelete, kReplace, kSelect };
Q_DECLARE_METATYPE(ToolEdit)

void AccessibilityTest::editsByAnAssistiveToolKeepTheirOffsets_data() {
  QTest::addColumn<ToolEdit>("edit");
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("end");  // for an insertion, unused
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("after");     // the field's text then
  QTest::addColumn<QString>("selected");  // and what is selected in it
  // The field holds 123456 (Hz), its cursor at the start.
  QTest::newRow("insert in the middle") << ToolEdit::kInsert << 2 << 0 << "9"
                                        << "1293456"
                                        << "";
  QTest::newRow("insert at the end") << ToolEdit::kInsert << 6 << 0 << "8"
                                     << "1234568"
                                     << "";
  QTest::newRow("delete from the middle") << ToolEdit::kDelete << 2 << 4 << ""
                                          << "1256"
                                          << "";
  QTest::newRow("replace from the middle") << ToolEdit::kReplace << 1 << 3 << "0"
                                           << "10456"
                                           << "";
  QTest::newRow("select from the middle") << ToolEdit::kSelect << 3 << 5 << ""
                                          << "123456"
                                          << "45";
}

void AccessibilityTest::editsByAnAssistiveToolKeepTheirOffsets() {
  QFETCH(ToolEdit, edit);
  QFETCH(int, start);
  QFETCH(int, end);
  QFETCH(QString, text);
  QFETCH(QString, after);
  QFETCH(QString, selected);
  pinloom::controls::Edit* field = window_.form->EditFreq;
  field->SetText("123456");
  QAccessibleInterface* iface = Interface(field);
  switch (edit) {
    case ToolEdit::kInsert:
      iface->editableTextInterface()->insertText(start, text);
      break;
    case ToolEdit::kDelete:
      iface->editableTextInterface()->deleteText(start, end);
      break;
    case ToolEdit::kReplace:
      iface->editableTextInterface()->replaceText(start, end, text);
      break;
    case ToolEdit::kSelect:
      iface->textInterface()->setSelection(0, start, end);
      break;
  }
  QCOMPARE(field->text(), after);
  QCOMPARE(field->selectedText(), selected);
}

void AccessibilityTest::listsReportTheirItemAndEachChange() {
  TForm9454& f = *window_.form;
  pinloom::controls::DropDown* list = f.ComboBoxP07;
  QAccessibleInterface* iface = Interface(list);
  QAccessibleTextInterface* text = iface->textInterface();
  QVERIFY(text);
  QCOMPARE(iface->text(QAccessible::Value), list->currentText());
  QCOMPARE(text->text(0, text->characterCount()), list->currentText());
  QCOMPARE(iface->childCount(), 1);
  QCOMPARE(iface->child(0)->object(), list->view());

  // The item follows every change, by the user's key or by code, and each is told once; the
  // list keeps no description of it.
  list->setFocus();
  told.clear();
  QTest::keyClick(list, Qt::Key_Down);
  QCOMPARE(text->text(0, text->characterCount()), list->itemText(1));
  list->SetItemIndex(2);
  QCOMPARE(text->text(0, text->characterCount()), list->itemText(2));
  QCOMPARE(iface->text(QAccessible::Value), list->itemText(2));
  QCOMPARE(ItemsTold(list), QStringList({list->itemText(1), list->itemText(2)}));
  QCOMPARE(iface->text(QAccessible::Description), QString());
}

// The open list's highlighted item is spoken by the focus; the pick is spoken as the focus comes
// back to the list, and not once more as a changed text; the next key's change is told again.
void AccessibilityTest::aPickFromTheOpenListIsSpokenOnceByTheFocus() {
  TForm9454& f = *window_.form;
  pinloom::controls::DropDown* list = f.ComboBoxP07;
  list->setFocus();
  QTRY_VERIFY(list->hasFocus());
  QVERIFY(Interface(list)->state().collapsed);
  list->showPopup();
  QAbstractItemView* view = list->view();
  QTRY_VERIFY(view->isVisible() && view->hasFocus());
  QVERIFY(Interface(list)->state().expanded);
  QVERIFY(!Interface(list)->state().collapsed);
  told.clear();

  QTest::keyClick(view, Qt::Key_Down);
  QTest::keyClick(view, Qt::Key_Return);
  QTRY_VERIFY(!view->isVisible() && list->hasFocus());
  QCOMPARE(list->currentIndex(), 1);
  QVERIFY(!Interface(list)->state().expanded);
  QVERIFY(Interface(list)->state().collapsed);
  QVERIFY(!ToldOf(list, QAccessible::Focus).empty());
  QCOMPARE(ItemsTold(list), QStringList());

  QTest::keyClick(list, Qt::Key_Down);
  QCOMPARE(list->currentIndex(), 2);
  QCOMPARE(ItemsTold(list), QStringList{list->itemText(2)});
}

void AccessibilityTest::radioItemsAreNotLabelledByTheirGroup() {
  for (RadioGroup* group : Groups(*window_.form)) {
    for (QRadioButton* item : group->Buttons()) {
      QAccessibleInterface* iface = Interface(item);
      QCOMPARE(iface->text(QAccessible::Name), item->text());
      for (const auto& [target, relation] : iface->relations(QAccessible::Label))
        QVERIFY2(target->object() != group, qPrintable(item->objectName()));
      QCOMPARE(iface->state().checked, item->isChecked());
      QVERIFY(iface->state().checkable);
    }
  }
}

void AccessibilityTest::radioItemActionsSelectTheItem_data() {
  QTest::addColumn<QString>("action");
  QTest::newRow("press") << QAccessibleActionInterface::pressAction();
  QTest::newRow("toggle") << QAccessibleActionInterface::toggleAction();
}

// An assistive tool's action selects the item as a click does, and runs the group's handler once.
void AccessibilityTest::radioItemActionsSelectTheItem() {
  QFETCH(QString, action);
  RadioGroup* group = window_.form->RadioGroupPWM;
  QRadioButton* item = group->Buttons()[1];
  QVERIFY(!item->isChecked());
  int runs = 0;
  group->onClick = [&runs, handler = group->onClick] {
    ++runs;
    if (handler) handler();
  };
  QAccessibleActionInterface* actions = Interface(item)->actionInterface();
  QVERIFY(actions);
  QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
  actions->doAction(action);
  QVERIFY(item->isChecked());
  QCOMPARE(group->ItemIndex(), 1);
  QCOMPARE(runs, 1);
}

void AccessibilityTest::pictureIsAKeyboardStopAfterTheMessageWindow() {
  TForm9454& f = *window_.form;
  const QImage plain = f.Image1->grab().toImage();
  f.MemoDisplay->setFocus();
  QTest::keyClick(f.MemoDisplay, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), f.Image1);
  QVERIFY(Interface(f.Image1)->state().focused);
  // Focused, it shows a frame on its edge; inside, the picture is as it was.
  const QImage focused = f.Image1->grab().toImage();
  const QColor highlight = f.Image1->palette().color(QPalette::Highlight);
  for (const QPoint& p : {QPoint(0, 0), QPoint(plain.width() - 1, plain.height() / 2),
                          QPoint(plain.width() / 2, plain.height() - 1)}) {
    QCOMPARE(focused.pixelColor(p), highlight);
    QVERIFY(plain.pixelColor(p) != highlight);
  }
  QCOMPARE(focused.copy(1, 1, plain.width() - 2, plain.height() - 2),
           plain.copy(1, 1, plain.width() - 2, plain.height() - 2));
  QTest::keyClick(f.Image1, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), f.CheckBoxADCRun);
  QCOMPARE(f.Image1->grab().toImage(), plain);
  QTest::keyClick(f.CheckBoxADCRun, Qt::Key_Backtab);
  QCOMPARE(QApplication::focusWidget(), f.Image1);
}

void AccessibilityTest::lineCountCountsLinesNotBreaks_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<int>("lines");
  QTest::newRow("empty") << QByteArray("") << 0;
  QTest::newRow("one line without its break") << QByteArray("a") << 1;
  QTest::newRow("one line with LF") << QByteArray("a\n") << 1;
  QTest::newRow("one line with CR LF") << QByteArray("a\r\n") << 1;
  QTest::newRow("last line without its break") << QByteArray("a\r\nb") << 2;
  QTest::newRow("two lines") << QByteArray("a\r\nb\r\n") << 2;
  QTest::newRow("one empty line") << QByteArray("\r\n") << 1;
  QTest::newRow("empty lines first") << QByteArray("\r\n\r\nc\r\n") << 3;
}

void AccessibilityTest::lineCountCountsLinesNotBreaks() {
  QFETCH(QByteArray, text);
  QFETCH(int, lines);
  QCOMPARE(pinloom::accessibility::LineCount(text.toStdString()), lines);
}

void AccessibilityTest::resultsAreAnnouncedWithTheirLineCount() {
  TForm9454& f = *window_.form;
  // Qt's announcement where the program has it, else a notice that takes no room.
  QWidget* notice = f.findChild<QWidget*>(QStringLiteral("MessageNotice"));
  QCOMPARE(notice == nullptr, AnnouncedByQt());
  if (notice) {
    QCOMPARE(Interface(notice)->role(), QAccessible::Notification);
    QCOMPARE(notice->size(), QSize(0, 0));
  }
  const QImage before = f.grab().toImage();
  struct Case {
    QPushButton* button;
    QString told;  // the default programs have 72 and 52 lines, the About text 14
  };
  int shown = 0;
  const QString assembly =
      QStringLiteral("汇编语言程序已显示在信息窗口，转换大写和另存为...可用，共 72 行");
  for (const Case& c :
       {Case{f.ButtonRun, assembly},
        Case{f.ButtonToC, "C 语言程序已显示在信息窗口，另存为...可用，共 52 行"},
        Case{f.ButtonAbout, "关于信息已显示在信息窗口，共 14 行"}, Case{f.ButtonRun, assembly}}) {
    c.button->click();
    QCOMPARE(Interface(f.MemoDisplay)->text(QAccessible::Description), c.told);
    ++shown;
    if (!notice) {
      // Each result is spoken, by an announcement of its own.
      const std::vector<Told> announced = ToldOf(f.MemoDisplay, ItemEvent());
      QCOMPARE(announced.size(), static_cast<std::size_t>(shown));
      QCOMPARE(announced.back().text, c.told);
      continue;
    }
    QCOMPARE(Interface(notice)->text(QAccessible::Name), c.told);
    QVERIFY(notice->isVisible());
    // Each result is spoken: the notice appears anew, already named with it.
    const std::vector<Told> appeared = ToldOf(notice, QAccessible::ObjectShow);
    QCOMPARE(appeared.size(), static_cast<std::size_t>(shown));
    QCOMPARE(appeared.back().name, c.told);
  }
  // The notice takes no room: the window looks as it did but for the message window's text.
  const QImage after = f.grab().toImage();
  const QRect memo(f.MemoDisplay->mapTo(&f, QPoint(0, 0)), f.MemoDisplay->size());
  for (int y = 0; y < before.height(); y += 3) {
    for (int x = 0; x < before.width(); x += 3) {
      if (memo.contains(x, y) || f.ButtonToB->geometry().contains(x, y) ||
          f.ButtonSave->geometry().contains(x, y) || f.ButtonAbout->geometry().contains(x, y))
        continue;
      QVERIFY2(before.pixel(x, y) == after.pixel(x, y),
               qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    }
  }
}

// The application object must exist before init() creates a widget. qExec returns the number of
// failed tests, so the process ends with a non-zero code on failure.
int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  AccessibilityTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "accessibility_test.moc"
