// The fixed choice lists of the window, in binding order: a choice is stored by its item index.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace pinloom::config {

// The views own nothing, so names, titles and item lists must outlive the control; here they are
// all constants that last for the whole program. Entries are filled by position, and leaving out
// the last value means the pin exists.
struct ChoiceControl {
  std::string_view name;   // control name in the window
  std::string_view title;  // group title (radio groups) or pin label (pin lists)
  // Inserting or reordering items changes what an index means, both for the rules in rules.h and
  // for any Settings already filled in.
  std::span<const std::string_view> items;
  // Must be a valid index into items; nothing checks this at compile time.
  int defaultIndex;
  // Describes the first state only: OscillatorPinsFor can later ask for the P1.0 and P1.1 lists to
  // be enabled.
  bool startsDisabled;
  bool absentPin = false;  // a placeholder for a pin the chip lacks: no setting, label disabled
};

namespace items {
// OscillatorPinsFor takes indexes 0 and 1 as external sources and everything else as internal, so
// the two external items must stay first.
inline constexpr std::array<std::string_view, 4> kClock{"外部晶振", "外部RC", "内部0.5M",
                                                        "内部3.2M"};
inline constexpr std::array<std::string_view, 4> kLvr{"外部复位", "内部2.3V", "内部3.0V",
                                                      "内部3.9V"};
// Like the other divider lists, this runs from the largest divisor to undivided fosc. The steps
// are uneven (16, 8, 2, 1 here), so a divisor has to be looked up for each list and cannot be
// computed from the index.
inline constexpr std::array<std::string_view, 4> kSysDiv{"fosc/16", "fosc/8", "fosc/2", "fosc"};
// The reverse of kDisableFirst: index 0 means enabled here and disabled there. Swapping the two
// lists would still compile but would invert the setting.
inline constexpr std::array<std::string_view, 2> kEnableFirst{"使能", "禁止"};
inline constexpr std::array<std::string_view, 2> kDisableFirst{"禁止", "使能"};
inline constexpr std::array<std::string_view, 4> kT0Div{"fosc/4096", "fosc/256", "fosc/8", "fosc"};
inline constexpr std::array<std::string_view, 4> kWDDiv{"fosc/4096", "fosc/1024", "fosc/128",
                                                        "fosc"};
inline constexpr std::array<std::string_view, 4> kPwmClock{"fosc/64", "fosc/8", "fosc/2", "fosc"};
inline constexpr std::array<std::string_view, 2> kPwmReload{"8位重装", "6位重装"};
inline constexpr std::array<std::string_view, 2> kPwmCount{"停止计数", "开始计数"};
// The last item carries its frequency limit in the label only; no rule in rules.h enforces it.
inline constexpr std::array<std::string_view, 4> kAdcDiv{"fosc/16", "fosc/8", "fosc/4",
                                                         "fosc (<4MHz)"};
// For indexes 0 to 8 the index equals the ADC number in the label; index 9 is the grounded choice
// and has no pin.
inline constexpr std::array<std::string_view, 10> kAdcPin{
    "ADC0[P0.0]", "ADC1[P0.1]", "ADC2[P0.2]", "ADC3[P0.3]", "ADC4[P0.4]",
    "ADC5[P0.5]", "ADC6[P0.6]", "ADC7[P0.7]", "ADC8[P2.6]", "GND[NC]"};
// Index 1 stands for enabled, as in kDisableFirst; the longer label adds that the pin is an input.
inline constexpr std::array<std::string_view, 2> kExtInt{"禁止", "使能[输入]"};

// P0.7 to P0.4 have the [↑] input at index 0, while P0.3 to P0.0 have it at index 1. The same
// index therefore means different input modes in the two halves of the port.
inline constexpr std::array<std::string_view, 4> kP07{"输入[↑]", "输入", "推挽输出", "ADC 7"};
// Index 1 is the PWM output here, not an input as on the other P0 pins, so a test for "index 0 or
// 1 is an input" does not hold for P0.6.
inline constexpr std::array<std::string_view, 4> kP06{"输入[↑]", "PWM输出", "推挽输出", "ADC 6"};
inline constexpr std::array<std::string_view, 4> kP05{"输入[↑]", "输入", "推挽输出", "ADC 5"};
inline constexpr std::array<std::string_view, 4> kP04{"输入[↑]", "输入", "推挽输出", "ADC 4"};
// On the P0.1 and P0.0 lists ExternalInterruptEnabledFor relies on both input modes being at 0 and
// 1, in either order.
inline constexpr std::array<std::string_view, 4> kP03{"输入", "输入[↑]", "推挽输出", "ADC 3"};
inline constexpr std::array<std::string_view, 4> kP02{"输入", "输入[↑]", "推挽输出", "ADC 2"};
inline constexpr std::array<std::string_view, 4> kP01{"输入", "输入[↑]", "推挽输出", "ADC 1"};
inline constexpr std::array<std::string_view, 4> kP00{"输入", "输入[↑]", "推挽输出", "ADC 0"};
// The push-pull item must stay at kPushPullIndex (2), the index used when an external clock source
// forces both oscillator pins.
inline constexpr std::array<std::string_view, 5> kP1x{"输入", "输入[↑]", "推挽输出", "输入[↓]",
                                                      "开漏输出"};
// The only list here with seven modes. Its ADC item is at index 2 and push-pull at 3, the reverse
// of their order on port 0.
inline constexpr std::array<std::string_view, 7> kP26{
    "输入[↑]", "输入", "ADC 8", "推挽输出", "开漏输出[↑]", "开漏输出", "CLO输出"};
inline constexpr std::array<std::string_view, 4> kP2x{"输入[↑]", "输入", "推挽输出", "开漏输出"};
// Shares its first three items with kP2x; only index 3 differs, the T0 output in place of the open
// drain.
inline constexpr std::array<std::string_view, 4> kP20{"输入[↑]", "输入", "推挽输出", "T0输出"};

// A single item leaves index 0 as the only valid choice, so such a list can never carry a
// decision.
inline constexpr std::array<std::string_view, 1> kUnused{"9454未使用"};
inline constexpr std::array<std::string_view, 1> kResetPin{"输入[复位]"};
}  // namespace items

