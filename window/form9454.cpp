#include "window/form9454.h"

#include <QFont>
#include <QFontDatabase>
#include <QLocale>
#include <QPixmap>
#include <QStringList>
#include <QtGlobal>
#include <vector>

#include "window/about_text.h"
#include "accessibility/accessibility.h"
#include "window/font_families.h"
#include "assets/jpeg_image.h"
#include "window/output_actions.h"
#include "calc/entry_rules.h"
#include "calc/pwm.h"
#include "calc/timer0.h"
#include "codegen/derive.h"
#include "text/gbk.h"
#include "codegen/normalize.h"
#include "codegen/programs.h"
#include "config/choices.h"
#include "config/rules.h"

namespace pinloom::window {

namespace {

constexpr int kClientWidth = 792;
constexpr int kClientHeight = 553;
constexpr int kLeft = 111;
constexpr int kTop = 88;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* MakeLabel(QWidget* parent, std::string_view text, int left, int top) {
  auto* label = new QLabel(Utf8(text), parent);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->adjustSize();
  label->move(left, top);
  return label;
}

QGroupBox* MakeGroupBox(QWidget* parent, const char* name, std::string_view title, int left,
                        int top, int width, int height) {
  auto* box = new QGroupBox(Utf8(title), parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(left, top, width, height);
  return box;
}

QPushButton* MakeButton(QWidget* parent, const char* name, std::string_view caption, int left,
                        int top) {
  auto* button = new QPushButton(Utf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(left, top, kButtonWidth, kButtonHeight);
  button->setAutoDefault(false);
  button->setDefault(false);
  controls::PressOnEnter(button);
  return button;
}

// On a screen of device pixel ratio 1.5 or more, the twice-size drawing at the same logical size.
QPixmap PackagePixmapFor(qreal ratio) {
  using assets::CachedPixmap;
  using assets::PackagePicture;
  using assets::PackagePicture2x;
  if (ratio >= 1.5) {
    QPixmap pixmap = CachedPixmap(QStringLiteral("pinloom:package@2x"), PackagePicture2x, 2);
    if (!pixmap.isNull()) return pixmap;
  }
  return CachedPixmap(QStringLiteral("pinloom:package"), PackagePicture);
}

}  // namespace

TForm9454::TForm9454(dialogs::Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      dialogs_(dialogs),
      proposedFileName_(QStringLiteral("VOVEda.src")) {
  setObjectName(QStringLiteral("Form9454"));
  setWindowTitle(QStringLiteral("Pinloom"));
  setAccessibleName(QStringLiteral("Pinloom"));
  // Where the classic face is missing, prefer a sans of the same width before the system's.
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Arial"),
                    QStringLiteral("Liberation Sans"), QStringLiteral("WenQuanYi Micro Hei")});
  // "MS Sans Serif" is a bitmap face on Windows, which scales only by whole multiples (at 144 DPI
  // its captions come out twice as large and are clipped): only outline faces are taken, its
  // TrueType twin of the same widths next, and SimSun holds the Chinese captions there.
  QStringList families = font.families();
  families.insert(1, QStringLiteral("Microsoft Sans Serif"));
  families.append(QStringLiteral("SimSun"));
  // Only the installed ones, in the same order: a missing first family makes the font matcher
  // sort every fallback of the system before the window can measure its texts, and the face
  // drawn is the same. Looked up once per process; the font database does not change.
  static const QStringList installed = KnownFamilies(families, QFontDatabase::families());
  font.setFamilies(installed);
  font.setStyleStrategy(QFont::ForceOutline);
  font.setPixelSize(11);
  setFont(font);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, pal.color(QPalette::Button));
  setPalette(pal);
  setAutoFillBackground(true);
  setFixedSize(kClientWidth, kClientHeight);
  move(kLeft, kTop);
  setWindowIcon(assets::AppWindowIcon());
  assets::PreloadStylePixmaps();

