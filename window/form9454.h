// The one window: every setting, the figures, the package picture, the message window and the
// six buttons. All behaviour is in its handlers; the controls are the only store of settings.
#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "base/form_fields.h"
#include "calc/reactions.h"
#include "config/choices.h"
#include "config/entry_fields.h"
#include "config/settings.h"
#include "controls/controls.h"
#include "controls/event_guard.h"
#include "dialogs/dialogs.h"

namespace pinloom::window {

using controls::DropDown;
using controls::Edit;
using controls::EventGuard;
using controls::Memo;
using controls::RadioGroup;

struct GroupPlace;
struct BoxPlace;
struct EntryPlace;
struct FigurePlace;
struct LabelPlace;
struct PinPlace;
struct ButtonPlace;
template <class Control>
struct PlainPlace;

class TForm9454 : public QWidget, public FormFields, public EventGuard {
  Q_OBJECT

 public:
  explicit TForm9454(dialogs::Dialogs& dialogs, QWidget* parent = nullptr);

  // Handlers, named after their control and event.
  void RadioGroupClockClick();
  void ComboBoxP00Change();
  void ComboBoxP01Change();
  void EditFreqChange();
  void EditFreqClick();
  bool EditFreqKeyPress(char32_t key);
  void EditP0Click();
  bool EditP0KeyPress(char32_t key);
  void EditP1Click();
  bool EditP1KeyPress(char32_t key);
  void EditP2Click();
  bool EditP2KeyPress(char32_t key);
  void EditT0CntChange();
  void EditT0CntClick();
  bool EditT0CntKeyPress(char32_t key);
  void RadioGroupT0DivClick();
  void EditPWMCntChange();
  void EditPWMCntClick();
  bool EditPWMCntKeyPress(char32_t key);
  void RadioGroupPWMClick();
  void ButtonRunClick();
  void ButtonToCClick();
  void ButtonToBClick();
  void ButtonSaveClick();
  void ButtonAboutClick();
  void ButtonExitClick();

  // The settings as the controls hold them now.
  config::Settings ReadSettings() const;
  // The file name the save dialog proposes next.
  const QString& ProposedFileName() const { return proposedFileName_; }

  // FormFields
  std::string Text(Field field) const override;
  void SetText(Field field, const std::string& text) override;
  void ShowMessage(std::string_view message) override;

  // EventGuard
  void Run(const std::function<void()>& handler) noexcept override;

  // Controls, named as in the window definition.
  RadioGroup* RadioGroupClock;
  RadioGroup* RadioGrouplvr;
  RadioGroup* RadioGroupdiv;
  RadioGroup* RadioGroupirq;
  QGroupBox* GroupBox2;
  Edit* EditFreq;
  QGroupBox* GroupBox6;
  Edit* EditP0;
  Edit* EditP1;
  Edit* EditP2;
  QGroupBox* RadioGroup2;
  DropDown* ComboBoxP07;
  DropDown* ComboBoxP06;
  DropDown* ComboBoxP05;
  DropDown* ComboBoxP04;
  DropDown* ComboBoxP03;
  DropDown* ComboBoxP02;
  DropDown* ComboBoxP01;
  DropDown* ComboBoxP00;
  DropDown* ComboBox9;
  DropDown* ComboBox10;
  DropDown* ComboBox11;
  DropDown* ComboBox12;
  DropDown* ComboBox13;
  DropDown* ComboBox14;
  DropDown* ComboBoxP11;
  DropDown* ComboBoxP10;
  DropDown* ComboBox17;
  DropDown* ComboBoxP26;
  DropDown* ComboBoxP25;
  DropDown* ComboBoxP24;
  DropDown* ComboBoxP23;
  DropDown* ComboBoxP22;
  DropDown* ComboBoxP21;
  DropDown* ComboBoxP20;
  std::array<std::array<QLabel*, 8>, 3> PinLabels{};
  RadioGroup* RadioGroupT0Div;
  RadioGroup* RadioGroupT0Int;
  RadioGroup* RadioGroupIntP01;
  QGroupBox* GroupBox3;
  Edit* EditT0Cnt;
  Edit* EditT0Cyc;
  Edit* EditT0Freq;
  RadioGroup* RadioGroupWDDiv;
  RadioGroup* RadioGroupWDRun;
  RadioGroup* RadioGroupIntP00;
  QGroupBox* GroupBox4;
  Edit* EditPWMCnt;
  Edit* EditPF;
  Edit* EditPW;
  RadioGroup* RadioGroupPWM;
  RadioGroup* RadioGroupPWMInt;
  RadioGroup* RadioGroupPWMRld;
  RadioGroup* RadioGroupPWMCnt;
  QFrame* Panel1;
  QCheckBox* CheckBoxADCRun;
  RadioGroup* RadioGroupADCDiv;
  RadioGroup* RadioGroupADCPin;
  QGroupBox* GroupBox7;
  controls::Picture* Image1;
  QGroupBox* GroupBox1;
  Memo* MemoDisplay;
  QPushButton* ButtonToC;
  QPushButton* ButtonRun;
  QPushButton* ButtonToB;
  QPushButton* ButtonSave;
  QPushButton* ButtonAbout;
  QPushButton* ButtonExit;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Each control as the layout places it (window/layout.h), in a box made before it.
  QWidget* Box(std::string_view name);
  void Make(const GroupPlace& place);
  void Make(const BoxPlace& place);
  void Make(const EntryPlace& place);
  void Make(const FigurePlace& place);
  void Make(const LabelPlace& place);
  void Make(const PinPlace& place);
  void Make(const ButtonPlace& place);
  void Make(const PlainPlace<QFrame>& place);
  void Make(const PlainPlace<QCheckBox>& place);
  void Make(const PlainPlace<controls::Picture>& place);
  void Make(const PlainPlace<Memo>& place);
  void SetUpOutputColumn();
  int ItemIndexOf(const config::ChoiceControl& control) const;
  void WireHandlers();
  void SetTabOrder();
  void DescribeFilteredFields();
  Edit* FieldEdit(Field field) const;
  char DecimalSeparator() const;
  calc::ReactionInputs Inputs() const;
  void ShowProgram(const std::string& text);

  dialogs::Dialogs& dialogs_;
  QString proposedFileName_;
  // The control that shows each choice list: a radio group or a drop-down list.
  struct ChoiceWidget {
    const config::ChoiceControl* control;
    RadioGroup* group;
    DropDown* list;
  };
  std::vector<ChoiceWidget> choiceControls_;
};

}  // namespace pinloom::window
