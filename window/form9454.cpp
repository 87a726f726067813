/*
 * Builds the main window from a layout table and turns what the user enters into a program text.
 * Edits and radio clicks go to the calc functions, which get the form itself to work on. The two
 * program buttons normalize the entries, read them into a Settings value, derive register values
 * from it and show the composed text in the message window. That window's text is the shared
 * state: upper-casing rewrites it and saving writes it out, so the two buttons for these are
 * enabled only while it holds a suitable program.
 */
#include "window/form9454.h"

#include <QFont>
#include <QLocale>
#include <QPixmap>
#include <QStringList>
#include <QtGlobal>
#include <variant>
#include <vector>

#include "accessibility/accessibility.h"
#include "assets/jpeg_image.h"
#include "calc/entry_rules.h"
#include "calc/pwm.h"
#include "calc/reactions.h"
#include "calc/timer0.h"
#include "codegen/derive.h"
#include "codegen/normalize.h"
#include "codegen/programs.h"
#include "config/choices.h"
#include "config/rules.h"
#include "fonts/font_families.h"
#include "text/gbk.h"
#include "window/about_text.h"
#include "window/layout.h"
#include "window/output_actions.h"

namespace pinloom::window {

namespace {

constexpr int kClientWidth = 792;
constexpr int kClientHeight = 553;
constexpr int kLeft = 111;
constexpr int kTop = 88;

// On a screen of device pixel ratio 1.5 or more, the twice-size drawing at the same logical size.
QPixmap PackagePixmapFor(qreal ratio) {
  using assets::CachedPixmap;
  using assets::PackagePicture;
  using assets::PackagePicture2x;
  // A null twice-size picture falls through to the ordinary one, so a dense screen still shows the
  // package.
  if (ratio >= 1.5) {
    QPixmap pixmap = CachedPixmap(QStringLiteral("pinloom:package@2x"), PackagePicture2x, 2);
    if (!pixmap.isNull()) return pixmap;
  }
  return CachedPixmap(QStringLiteral("pinloom:package"), PackagePicture);
}

}  // namespace

// The order matters: the font comes before the controls, since labels are sized by their text and
// pin labels copy the form's font; the controls come before everything that uses their pointers.
// Handlers are wired after the starting texts are set, so those texts set off none of the handlers
// assigned here.
TForm9454::TForm9454(dialogs::Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      dialogs_(dialogs),
      proposedFileName_(QStringLiteral("VOVEda.src")) {
  setObjectName(QStringLiteral("Form9454"));
  setWindowTitle(QStringLiteral("Pinloom"));
  setAccessibleName(QStringLiteral("Pinloom"));
  setFont(fonts::WindowFont());
  QPalette pal = palette();
  pal.setColor(QPalette::Window, pal.color(QPalette::Button));
  setPalette(pal);
  setAutoFillBackground(true);
  setFixedSize(kClientWidth, kClientHeight);
  move(kLeft, kTop);
  setWindowIcon(assets::AppWindowIcon());
  assets::PreloadStylePixmaps();

  // The type held by each row picks the Make overload, and the row's member pointer says which
  // field of the form receives the new widget. A box must stand in the table before the controls
  // inside it. The later set-up steps use the members without a null check, so a control dropped
  // from the table must be dropped there too.
  for (const Place& place : Layout()) std::visit([this](const auto& p) { Make(p); }, place);
  SetUpOutputColumn();
  WireHandlers();
  SetTabOrder();
  DescribeFilteredFields();
  accessibility::SetUpAccessibility(*this);
}

void TForm9454::showEvent(QShowEvent* event) {
  // The style draws focus frames only after a focus change by keyboard, and showing a window
  // forgets that one happened; this window is worked by keyboard, so it shows them from the start.
  setAttribute(Qt::WA_KeyboardFocusChange);
  QWidget::showEvent(event);
}

// The parent for a control: the form itself for an empty name, otherwise the box of that object
// name. Only direct children are searched, so a box nested in another box is not found, and a name
// not found ends the program.
QWidget* TForm9454::Box(std::string_view name) {
  if (name.empty()) return this;
  auto* box = findChild<QWidget*>(QString::fromUtf8(name), Qt::FindDirectChildrenOnly);
  if (!box) qFatal("the layout places a control in %s before making it", std::string(name).c_str());
  return box;
}

void TForm9454::Make(const GroupPlace& place) {
  const config::ChoiceControl& c = place.control;
  const std::string name(c.name);
  auto* group = new RadioGroup(*this, this, name.c_str(), c.title, c.items, c.defaultIndex);
  group->setGeometry(place.at);
  this->*place.member = group;
  // Keeps the address of the control's description, not a copy: ItemIndexOf finds the widget by
  // comparing addresses. Of the two widget pointers exactly one is set, here the group.
  choiceControls_.push_back({&c, group, nullptr});
}

void TForm9454::Make(const BoxPlace& place) {
  auto* box = new QGroupBox(QString::fromUtf8(place.caption), this);
  box->setObjectName(QString::fromUtf8(place.name));
  box->setGeometry(place.at);
  this->*place.member = box;
}

void TForm9454::Make(const EntryPlace& place) {
  const std::string name(place.field.name);
  auto* edit = new Edit(*this, Box(place.in), name.c_str());
  edit->setGeometry(place.at);
  edit->SetMaxLength(place.field.maxLength);
  edit->SetText(std::string(place.field.defaultText));
  edit->setAccessibleName(QString::fromUtf8(place.spokenName));
  this->*place.member = edit;
}

// A figure is a calculated result: the user can't type in it, but SetText(Field) still writes to
// it. It starts with the table's text, as the constructor runs no calculation itself.
void TForm9454::Make(const FigurePlace& place) {
  const std::string name(config::FieldName(place.field));
  auto* edit = new Edit(*this, Box(place.in), name.c_str());
  edit->setGeometry(place.at);
  edit->setAccessibleName(QString::fromUtf8(place.spokenName));
  edit->setReadOnly(true);
  edit->SetText(std::string(config::FieldStartText(place.field)));
  this->*place.member = edit;
}

void TForm9454::Make(const LabelPlace& place) {
  auto* label = new QLabel(QString::fromUtf8(place.text), Box(place.in));
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->adjustSize();
  label->move(place.at.topLeft());
  // A place with zero width or height gives only the position, and the label keeps the size
  // adjustSize worked out from its text.
  if (!place.at.size().isEmpty()) label->resize(place.at.size());
}

// A pin is a bold title and a drop-down list, found by column and row in the port grid. The two
// are dimmed by separate rules: the title when the pin is absent, the list when its description
// says it starts disabled.
void TForm9454::Make(const PinPlace& place) {
  const auto column = static_cast<std::size_t>(place.column);
  const auto row = static_cast<std::size_t>(place.row);
  const config::ChoiceControl& pin = *config::kPortGrid[column][row];
  QFont bold = font();
  bold.setBold(true);
  auto* label = new QLabel(QString::fromUtf8(pin.title), this);
  label->setFont(bold);
  label->setGeometry(place.label);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setEnabled(!config::IsAbsentPin(pin));
  PinLabels[column][row] = label;
  const std::string name(pin.name);
  auto* list = new DropDown(*this, this, name.c_str(), pin.items);
  list->setGeometry(place.list);
  list->SetItemIndex(pin.defaultIndex);
  list->setEnabled(!pin.startsDisabled);
  list->setAccessibleName(QString::fromUtf8(pin.title));
  // Ties the title to its list, so that a shortcut key in the title would move the focus to the
  // list.
  label->setBuddy(list);
  this->*place.member = list;
  // The list goes in the third place and the group stays null, the reverse of a radio group's
  // entry.
  choiceControls_.push_back({&pin, nullptr, list});
}

void TForm9454::Make(const ButtonPlace& place) {
  auto* button = new QPushButton(QString::fromUtf8(place.caption), this);
  button->setObjectName(QString::fromUtf8(place.name));
  button->setGeometry(QRect(place.at, kButtonSize));
  button->setAutoDefault(false);
  button->setDefault(false);
  controls::PressOnEnter(button);
  this->*place.member = button;
}

void TForm9454::Make(const PlainPlace<QFrame>& place) {
  auto* panel = new QFrame(Box(place.in));
  panel->setObjectName(QString::fromUtf8(place.name));
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(1);
  panel->setGeometry(place.at);
  this->*place.member = panel;
}

void TForm9454::Make(const PlainPlace<QCheckBox>& place) {
  auto* box = new QCheckBox(QString::fromUtf8(config::kCheckBoxADCRunCaption), Box(place.in));
  box->setObjectName(QString::fromUtf8(place.name));
  box->setGeometry(place.at);
  this->*place.member = box;
}

void TForm9454::Make(const PlainPlace<controls::Picture>& place) {
  const std::string name(place.name);
  auto* picture = new controls::Picture(Box(place.in), name.c_str());
  picture->setGeometry(place.at);
  this->*place.member = picture;
}

void TForm9454::Make(const PlainPlace<Memo>& place) {
  const std::string name(place.name);
  auto* memo = new Memo(Box(place.in), name.c_str());
  memo->setGeometry(place.at);
  this->*place.member = memo;
}

// Needs the picture, the message window and the buttons already made. Converting and saving start
// disabled because no program has been shown yet.
void TForm9454::SetUpOutputColumn() {
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image1->setPixmap(PackagePixmapFor(devicePixelRatioF()));
  Image1->setAccessibleName(QStringLiteral("封装 S3F9454"));
  Image1->setAccessibleDescription(accessibility::PackagePictureDescription());
  // A keyboard stop after the message window, so that its description can be heard.
  Image1->setFocusPolicy(Qt::TabFocus);
  MemoDisplay->setAccessibleName(QStringLiteral("信息窗口"));
  ButtonToB->setEnabled(false);
  ButtonSave->setEnabled(false);
}

void TForm9454::DescribeFilteredFields() {
  // The key filters drop what they refuse without a sound: say what each field takes.
  const QString digits = QStringLiteral("数字，最多 %1 位").arg(config::kEditFreq.maxLength);
  // One description serves P0, P1 and P2, with the length taken from P0's entry.
  const QString bits = QStringLiteral("0 或 1，%1 位").arg(config::kEditP0.maxLength);
  const QString count = QStringLiteral("数字，0 到 255");
  const std::pair<Edit*, QString> filtered[] = {
      {EditFreq, digits}, {EditP0, bits},     {EditP1, bits},
      {EditP2, bits},     {EditT0Cnt, count}, {EditPWMCnt, count},
  };
  for (const auto& [edit, description] : filtered) edit->setAccessibleDescription(description);
}

// Joins the controls' callbacks to the handler methods. Key handlers return whether the key is
// accepted, so their result has to be passed on; click and change handlers return nothing.
void TForm9454::WireHandlers() {
  RadioGroupClock->onClick = [this] { RadioGroupClockClick(); };
  ComboBoxP00->onChange = [this] { ComboBoxP00Change(); };
  ComboBoxP01->onChange = [this] { ComboBoxP01Change(); };
  EditFreq->onChange = [this] { EditFreqChange(); };
  EditFreq->onClick = [this] { EditFreqClick(); };
  EditFreq->onKeyPress = [this](char32_t key) { return EditFreqKeyPress(key); };
  EditP0->onClick = [this] { EditP0Click(); };
  EditP0->onKeyPress = [this](char32_t key) { return EditP0KeyPress(key); };
  EditP1->onClick = [this] { EditP1Click(); };
  EditP1->onKeyPress = [this](char32_t key) { return EditP1KeyPress(key); };
  EditP2->onClick = [this] { EditP2Click(); };
  EditP2->onKeyPress = [this](char32_t key) { return EditP2KeyPress(key); };
  EditT0Cnt->onChange = [this] { EditT0CntChange(); };
  EditT0Cnt->onClick = [this] { EditT0CntClick(); };
  EditT0Cnt->onKeyPress = [this](char32_t key) { return EditT0CntKeyPress(key); };
  RadioGroupT0Div->onClick = [this] { RadioGroupT0DivClick(); };
  EditPWMCnt->onChange = [this] { EditPWMCntChange(); };
  EditPWMCnt->onClick = [this] { EditPWMCntClick(); };
  EditPWMCnt->onKeyPress = [this](char32_t key) { return EditPWMCntKeyPress(key); };
  RadioGroupPWM->onClick = [this] { RadioGroupPWMClick(); };

  const std::pair<QPushButton*, void (TForm9454::*)()> buttons[] = {
      {ButtonRun, &TForm9454::ButtonRunClick},     {ButtonToC, &TForm9454::ButtonToCClick},
      {ButtonToB, &TForm9454::ButtonToBClick},     {ButtonSave, &TForm9454::ButtonSaveClick},
      {ButtonAbout, &TForm9454::ButtonAboutClick}, {ButtonExit, &TForm9454::ButtonExitClick},
  };
  for (const auto& [button, handler] : buttons) {
    // The member pointer is copied into the closure, since the table is local and gone by the time
    // of a click. Going through Run turns an exception from a handler into an error message.
    connect(button, &QPushButton::clicked, this,
            [this, handler = handler] { Run([&] { (this->*handler)(); }); });
  }
}

// Lists the keyboard stops by hand, because the order wanted is not the order in which the layout
// makes the controls. A radio group adds its buttons one by one. A new control needs a place here
// to get a defined position.
void TForm9454::SetTabOrder() {
  std::vector<QWidget*> order;
  const auto add = [&](QWidget* w) { order.push_back(w); };
  const auto addGroup = [&](RadioGroup* g) {
    for (QRadioButton* b : g->Buttons()) order.push_back(b);
  };
  for (QWidget* w : std::initializer_list<QWidget*>{
           ComboBoxP07, EditPW, ComboBoxP06, EditT0Freq, ComboBoxP05, ComboBoxP04, ComboBoxP03,
           ComboBoxP02, ComboBoxP01, ComboBoxP00, ComboBoxP26, ComboBoxP25, ComboBoxP24,
           ComboBoxP23, ComboBoxP22, ComboBoxP21, ComboBoxP20}) {
    add(w);
  }
  for (RadioGroup* g : {RadioGroupClock, RadioGrouplvr, RadioGroupdiv, RadioGroupirq}) addGroup(g);
  for (QWidget* w : std::initializer_list<QWidget*>{EditFreq, EditP0, EditP1, EditP2}) add(w);
  for (RadioGroup* g : {RadioGroupT0Div, RadioGroupT0Int, RadioGroupIntP01, RadioGroupWDDiv,
                        RadioGroupWDRun, RadioGroupIntP00, RadioGroupPWM, RadioGroupPWMInt,
                        RadioGroupPWMRld, RadioGroupADCDiv, RadioGroupADCPin}) {
    addGroup(g);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{EditT0Cnt, EditT0Cyc, EditPWMCnt, EditPF}) {
    add(w);
  }
  addGroup(RadioGroupPWMCnt);
  for (QWidget* w : std::initializer_list<QWidget*>{
           ButtonToC, ButtonRun, ButtonToB, ButtonSave, ButtonAbout, ButtonExit, ComboBox9,
           ComboBox10, ComboBox11, ComboBox12, ComboBox13, ComboBox14, ComboBoxP11, ComboBoxP10,
           ComboBox17, MemoDisplay, Image1, CheckBoxADCRun}) {
    add(w);
  }
  // Links neighbours from front to back: for A, B, C it calls (A, B), then (B, C). Each call puts
  // the second widget right after the first, so running the pairs in another order could break the
  // chain.
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

// ---- Handlers ----

void TForm9454::RadioGroupClockClick() {
  const int index = RadioGroupClock->ItemIndex();
  if (const auto preset = calc::ClockPreset(index)) EditFreq->SetText(std::string(*preset));
  const config::OscillatorPinAction action = config::OscillatorPinsFor(index);
  if (action.forcePushPullAndDisable) {
    // The choice is set as well as locked, because ReadSettings reads disabled lists too and the
    // program must get push-pull for these pins.
    ComboBoxP11->SetItemIndex(config::kPushPullIndex);
    ComboBoxP10->SetItemIndex(config::kPushPullIndex);
    ComboBoxP11->setEnabled(false);
    ComboBoxP10->setEnabled(false);
  }
  if (action.enable) {
    // Only unlocks the lists: they keep their present choice, and one made before the lock does
    // not come back.
    ComboBoxP11->setEnabled(true);
    ComboBoxP10->setEnabled(true);
  }
}

void TForm9454::ComboBoxP00Change() {
  // Only the enabled state follows the pin's mode. The group keeps its choice, and ReadSettings
  // still reads it while it is disabled.
  RadioGroupIntP00->setEnabled(config::ExternalInterruptEnabledFor(ComboBoxP00->ItemIndex()));
}

void TForm9454::ComboBoxP01Change() {
  RadioGroupIntP01->setEnabled(config::ExternalInterruptEnabledFor(ComboBoxP01->ItemIndex()));
}

void TForm9454::EditFreqChange() {
  // The form is passed as the place to work on, along with the choices and the decimal separator
  // as they stand at this moment.
  calc::ReactToChange(Field::Freq, *this, Inputs());
}
void TForm9454::EditFreqClick() {
  EditFreq->selectAll();
}
bool TForm9454::EditFreqKeyPress(char32_t key) {
  return calc::DigitFilterAccepts(key);
}
void TForm9454::EditP0Click() {
  // Selects the whole entry, so that the next key typed replaces it.
  EditP0->selectAll();
}
bool TForm9454::EditP0KeyPress(char32_t key) {
  return calc::BitFilterAccepts(key);
}
void TForm9454::EditP1Click() {
  EditP1->selectAll();
}
bool TForm9454::EditP1KeyPress(char32_t key) {
  return calc::BitFilterAccepts(key);
}
void TForm9454::EditP2Click() {
  EditP2->selectAll();
}
bool TForm9454::EditP2KeyPress(char32_t key) {
  return calc::BitFilterAccepts(key);
}

void TForm9454::EditT0CntChange() {
  calc::ReactToChange(Field::T0Cnt, *this, Inputs());
}
void TForm9454::EditT0CntClick() {
  EditT0Cnt->selectAll();
}
bool TForm9454::EditT0CntKeyPress(char32_t key) {
  return calc::DigitFilterAccepts(key);
}
void TForm9454::RadioGroupT0DivClick() {
  // A new divider changes the timer figures without any edit of the count, so the calculation is
  // called directly.
  calc::Timer0Calculation(*this, RadioGroupT0Div->ItemIndex(), DecimalSeparator());
}

void TForm9454::EditPWMCntChange() {
  calc::ReactToChange(Field::PWMCnt, *this, Inputs());
}
void TForm9454::EditPWMCntClick() {
  EditPWMCnt->selectAll();
}
bool TForm9454::EditPWMCntKeyPress(char32_t key) {
  return calc::DigitFilterAccepts(key);
}
void TForm9454::RadioGroupPWMClick() {
  calc::PwmClockCalculation(*this, RadioGroupPWM->ItemIndex(), DecimalSeparator());
}

void TForm9454::ShowProgram(const std::string& text) {
  MemoDisplay->Clear();
  // The About text leaves the window centred, so each program has to set it back.
  MemoDisplay->SetCentred(false);
  MemoDisplay->SetText(text);
}

void TForm9454::ButtonRunClick() {
  // Comes first, as it works on the form's own fields and ReadSettings then reads them.
  codegen::NormalizeEntries(*this);
  const codegen::RegisterValues values =
      codegen::DeriveRegisterValues(ReadSettings(), codegen::Target::Assembly);
  // The argument is composed before ShowProgram starts, so if composing throws, the old text is
  // still there and the buttons are unchanged.
  ShowProgram(codegen::ComposeAssemblyProgram(values));
  ButtonToB->setEnabled(true);
  ButtonSave->setEnabled(true);
  accessibility::AnnounceShown(
      MemoDisplay, QStringLiteral("汇编语言程序已显示在信息窗口，转换大写和另存为...可用"));
  // Replaces any path chosen in an earlier save, so that the next one proposes an assembly file
  // again.
  proposedFileName_ = QStringLiteral("VOVEda.src");
}

void TForm9454::ButtonToCClick() {
  codegen::NormalizeEntries(*this);
  const codegen::RegisterValues values =
      codegen::DeriveRegisterValues(ReadSettings(), codegen::Target::C);
  // Composing converts the level and count texts; a failure leaves the window as it was.
  const std::string text = codegen::ComposeCProgram(values);
  ShowProgram(text);
  ButtonSave->setEnabled(true);
  // C distinguishes upper and lower case, so upper-casing the whole text would change the program.
  ButtonToB->setEnabled(false);
  accessibility::AnnounceShown(MemoDisplay,
                               QStringLiteral("C 语言程序已显示在信息窗口，另存为...可用"));
  proposedFileName_ = QStringLiteral("VOVEda.c");
}

void TForm9454::ButtonToBClick() {
  // Rewrites the shown text in place, and a later save writes the converted text.
  MemoDisplay->SetText(UpperCaseText(MemoDisplay->Text()));
}

void TForm9454::ButtonSaveClick() {
  // Empty when no name was chosen; nothing is then written and the proposed name stays.
  const std::optional<QString> path = dialogs_.AskSaveFileName(this, proposedFileName_);
  if (!path) return;
  // Remembered before writing, so the next save proposes this path even if this one fails, until a
  // program button sets its own name.
  proposedFileName_ = *path;
  // Saves what the window shows, not a freshly composed program. Characters without a GBK form are
  // written as '?'.
  SaveBytes(*path, text::ToGbk(MemoDisplay->Text()));
}

// Replaces the program on show, so converting and saving are disabled until a program button is
// pressed again.
void TForm9454::ButtonAboutClick() {
  MemoDisplay->Clear();
  MemoDisplay->SetCentred(true);
  MemoDisplay->SetText(AboutText());
  ButtonToB->setEnabled(false);
  ButtonSave->setEnabled(false);
  accessibility::AnnounceShown(MemoDisplay, QStringLiteral("关于信息已显示在信息窗口"));
}

void TForm9454::ButtonExitClick() {
  close();
}

// ---- Settings, fields, errors ----

config::Settings TForm9454::ReadSettings() const {
  config::Settings s;
  for (const auto& [member, control] : config::kChoiceSettings) s.*member = ItemIndexOf(control);
  for (const auto& [member, entry] : config::kTextSettings)
    s.*member = FieldEdit(entry.field)->Text();
  s.CheckBoxADCRun = CheckBoxADCRun->isChecked();
  return s;
}

int TForm9454::ItemIndexOf(const config::ChoiceControl& control) const {
  for (const ChoiceWidget& c : choiceControls_) {
    // Compares addresses, so an equal copy of the description would not match.
    if (c.control != &control) continue;
    return c.group ? c.group->ItemIndex() : c.list->ItemIndex();
  }
  qFatal("no control shows the list %s", std::string(control.name).c_str());
}

// The one place that joins a Field to its widget, for entries and calculated figures alike; Text,
// SetText and ReadSettings go through it.
Edit* TForm9454::FieldEdit(Field field) const {
  switch (field) {
    case Field::Freq:
      return EditFreq;
    case Field::P0:
      return EditP0;
    case Field::P1:
      return EditP1;
    case Field::P2:
      return EditP2;
    case Field::T0Cnt:
      return EditT0Cnt;
    case Field::PWMCnt:
      return EditPWMCnt;
    case Field::T0Cyc:
      return EditT0Cyc;
    case Field::T0Freq:
      return EditT0Freq;
    case Field::PF:
      return EditPF;
    case Field::PW:
      return EditPW;
  }
  // Reaching this is undefined behaviour, so a new Field value must get its case above.
  Q_UNREACHABLE();
}

std::string TForm9454::Text(Field field) const {
  return FieldEdit(field)->Text();
}

void TForm9454::SetText(Field field, const std::string& text) {
  FieldEdit(field)->SetText(text);
}

void TForm9454::ShowMessage(std::string_view message) {
  dialogs_.ShowMessage(this, QString::fromUtf8(message));
}

calc::ReactionInputs TForm9454::Inputs() const {
  return {RadioGroupT0Div->ItemIndex(), RadioGroupPWM->ItemIndex(), DecimalSeparator()};
}

// The calculations take the separator as a single char, so only a one-character ASCII decimal
// point from the locale is used: ',' in German, while the Arabic U+066B gives '.'.
char TForm9454::DecimalSeparator() const {
  const QString point = locale().decimalPoint();
  if (point.size() == 1 && point.front().unicode() < 0x80)
    return static_cast<char>(point.front().unicode());
  return '.';
}

// Keeps exceptions out of Qt's event loop, which can't carry them. One not derived from
// std::exception has no text to show and gives an empty message. As the method is noexcept, an
// exception thrown while showing the error would end the program.
void TForm9454::Run(const std::function<void()>& handler) noexcept {
  try {
    handler();
  } catch (const std::exception& error) {
    dialogs_.ShowError(this, QString::fromUtf8(error.what()));
  } catch (...) {
    dialogs_.ShowError(this, QString());
  }
}

}  // namespace pinloom::window