  BuildClockColumn();
  BuildPortGrid();
  BuildTimerColumns();
  BuildOutputColumn();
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

// Where each radio group sits: the window's layout of the choice tables.
struct GroupLayout {
  RadioGroup* TForm9454::*target;
  const config::ChoiceControl& control;
  QRect geometry;
};

const GroupLayout kClockColumnGroups[] = {
    {&TForm9454::RadioGroupClock, config::kRadioGroupClock, {8, 0, 97, 105}},
    {&TForm9454::RadioGrouplvr, config::kRadioGrouplvr, {8, 112, 97, 105}},
    {&TForm9454::RadioGroupdiv, config::kRadioGroupdiv, {8, 224, 97, 89}},
    {&TForm9454::RadioGroupirq, config::kRadioGroupirq, {8, 320, 97, 57}},
};

const GroupLayout kTimerColumnGroups[] = {
    {&TForm9454::RadioGroupT0Div, config::kRadioGroupT0Div, {112, 224, 97, 89}},
    {&TForm9454::RadioGroupT0Int, config::kRadioGroupT0Int, {112, 320, 97, 57}},
    {&TForm9454::RadioGroupIntP01, config::kRadioGroupIntP01, {112, 384, 97, 57}},
    {&TForm9454::RadioGroupWDDiv, config::kRadioGroupWDDiv, {216, 224, 97, 89}},
    {&TForm9454::RadioGroupWDRun, config::kRadioGroupWDRun, {216, 320, 97, 57}},
    {&TForm9454::RadioGroupIntP00, config::kRadioGroupIntP00, {216, 384, 97, 57}},
    {&TForm9454::RadioGroupPWM, config::kRadioGroupPWM, {320, 224, 97, 89}},
    {&TForm9454::RadioGroupPWMInt, config::kRadioGroupPWMInt, {320, 320, 97, 57}},
    {&TForm9454::RadioGroupPWMRld, config::kRadioGroupPWMRld, {320, 384, 97, 57}},
    {&TForm9454::RadioGroupPWMCnt, config::kRadioGroupPWMCnt, {320, 448, 97, 57}},
    {&TForm9454::RadioGroupADCDiv, config::kRadioGroupADCDiv, {424, 224, 97, 89}},
    {&TForm9454::RadioGroupADCPin, config::kRadioGroupADCPin, {424, 320, 97, 225}},
};

void TForm9454::BuildRadioGroups(std::span<const GroupLayout> groups) {
  for (const GroupLayout& g : groups) {
    const std::string name(g.control.name);
    auto* group = new RadioGroup(*this, this, name.c_str(), g.control.title, g.control.items,
                                 g.control.defaultIndex);
    group->setGeometry(g.geometry);
    this->*g.target = group;
    choiceControls_.push_back({&g.control, group, nullptr});
  }
}

Edit* TForm9454::MakeEntry(QWidget* parent, const config::EntryField& field, QRect geometry) {
  const std::string name(field.name);
  auto* edit = new Edit(*this, parent, name.c_str());
  edit->setGeometry(geometry);
  edit->SetMaxLength(field.maxLength);
  edit->SetText(std::string(field.defaultText));
  return edit;
}

void TForm9454::BuildClockColumn() {
  BuildRadioGroups(kClockColumnGroups);

  GroupBox2 = MakeGroupBox(this, "GroupBox2", "振荡频率", 8, 384, 97, 57);
  EditFreq = MakeEntry(GroupBox2, config::kEditFreq, {10, 23, 55, 21});
  EditFreq->setAccessibleName(QStringLiteral("振荡频率 Hz"));
  MakeLabel(GroupBox2, "Hz", 70, 26);

  GroupBox6 = MakeGroupBox(this, "GroupBox6", "IO端口初始化", 8, 448, 97, 97);
  Edit** levels[] = {&EditP0, &EditP1, &EditP2};
  const config::EntryField* fields[] = {&config::kEditP0, &config::kEditP1, &config::kEditP2};
  const char* rows[] = {"P0", "P1", "P2"};
  for (int i = 0; i < 3; ++i) {
    Edit* edit = MakeEntry(GroupBox6, *fields[i], {24, 16 + 26 * i, 57, 21});
    edit->setAccessibleName(QStringLiteral("IO端口初始化 ") + QLatin1String(rows[i]));
    *levels[i] = edit;
    MakeLabel(GroupBox6, rows[i], 8, 20 + 26 * i);
    MakeLabel(GroupBox6, "L", 83, 20 + 26 * i);
  }
}

void TForm9454::BuildPortGrid() {
  RadioGroup2 = MakeGroupBox(this, "RadioGroup2", "IO端口设置", 112, 0, 409, 217);
  DropDown** named[3][8] = {
      {&ComboBoxP07, &ComboBoxP06, &ComboBoxP05, &ComboBoxP04, &ComboBoxP03, &ComboBoxP02,
       &ComboBoxP01, &ComboBoxP00},
      {&ComboBox9, &ComboBox10, &ComboBox11, &ComboBox12, &ComboBox13, &ComboBox14, &ComboBoxP11,
       &ComboBoxP10},
      {&ComboBox17, &ComboBoxP26, &ComboBoxP25, &ComboBoxP24, &ComboBoxP23, &ComboBoxP22,
       &ComboBoxP21, &ComboBoxP20},
  };
  constexpr int kLabelLeft[] = {120, 256, 392};
  constexpr int kListLeft[] = {152, 288, 424};
  QFont bold = font();
  bold.setBold(true);
  for (std::size_t column = 0; column < 3; ++column) {
    for (std::size_t row = 0; row < 8; ++row) {
      const config::ChoiceControl& pin = *config::kPortGrid[column][row];
      const int r = static_cast<int>(row);
      auto* label = new QLabel(Utf8(pin.title), this);
      label->setFont(bold);
      label->setGeometry(kLabelLeft[column], 20 + 24 * r, 30, 17);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      label->setEnabled(!config::IsAbsentPin(pin));
      PinLabels[column][row] = label;
      const std::string name(pin.name);
      auto* list = new DropDown(*this, this, name.c_str(), pin.items);
      list->setGeometry(kListLeft[column], 16 + 24 * r, 89, 21);
      list->SetItemIndex(pin.defaultIndex);
      list->setEnabled(!pin.startsDisabled);
      list->setAccessibleName(Utf8(pin.title));
      label->setBuddy(list);
      *named[column][row] = list;
      choiceControls_.push_back({&pin, nullptr, list});
    }
  }
}

void TForm9454::BuildTimerColumns() {
  BuildRadioGroups(kTimerColumnGroups);

  // Timer 0 figures. The rate is periods per millisecond, hence kHz.
  GroupBox3 = MakeGroupBox(this, "GroupBox3", "T0DATA", 112, 448, 97, 97);
  MakeLabel(GroupBox3, "计数值", 8, 20);
  EditT0Cnt = MakeEntry(GroupBox3, config::kEditT0Cnt, {48, 16, 41, 21});
  EditT0Cnt->setAccessibleName(QStringLiteral("T0DATA 计数值"));
  MakeLabel(GroupBox3, "周期", 8, 46);
  EditT0Cyc = new Edit(*this, GroupBox3, "EditT0Cyc");
  EditT0Cyc->setGeometry(32, 42, 40, 21);
  EditT0Cyc->setAccessibleName(QStringLiteral("T0 周期 ms"));
  MakeLabel(GroupBox3, "ms", 76, 46)->resize(17, 17);
  MakeLabel(GroupBox3, "频率", 8, 72);
  EditT0Freq = new Edit(*this, GroupBox3, "EditT0Freq");
  EditT0Freq->setGeometry(32, 68, 40, 21);
  EditT0Freq->setAccessibleName(QStringLiteral("T0 频率 kHz"));
  MakeLabel(GroupBox3, "kHz", 76, 72);

  // PWM figures.
  GroupBox4 = MakeGroupBox(this, "GroupBox4", "PWMDATA", 216, 448, 97, 97);
  MakeLabel(GroupBox4, "计数值", 8, 20);
  EditPWMCnt = MakeEntry(GroupBox4, config::kEditPWMCnt, {48, 16, 41, 21});
  EditPWMCnt->setAccessibleName(QStringLiteral("PWMDATA 计数值"));
  MakeLabel(GroupBox4, "占空比", 8, 46)->resize(40, 17);
  EditPW = new Edit(*this, GroupBox4, "EditPW");
  EditPW->setGeometry(48, 42, 28, 21);
  EditPW->setAccessibleName(QStringLiteral("PWM 占空比 %"));
  MakeLabel(GroupBox4, "%", 76, 46);
  MakeLabel(GroupBox4, "频率", 8, 72);
  EditPF = new Edit(*this, GroupBox4, "EditPF");
  EditPF->setGeometry(32, 68, 40, 21);
  EditPF->setAccessibleName(QStringLiteral("PWM 频率 Hz"));
  MakeLabel(GroupBox4, "Hz", 76, 72);

  for (const config::FigureField& figure : config::kFigureFields) {
    Edit* edit = FieldEdit(figure.field);
    edit->setReadOnly(true);
    edit->SetText(std::string(figure.initialText));
  }

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setLineWidth(1);
  Panel1->setGeometry(320, 512, 97, 33);
  CheckBoxADCRun = new QCheckBox(Utf8(config::kCheckBoxADCRunCaption), Panel1);
  CheckBoxADCRun->setObjectName(QStringLiteral("CheckBoxADCRun"));
  CheckBoxADCRun->setGeometry(8, 8, 81, 17);
}

void TForm9454::BuildOutputColumn() {
  GroupBox7 = MakeGroupBox(this, "GroupBox7", "封装", 527, 0, 257, 217);
  Image1 = new controls::Picture(GroupBox7, "Image1");
  Image1->setGeometry(8, 16, 241, 193);
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image1->setPixmap(PackagePixmapFor(devicePixelRatioF()));
  Image1->setAccessibleName(QStringLiteral("封装 S3F9454"));
  Image1->setAccessibleDescription(accessibility::PackagePictureDescription());
  // A keyboard stop after the message window, so that its description can be heard.
  Image1->setFocusPolicy(Qt::TabFocus);

  GroupBox1 = MakeGroupBox(this, "GroupBox1", "信息窗口", 527, 224, 257, 257);
  MemoDisplay = new Memo(GroupBox1, "MemoDisplay");
  MemoDisplay->setGeometry(8, 16, 241, 233);
  MemoDisplay->setAccessibleName(QStringLiteral("信息窗口"));

  ButtonToC = MakeButton(this, "ButtonToC", "C 语言", 528, 488);
  ButtonRun = MakeButton(this, "ButtonRun", "汇编语言", 620, 488);
  ButtonToB = MakeButton(this, "ButtonToB", "转换大写", 710, 488);
  ButtonSave = MakeButton(this, "ButtonSave", "另存为...", 528, 520);
  ButtonAbout = MakeButton(this, "ButtonAbout", "关于", 620, 520);
  ButtonExit = MakeButton(this, "ButtonExit", "退出", 710, 520);
  ButtonToB->setEnabled(false);
  ButtonSave->setEnabled(false);
}

void TForm9454::DescribeFilteredFields() {
  // The key filters drop what they refuse without a sound: say what each field takes.
  const QString digits = QStringLiteral("数字，最多 %1 位").arg(config::kEditFreq.maxLength);
  const QString bits = QStringLiteral("0 或 1，%1 位").arg(config::kEditP0.maxLength);
  const QString count = QStringLiteral("数字，0 到 255");
  const std::pair<Edit*, QString> filtered[] = {
      {EditFreq, digits}, {EditP0, bits},     {EditP1, bits},
      {EditP2, bits},     {EditT0Cnt, count}, {EditPWMCnt, count},
  };
  for (const auto& [edit, description] : filtered) edit->setAccessibleDescription(description);
}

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
    connect(button, &QPushButton::clicked, this,
            [this, handler = handler] { Run([&] { (this->*handler)(); }); });
  }
}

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
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

