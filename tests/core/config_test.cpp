/*
 * Checks the tables that describe the form's choice lists against the Settings members that hold
 * an index into them, and the rules that enable or disable controls. Other code turns these
 * indexes into register bits, so the tests fix the defaults, the position of individual captions
 * and the list sizes. The rule tests then run through the possible indexes one by one.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/choices.h"
#include "config/rules.h"
#include "config/settings.h"

namespace pinloom::config {
namespace {

// Pairs a list with its setting. The reference avoids a copy, so the list must outlive the row,
// and the pointer to member lets one loop read differently named settings. A pair with the wrong
// member could go unnoticed if both share a default index.
struct ChoiceMember {
  const ChoiceControl& control;
  ChoiceMemberPtr member;
};

// Every choice setting beside the list it indexes.
const ChoiceMember kChoiceMembers[] = {
    {kRadioGroupClock, &Settings::RadioGroupClock},
    {kRadioGrouplvr, &Settings::RadioGrouplvr},
    {kRadioGroupdiv, &Settings::RadioGroupdiv},
    {kRadioGroupirq, &Settings::RadioGroupirq},
    {kComboBoxP07, &Settings::ComboBoxP07},
    {kComboBoxP06, &Settings::ComboBoxP06},
    {kComboBoxP05, &Settings::ComboBoxP05},
    {kComboBoxP04, &Settings::ComboBoxP04},
    {kComboBoxP03, &Settings::ComboBoxP03},
    {kComboBoxP02, &Settings::ComboBoxP02},
    {kComboBoxP01, &Settings::ComboBoxP01},
    {kComboBoxP00, &Settings::ComboBoxP00},
    {kComboBoxP11, &Settings::ComboBoxP11},
    {kComboBoxP10, &Settings::ComboBoxP10},
    {kComboBoxP26, &Settings::ComboBoxP26},
    {kComboBoxP25, &Settings::ComboBoxP25},
    {kComboBoxP24, &Settings::ComboBoxP24},
    {kComboBoxP23, &Settings::ComboBoxP23},
    {kComboBoxP22, &Settings::ComboBoxP22},
    {kComboBoxP21, &Settings::ComboBoxP21},
    {kComboBoxP20, &Settings::ComboBoxP20},
    {kRadioGroupT0Div, &Settings::RadioGroupT0Div},
    {kRadioGroupT0Int, &Settings::RadioGroupT0Int},
    {kRadioGroupWDDiv, &Settings::RadioGroupWDDiv},
    {kRadioGroupWDRun, &Settings::RadioGroupWDRun},
    {kRadioGroupPWM, &Settings::RadioGroupPWM},
    {kRadioGroupPWMInt, &Settings::RadioGroupPWMInt},
    {kRadioGroupPWMRld, &Settings::RadioGroupPWMRld},
    {kRadioGroupPWMCnt, &Settings::RadioGroupPWMCnt},
    {kRadioGroupADCDiv, &Settings::RadioGroupADCDiv},
    {kRadioGroupADCPin, &Settings::RadioGroupADCPin},
    {kRadioGroupIntP01, &Settings::RadioGroupIntP01},
    {kRadioGroupIntP00, &Settings::RadioGroupIntP00},
};

TEST(Config, SettingsStartAtTheDefaultItemOfEachList) {
  const Settings defaults;
  // The default index is also checked against the bounds of its own list. Negative values are
  // tested on their own before the cast, which would turn them into huge unsigned numbers.
  for (const ChoiceMember& c : kChoiceMembers) {
    EXPECT_EQ(defaults.*c.member, c.control.defaultIndex) << c.control.name;
    EXPECT_GE(c.control.defaultIndex, 0) << c.control.name;
    EXPECT_LT(static_cast<std::size_t>(c.control.defaultIndex), c.control.items.size())
        << c.control.name;
  }
  EXPECT_EQ(defaults.EditFreq, "4000000");
  EXPECT_EQ(defaults.EditP0, "00000000");
  EXPECT_EQ(defaults.EditP1, "00000000");
  EXPECT_EQ(defaults.EditP2, "00000000");
  EXPECT_EQ(defaults.EditT0Cnt, "0");
  EXPECT_EQ(defaults.EditPWMCnt, "0");
  EXPECT_FALSE(defaults.CheckBoxADCRun);
}

// Covers positions that can't be carried over from a neighbouring list: item 0 of P0.7 is the
// input with pull-up, but item 0 of P0.3 is the plain input. P2.6 has seven items and push-pull at
// index 3. Moving an item changes the meaning of stored indexes.
TEST(Config, ListsWhoseOrderDiffersFromTheirNeighbours) {
  const struct {
    const ChoiceControl& control;
    std::size_t size;
    std::size_t index;
    std::string_view caption;
  } cases[] = {
      {kComboBoxP06, 4, 1, "PWM输出"},       {kComboBoxP06, 4, 3, "ADC 6"},
      {kComboBoxP07, 4, 0, "输入[↑]"},       {kComboBoxP04, 4, 1, "输入"},
      {kComboBoxP03, 4, 0, "输入"},          {kComboBoxP00, 4, 1, "输入[↑]"},
      {kComboBoxP26, 7, 2, "ADC 8"},         {kComboBoxP26, 7, 3, "推挽输出"},
      {kComboBoxP26, 7, 6, "CLO输出"},       {kComboBoxP25, 4, 3, "开漏输出"},
      {kComboBoxP20, 4, 3, "T0输出"},        {kComboBoxP11, 5, 3, "输入[↓]"},
      {kComboBoxP10, 5, 4, "开漏输出"},      {kRadioGroupirq, 2, 0, "使能"},
      {kRadioGroupWDRun, 2, 0, "禁止"},      {kRadioGroupIntP00, 2, 1, "使能[输入]"},
      {kRadioGroupADCPin, 10, 9, "GND[NC]"}, {kRadioGroupADCDiv, 4, 3, "fosc (<4MHz)"},
      {kRadioGroupWDDiv, 4, 1, "fosc/1024"}, {kRadioGroupT0Div, 4, 1, "fosc/256"},
  };
  for (const auto& c : cases) {
    // A fatal check, so that a list that is too short stops the test before it is indexed.
    ASSERT_EQ(c.control.items.size(), c.size) << c.control.name;
    EXPECT_EQ(c.control.items[c.index], c.caption) << c.control.name << " item " << c.index;
  }
}

TEST(Config, OnlyTheOscillatorPinsAndPlaceholdersStartDisabled) {
  for (const auto& column : kPortGrid) {
    for (const ChoiceControl* pin : column) {
      // A list with one item offers no choice and is treated as a placeholder.
      const bool placeholder = pin->items.size() == 1;
      // The pins are recognised by address, so the grid has to point at the list objects
      // themselves and not at copies.
      const bool oscillatorPin = pin == &kComboBoxP11 || pin == &kComboBoxP10;
      EXPECT_EQ(pin->startsDisabled, placeholder || oscillatorPin) << pin->name;
      // kComboBox14 is the exception: it has a single item, the reset input, yet does not count as
      // an absent pin.
      EXPECT_EQ(IsAbsentPin(*pin), placeholder && pin != &kComboBox14) << pin->name;
    }
  }
  EXPECT_EQ(kComboBox14.items[0], "输入[复位]");
  EXPECT_EQ(kComboBox17.items[0], "9454未使用");
  EXPECT_EQ(kComboBoxP11.items[kPushPullIndex], "推挽输出");
  for (const ChoiceMember& c : kChoiceMembers) {
    // The name prefix picks out the radio groups, whose start state the grid loop above does not
    // reach.
    if (c.control.name.starts_with("RadioGroup")) {
      EXPECT_FALSE(c.control.startsDisabled) << c.control.name;
    }
  }
}

TEST(Config, ExternalInterruptGroupFollowsThePinMode) {
  // Indexes 0 and 1 allow the interrupt group, 2 and 3 do not.
  const bool expected[] = {true, true, false, false};
  for (int index = 0; index < 4; ++index) {
    EXPECT_EQ(ExternalInterruptEnabledFor(index), expected[index]) << index;
  }
}

TEST(Config, ExternalClockSourcesForceTheOscillatorPins) {
  for (int index = 0; index < 4; ++index) {
    const OscillatorPinAction action = OscillatorPinsFor(index);
    // Sources 0 and 1 are the external ones. They force both pins to push-pull and disable them,
    // while 2 and 3 enable them again, so the two flags are opposites for each index.
    const bool external = index < 2;
    EXPECT_EQ(action.forcePushPullAndDisable, external) << index;
    EXPECT_EQ(action.enable, !external) << index;
  }
}

}  // namespace
}  // namespace pinloom::config