// Radio groups, in the order the window lays them out column by column.
inline constexpr ChoiceControl kRadioGroupClock{"RadioGroupClock", "时钟源", items::kClock, 0,
                                                false};
inline constexpr ChoiceControl kRadioGrouplvr{"RadioGrouplvr", "低电压复位", items::kLvr, 0, false};
inline constexpr ChoiceControl kRadioGroupdiv{"RadioGroupdiv", "系统时钟分频", items::kSysDiv, 0,
                                              false};
// With the enabled item first, the default 0 means that waking is enabled, whereas the interrupt
// and watchdog groups start disabled at the same index.
inline constexpr ChoiceControl kRadioGroupirq{"RadioGroupirq", "系统时钟唤醒", items::kEnableFirst,
                                              0, false};
inline constexpr ChoiceControl kRadioGroupT0Div{"RadioGroupT0Div", "定时器0分频", items::kT0Div, 0,
                                                false};
inline constexpr ChoiceControl kRadioGroupT0Int{"RadioGroupT0Int", "定时器0中断",
                                                items::kDisableFirst, 0, false};
inline constexpr ChoiceControl kRadioGroupIntP01{"RadioGroupIntP01", "P0.1外部中断↓",
                                                 items::kExtInt, 0, false};
inline constexpr ChoiceControl kRadioGroupWDDiv{"RadioGroupWDDiv", "BT定时器分频", items::kWDDiv, 0,
                                                false};
inline constexpr ChoiceControl kRadioGroupWDRun{"RadioGroupWDRun", "看门狗", items::kDisableFirst,
                                                0, false};
inline constexpr ChoiceControl kRadioGroupIntP00{"RadioGroupIntP00", "P0.0外部中断↓",
                                                 items::kExtInt, 0, false};
inline constexpr ChoiceControl kRadioGroupPWM{"RadioGroupPWM", "PWM输入时钟", items::kPwmClock, 0,
                                              false};
inline constexpr ChoiceControl kRadioGroupPWMInt{"RadioGroupPWMInt", "PWM中断",
                                                 items::kDisableFirst, 0, false};
inline constexpr ChoiceControl kRadioGroupPWMRld{"RadioGroupPWMRld", "PWM重装", items::kPwmReload,
                                                 0, false};
inline constexpr ChoiceControl kRadioGroupPWMCnt{"RadioGroupPWMCnt", "PWM计数", items::kPwmCount, 0,
                                                 false};
inline constexpr ChoiceControl kRadioGroupADCDiv{"RadioGroupADCDiv", "ADC转换速率", items::kAdcDiv,
                                                 0, false};
// The channel is a setting of its own: the default names P0.0, yet that pin's list starts at the
// plain input mode.
inline constexpr ChoiceControl kRadioGroupADCPin{"RadioGroupADCPin", "ADC通道选择", items::kAdcPin,
                                                 0, false};

