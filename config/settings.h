// Every setting of the window, one member per control, named after the control.
#pragma once

#include <array>
#include <string>

#include "config/choices.h"
#include "config/entry_fields.h"

namespace pinloom::config {

// Each member starts at the default of its control's table (choices.h, entry_fields.h).
struct Settings {
  // Choices: zero-based item index of the control's fixed list.
  int RadioGroupClock = kRadioGroupClock.defaultIndex;
  // Selects a row of the target's own table: index 1 gives "0e4h" in assembly and "E4" in C. An
  // index outside 0..3 gives an empty text.
  int RadioGrouplvr = kRadioGrouplvr.defaultIndex;
  int RadioGroupdiv = kRadioGroupdiv.defaultIndex;
  // Printed as a number rather than looked up, so only 0 and 1 keep CLKCON a text of binary
  // digits. With 1 here and RadioGroupdiv at 2, CLKCON is "10010000".
  int RadioGroupirq = kRadioGroupirq.defaultIndex;
  // The higher pin takes the higher bits: P07 to P04 at 3, 0, 0, 1 give P0CONH "11000001".
  int ComboBoxP07 = kComboBoxP07.defaultIndex;
  int ComboBoxP06 = kComboBoxP06.defaultIndex;
  int ComboBoxP05 = kComboBoxP05.defaultIndex;
  int ComboBoxP04 = kComboBoxP04.defaultIndex;
  int ComboBoxP03 = kComboBoxP03.defaultIndex;
  int ComboBoxP02 = kComboBoxP02.defaultIndex;
  int ComboBoxP01 = kComboBoxP01.defaultIndex;
  int ComboBoxP00 = kComboBoxP00.defaultIndex;
  // One index feeds two tables for P1CON, an open-drain bit and two mode bits. Index 4 gives "1"
  // and "10", the same mode bits as push-pull at index 2.
  int ComboBoxP11 = kComboBoxP11.defaultIndex;
  int ComboBoxP10 = kComboBoxP10.defaultIndex;
  // Seven items with four-bit codes that skip 0011, so index 3 gives "0100".
  int ComboBoxP26 = kComboBoxP26.defaultIndex;
  int ComboBoxP25 = kComboBoxP25.defaultIndex;
  int ComboBoxP24 = kComboBoxP24.defaultIndex;
  int ComboBoxP23 = kComboBoxP23.defaultIndex;
  int ComboBoxP22 = kComboBoxP22.defaultIndex;
  int ComboBoxP21 = kComboBoxP21.defaultIndex;
  int ComboBoxP20 = kComboBoxP20.defaultIndex;
  // The index also follows the order of kTimer0Dividers: item 2 is divider 8 and the T0CON bits
  // "10".
  int RadioGroupT0Div = kRadioGroupT0Div.defaultIndex;
  int RadioGroupT0Int = kRadioGroupT0Int.defaultIndex;
  int RadioGroupWDDiv = kRadioGroupWDDiv.defaultIndex;
  int RadioGroupWDRun = kRadioGroupWDRun.defaultIndex;
  int RadioGroupPWM = kRadioGroupPWM.defaultIndex;
  int RadioGroupPWMInt = kRadioGroupPWMInt.defaultIndex;
  int RadioGroupPWMRld = kRadioGroupPWMRld.defaultIndex;
  int RadioGroupPWMCnt = kRadioGroupPWMCnt.defaultIndex;
  int RadioGroupADCDiv = kRadioGroupADCDiv.defaultIndex;
  // The last item breaks the index-as-code pattern: index 9 gives "1111", not "1001".
  int RadioGroupADCPin = kRadioGroupADCPin.defaultIndex;
  int RadioGroupIntP01 = kRadioGroupIntP01.defaultIndex;
  int RadioGroupIntP00 = kRadioGroupIntP00.defaultIndex;

  // Texts: the edit's text as it stands, UTF-8, possibly empty.
  std::string EditFreq{kEditFreq.defaultText};
  // DeriveRegisterValues copies this text unchanged, so an empty one stays empty; NormalizeEntries
  // refills the form's fields, not this struct.
  std::string EditP0{kEditP0.defaultText};
  std::string EditP1{kEditP1.defaultText};
  std::string EditP2{kEditP2.defaultText};
  std::string EditT0Cnt{kEditT0Cnt.defaultText};
  std::string EditPWMCnt{kEditPWMCnt.defaultText};

