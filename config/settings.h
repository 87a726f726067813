// Every setting of the window, one member per control, named after the control.
#pragma once

#include <string>

namespace pinloom::config {

struct Settings {
  // Choices: zero-based item index of the control's fixed list (see choices.h).
  int RadioGroupClock = 0;
  int RadioGrouplvr = 0;
  int RadioGroupdiv = 0;
  int RadioGroupirq = 0;
  int ComboBoxP07 = 0;
  int ComboBoxP06 = 0;
  int ComboBoxP05 = 0;
  int ComboBoxP04 = 0;
  int ComboBoxP03 = 0;
  int ComboBoxP02 = 0;
  int ComboBoxP01 = 0;
  int ComboBoxP00 = 0;
  int ComboBoxP11 = 2;
  int ComboBoxP10 = 2;
  int ComboBoxP26 = 0;
  int ComboBoxP25 = 0;
  int ComboBoxP24 = 0;
  int ComboBoxP23 = 0;
  int ComboBoxP22 = 0;
  int ComboBoxP21 = 0;
  int ComboBoxP20 = 0;
  int RadioGroupT0Div = 0;
  int RadioGroupT0Int = 0;
  int RadioGroupWDDiv = 0;
  int RadioGroupWDRun = 0;
  int RadioGroupPWM = 0;
  int RadioGroupPWMInt = 0;
  int RadioGroupPWMRld = 0;
  int RadioGroupPWMCnt = 0;
  int RadioGroupADCDiv = 0;
  int RadioGroupADCPin = 0;
  int RadioGroupIntP01 = 0;
  int RadioGroupIntP00 = 0;

  // Texts: the edit's text as it stands, UTF-8, possibly empty.
  std::string EditFreq = "4000000";
  std::string EditP0 = "00000000";
  std::string EditP1 = "00000000";
  std::string EditP2 = "00000000";
  std::string EditT0Cnt = "0";
  std::string EditPWMCnt = "0";

  // Flag: the check box.
  bool CheckBoxADCRun = false;

  bool operator==(const Settings&) const = default;
};

// Maximum lengths of the entry fields (what the user may type or paste).
inline constexpr int kFrequencyMaxLength = 8;
inline constexpr int kLevelMaxLength = 8;
inline constexpr int kCountMaxLength = 3;

}  // namespace pinloom::config