// Pin lists. The title is the pin label shown beside the list.
inline constexpr ChoiceControl kComboBoxP07{"ComboBoxP07", "P0.7", items::kP07, 0, false};
inline constexpr ChoiceControl kComboBoxP06{"ComboBoxP06", "P0.6", items::kP06, 0, false};
inline constexpr ChoiceControl kComboBoxP05{"ComboBoxP05", "P0.5", items::kP05, 0, false};
inline constexpr ChoiceControl kComboBoxP04{"ComboBoxP04", "P0.4", items::kP04, 0, false};
inline constexpr ChoiceControl kComboBoxP03{"ComboBoxP03", "P0.3", items::kP03, 0, false};
inline constexpr ChoiceControl kComboBoxP02{"ComboBoxP02", "P0.2", items::kP02, 0, false};
inline constexpr ChoiceControl kComboBoxP01{"ComboBoxP01", "P0.1", items::kP01, 0, false};
inline constexpr ChoiceControl kComboBoxP00{"ComboBoxP00", "P0.0", items::kP00, 0, false};
// Numbered names mark lists without a member in Settings. The two trailing flags differ in
// purpose: the first disables the list, the second marks the pin as absent.
inline constexpr ChoiceControl kComboBox9{"ComboBox9", "P1.7", items::kUnused, 0, true, true};
inline constexpr ChoiceControl kComboBox10{"ComboBox10", "P1.6", items::kUnused, 0, true, true};
inline constexpr ChoiceControl kComboBox11{"ComboBox11", "P1.5", items::kUnused, 0, true, true};
inline constexpr ChoiceControl kComboBox12{"ComboBox12", "P1.4", items::kUnused, 0, true, true};
inline constexpr ChoiceControl kComboBox13{"ComboBox13", "P1.3", items::kUnused, 0, true, true};
// Fixed as the reset input: disabled like the placeholders, but the pin exists, so absentPin stays
// false.
inline constexpr ChoiceControl kComboBox14{"ComboBox14", "P1.2", items::kResetPin, 0, true};
// P1.1 and P1.0 start as push-pull and disabled because the clock group starts at index 0, an
// external source, for which OscillatorPinsFor asks exactly that. Changing the clock default to an
// internal source means changing these two entries as well.
inline constexpr ChoiceControl kComboBoxP11{"ComboBoxP11", "P1.1", items::kP1x, 2, true};
inline constexpr ChoiceControl kComboBoxP10{"ComboBoxP10", "P1.0", items::kP1x, 2, true};
inline constexpr ChoiceControl kComboBox17{"ComboBox17", "P2.7", items::kUnused, 0, true, true};
inline constexpr ChoiceControl kComboBoxP26{"ComboBoxP26", "P2.6", items::kP26, 0, false};
inline constexpr ChoiceControl kComboBoxP25{"ComboBoxP25", "P2.5", items::kP2x, 0, false};
inline constexpr ChoiceControl kComboBoxP24{"ComboBoxP24", "P2.4", items::kP2x, 0, false};
inline constexpr ChoiceControl kComboBoxP23{"ComboBoxP23", "P2.3", items::kP2x, 0, false};
inline constexpr ChoiceControl kComboBoxP22{"ComboBoxP22", "P2.2", items::kP2x, 0, false};
inline constexpr ChoiceControl kComboBoxP21{"ComboBoxP21", "P2.1", items::kP2x, 0, false};
inline constexpr ChoiceControl kComboBoxP20{"ComboBoxP20", "P2.0", items::kP20, 0, false};

// The port grid, column by column (P0, P1, P2), bit 7 at the top.
inline constexpr std::array<std::array<const ChoiceControl*, 8>, 3> kPortGrid{{
    {&kComboBoxP07, &kComboBoxP06, &kComboBoxP05, &kComboBoxP04, &kComboBoxP03, &kComboBoxP02,
     &kComboBoxP01, &kComboBoxP00},
    {&kComboBox9, &kComboBox10, &kComboBox11, &kComboBox12, &kComboBox13, &kComboBox14,
     &kComboBoxP11, &kComboBoxP10},
    {&kComboBox17, &kComboBoxP26, &kComboBoxP25, &kComboBoxP24, &kComboBoxP23, &kComboBoxP22,
     &kComboBoxP21, &kComboBoxP20},
}};

// Whether a pin list is a placeholder for a pin the chip lacks (its label is shown disabled).
constexpr bool IsAbsentPin(const ChoiceControl& c) {
  // Testing startsDisabled instead would also catch P1.2, P1.1 and P1.0, which are real pins.
  return c.absentPin;
}

inline constexpr std::string_view kCheckBoxADCRunCaption = "ADC启动";

}  // namespace pinloom::config