// ---- Handlers ----

void TForm9454::RadioGroupClockClick() {
  const int index = RadioGroupClock->ItemIndex();
  if (const auto preset = calc::ClockPreset(index)) EditFreq->SetText(std::string(*preset));
  const config::OscillatorPinAction action = config::OscillatorPinsFor(index);
  if (action.forcePushPullAndDisable) {
    ComboBoxP11->SetItemIndex(config::kPushPullIndex);
    ComboBoxP10->SetItemIndex(config::kPushPullIndex);
    ComboBoxP11->setEnabled(false);
    ComboBoxP10->setEnabled(false);
  }
  if (action.enable) {
    ComboBoxP11->setEnabled(true);
    ComboBoxP10->setEnabled(true);
  }
}

void TForm9454::ComboBoxP00Change() {
  RadioGroupIntP00->setEnabled(config::ExternalInterruptEnabledFor(ComboBoxP00->ItemIndex()));
}

void TForm9454::ComboBoxP01Change() {
  RadioGroupIntP01->setEnabled(config::ExternalInterruptEnabledFor(ComboBoxP01->ItemIndex()));
}

void TForm9454::EditFreqChange() {
  calc::FrequencyCap(*this, DecimalSeparator());
}
void TForm9454::EditFreqClick() {
  EditFreq->selectAll();
}
bool TForm9454::EditFreqKeyPress(char32_t key) {
  return calc::DigitFilterAccepts(key);
}
void TForm9454::EditP0Click() {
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
  calc::Timer0Calculation(*this, RadioGroupT0Div->ItemIndex(), DecimalSeparator());
}
void TForm9454::EditT0CntClick() {
  EditT0Cnt->selectAll();
}
bool TForm9454::EditT0CntKeyPress(char32_t key) {
  return calc::DigitFilterAccepts(key);
}
void TForm9454::RadioGroupT0DivClick() {
  calc::Timer0Calculation(*this, RadioGroupT0Div->ItemIndex(), DecimalSeparator());
}