  // Flag: the check box.
  bool CheckBoxADCRun = false;

  // Compares member by member, so a newly added setting takes part without a change here.
  bool operator==(const Settings&) const = default;
};

// A setting of each kind, named as a member of Settings.
using ChoiceMemberPtr = int Settings::*;
using TextMemberPtr = std::string Settings::*;

// Which control feeds which setting: what the window reads, and what every walk over all the
// settings (the fuzz target, the benchmarks) goes through.
struct ChoiceSetting {
  // Bound to no object: settings.*member reaches the setting in whichever Settings is at hand.
  ChoiceMemberPtr member;
  const ChoiceControl& control;
};
// A new choice needs a row here and a larger count. Too few rows fail to compile, because the
// reference member cannot be left unset, but a row pairing a member with another member's control
// compiles. CheckBoxADCRun is in neither table and needs handling of its own.
inline constexpr std::array<ChoiceSetting, 33> kChoiceSettings{{
    {&Settings::RadioGroupClock, kRadioGroupClock},
    {&Settings::RadioGrouplvr, kRadioGrouplvr},
    {&Settings::RadioGroupdiv, kRadioGroupdiv},
    {&Settings::RadioGroupirq, kRadioGroupirq},
    {&Settings::ComboBoxP07, kComboBoxP07},
    {&Settings::ComboBoxP06, kComboBoxP06},
    {&Settings::ComboBoxP05, kComboBoxP05},
    {&Settings::ComboBoxP04, kComboBoxP04},
    {&Settings::ComboBoxP03, kComboBoxP03},
    {&Settings::ComboBoxP02, kComboBoxP02},
    {&Settings::ComboBoxP01, kComboBoxP01},
    {&Settings::ComboBoxP00, kComboBoxP00},
    {&Settings::ComboBoxP11, kComboBoxP11},
    {&Settings::ComboBoxP10, kComboBoxP10},
    {&Settings::ComboBoxP26, kComboBoxP26},
    {&Settings::ComboBoxP25, kComboBoxP25},
    {&Settings::ComboBoxP24, kComboBoxP24},
    {&Settings::ComboBoxP23, kComboBoxP23},
    {&Settings::ComboBoxP22, kComboBoxP22},
    {&Settings::ComboBoxP21, kComboBoxP21},
    {&Settings::ComboBoxP20, kComboBoxP20},
    {&Settings::RadioGroupT0Div, kRadioGroupT0Div},
    {&Settings::RadioGroupT0Int, kRadioGroupT0Int},
    {&Settings::RadioGroupWDDiv, kRadioGroupWDDiv},
    {&Settings::RadioGroupWDRun, kRadioGroupWDRun},
    {&Settings::RadioGroupPWM, kRadioGroupPWM},
    {&Settings::RadioGroupPWMInt, kRadioGroupPWMInt},
    {&Settings::RadioGroupPWMRld, kRadioGroupPWMRld},
    {&Settings::RadioGroupPWMCnt, kRadioGroupPWMCnt},
    {&Settings::RadioGroupADCDiv, kRadioGroupADCDiv},
    {&Settings::RadioGroupADCPin, kRadioGroupADCPin},
    {&Settings::RadioGroupIntP01, kRadioGroupIntP01},
    {&Settings::RadioGroupIntP00, kRadioGroupIntP00},
}};

struct TextSetting {
  TextMemberPtr member;
  const EntryField& field;
};
// Frequency comes first here, unlike in the refill order of NormalizeEntries, so the two lists are
// not interchangeable.
inline constexpr std::array<TextSetting, 6> kTextSettings{{
    {&Settings::EditFreq, kEditFreq},
    {&Settings::EditP0, kEditP0},
    {&Settings::EditP1, kEditP1},
    {&Settings::EditP2, kEditP2},
    {&Settings::EditT0Cnt, kEditT0Cnt},
    {&Settings::EditPWMCnt, kEditPWMCnt},
}};

}  // namespace pinloom::config