void TForm9454::EditPWMCntChange() {
  calc::PwmCountCalculation(*this, RadioGroupPWM->ItemIndex(), DecimalSeparator());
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
  MemoDisplay->SetCentred(false);
  MemoDisplay->SetText(text);
}

void TForm9454::ButtonRunClick() {
  codegen::NormalizeEntries(*this);
  const codegen::RegisterValues values =
      codegen::DeriveRegisterValues(ReadSettings(), codegen::Target::Assembly);
  ShowProgram(codegen::ComposeAssemblyProgram(values));
  ButtonToB->setEnabled(true);
  ButtonSave->setEnabled(true);
  accessibility::AnnounceShown(MemoDisplay,
                QStringLiteral("汇编语言程序已显示在信息窗口，转换大写和另存为...可用"));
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
  ButtonToB->setEnabled(false);
  accessibility::AnnounceShown(MemoDisplay, QStringLiteral("C 语言程序已显示在信息窗口，另存为...可用"));
  proposedFileName_ = QStringLiteral("VOVEda.c");
}

void TForm9454::ButtonToBClick() {
  MemoDisplay->SetText(UpperCaseText(MemoDisplay->Text()));
}

void TForm9454::ButtonSaveClick() {
  const std::optional<QString> path = dialogs_.AskSaveFileName(this, proposedFileName_);
  if (!path) return;
  proposedFileName_ = *path;
  SaveBytes(*path, text::ToGbk(MemoDisplay->Text()));
}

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
    if (c.control != &control) continue;
    return c.group ? c.group->ItemIndex() : c.list->ItemIndex();
  }
  qFatal("no control shows the list %s", std::string(control.name).c_str());
}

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
  Q_UNREACHABLE();
}

std::string TForm9454::Text(Field field) const {
  return FieldEdit(field)->Text();
}

void TForm9454::SetText(Field field, const std::string& text) {
  FieldEdit(field)->SetText(text);
}

void TForm9454::ShowMessage(std::string_view message) {
  dialogs_.ShowMessage(this, Utf8(message));
}

char TForm9454::DecimalSeparator() const {
  const QString point = locale().decimalPoint();
  if (point.size() == 1 && point.front().unicode() < 0x80)
    return static_cast<char>(point.front().unicode());
  return '.';
}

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
