/*
 * Compares the texts that DeriveRegisterValues makes from a Settings object with literal
 * expectations, for the Assembly and the C target. One test takes the untouched defaults, a table
 * then varies the inputs of one register per row, and a last test sets the controls together so
 * that a value landing in the wrong register shows up. The results are strings, either assembled
 * digit by digit or passed through from an entry field, so the comparisons are exact to the
 * character and also catch a missing or an extra digit.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "codegen/derive.h"

namespace pinloom::codegen {

// Lets a failed comparison show the fields.
void PrintTo(const RegisterValues& v, std::ostream* os) {
  *os << "{Freq " << v.FreqText << ", Lvr " << v.LvrText << ", Osc " << v.OscSelect << ", CLKCON "
      << v.CLKCON << ", P0 " << v.P0Text << ", P1 " << v.P1Text << ", P2 " << v.P2Text
      << ", P0CONH " << v.P0CONH << ", P0CONL " << v.P0CONL << ", P0PND " << v.P0PND << ", P1CON "
      << v.P1CON << ", P2CONH " << v.P2CONH << ", P2CONL " << v.P2CONL << ", T0DATA "
      << v.T0DataText << ", T0CON " << v.T0CON << ", PWMDATA " << v.PwmDataText << ", PWMCON "
      << v.PWMCON << ", ADCON " << v.ADCON << ", BTCON " << v.BTCON << "}";
}

namespace {

using config::Settings;

// Expected result for an unchanged Settings. The targets differ in three fields here: the suffix
// of LvrText, bit 3 of T0CON and the two lowest bits of BTCON. A new field of RegisterValues needs
// its default here too if the equality operator compares it.
RegisterValues DefaultRegisters(Target target) {
  const bool assembly = target == Target::Assembly;
  RegisterValues v;
  v.FreqText = "4000000";
  v.LvrText = assembly ? "00h" : "00";
  v.OscSelect = "0";
  v.CLKCON = "00000000";
  v.P0Text = v.P1Text = v.P2Text = "00000000";
  v.P0CONH = v.P0CONL = v.P0PND = "00000000";
  // Both P1 pins start on the item coded 10, so the low half reads 10 10 while the two open-drain
  // bits at the top stay 0.
  v.P1CON = "00001010";
  v.P2CONH = v.P2CONL = "00000000";
  v.T0DataText = "0";
  v.T0CON = assembly ? "00001000" : "00000000";
  v.PwmDataText = "0";
  v.PWMCON = v.ADCON = "00000000";
  // The first four digits come from the watchdog choice, 1010 at its default, and the next two
  // from the divider. The last two are fixed by the target, 11 for assembly and 00 for C.
  v.BTCON = assembly ? "10100011" : "10100000";
  return v;
}

// Compares whole objects, so a default that changes in Settings or in the derivation fails here
// whichever field it reaches.
TEST(DeriveRegisterValues, DefaultSettingsForBothTargets) {
  EXPECT_EQ(DeriveRegisterValues(Settings{}, Target::Assembly), DefaultRegisters(Target::Assembly));
  EXPECT_EQ(DeriveRegisterValues(Settings{}, Target::C), DefaultRegisters(Target::C));
}

using RegisterTextPtr = std::string RegisterValues::*;

// One row: change edits a fresh default Settings, and field selects the member to compare through
// a pointer to member. The two expected texts are separate because some registers and the LVR
// literal differ by target.
struct RegisterCase {
  const char* name;
  std::function<void(Settings&)> change;
  RegisterTextPtr field;
  std::string assembly;
  std::string c;
};

// Each case changes the defaults and checks one register for both targets.
const RegisterCase kRegisterCases[] = {
    {"lvr 2.3V", [](Settings& s) { s.RadioGrouplvr = 1; }, &RegisterValues::LvrText, "0e4h", "E4"},
    {"lvr 3.0V", [](Settings& s) { s.RadioGrouplvr = 2; }, &RegisterValues::LvrText, "0c8h", "C8"},
    {"lvr 3.9V", [](Settings& s) { s.RadioGrouplvr = 3; }, &RegisterValues::LvrText, "0b0h", "B0"},
    {"internal 3.2M", [](Settings& s) { s.RadioGroupClock = 3; }, &RegisterValues::OscSelect, "3",
     "3"},
    {"wake-up off, fosc",
     [](Settings& s) {
       // The wake-up digit leads, two zeros follow, then the divider's two bits and three zeros:
       // 1, 00, 11, 000 gives 10011000.
       s.RadioGroupirq = 1;
       s.RadioGroupdiv = 3;
     },
     &RegisterValues::CLKCON, "10011000", "10011000"},
    {"fosc/8", [](Settings& s) { s.RadioGroupdiv = 1; }, &RegisterValues::CLKCON, "00001000",
     "00001000"},
    {"port 0 high pins",
     [](Settings& s) {
       // Each pin takes two bits with the highest pin first, so 3, 1, 2 and the default 0 for P0.4
       // give 11 01 10 00.
       s.ComboBoxP07 = 3;
       s.ComboBoxP06 = 1;
       s.ComboBoxP05 = 2;
     },
     &RegisterValues::P0CONH, "11011000", "11011000"},
    {"port 0 low pins",
     [](Settings& s) {
       // Same packing as the upper half: 1, 2, 3 and the default 0 for P0.0 give 01 10 11 00.
       s.ComboBoxP03 = 1;
       s.ComboBoxP02 = 2;
       s.ComboBoxP01 = 3;
     },
     &RegisterValues::P0CONL, "01101100", "01101100"},
    {"both external interrupts",
     [](Settings& s) {
       // The two digits are not adjacent: P0.1 lands in bit 3 and P0.0 in bit 1, with zeros around
       // them.
       s.RadioGroupIntP01 = 1;
       s.RadioGroupIntP00 = 1;
     },
     &RegisterValues::P0PND, "00001010", "00001010"},
    {"P0.0 interrupt only", [](Settings& s) { s.RadioGroupIntP00 = 1; }, &RegisterValues::P0PND,
     "00000010", "00000010"},
    {"P0.1 interrupt only", [](Settings& s) { s.RadioGroupIntP01 = 1; }, &RegisterValues::P0PND,
     "00001000", "00001000"},
    {"both P1 pins open drain",
     [](Settings& s) {
       // Item 4 shares code 10 with push-pull and is told apart by an extra bit, bit 7 for P1.1
       // and bit 6 for P1.0. Two such pins give 1 1 00 10 10.
       s.ComboBoxP11 = 4;
       s.ComboBoxP10 = 4;
     },
     &RegisterValues::P1CON, "11001010", "11001010"},
    {"P1.1 pull-down, P1.0 input",
     [](Settings& s) {
       // Items 0 to 3 leave both top bits 0 and put their index in the pin's two-bit code: 00 for
       // the top pair, 00, then 11 and 00.
       s.ComboBoxP11 = 3;
       s.ComboBoxP10 = 0;
     },
     &RegisterValues::P1CON, "00001100", "00001100"},
    {"P1.1 pull-up, P1.0 open drain",
     [](Settings& s) {
       // Mixes the two forms to prove the top bits are not swapped: 0 for P1.1, 1 for P1.0, 00,
       // then 01 and 10.
       s.ComboBoxP11 = 1;
       s.ComboBoxP10 = 4;
     },
     &RegisterValues::P1CON, "01000110", "01000110"},
    {"P2.6 ADC 8", [](Settings& s) { s.ComboBoxP26 = 2; }, &RegisterValues::P2CONH, "00100000",
     "00100000"},
    {"P2.6 push-pull skips 0011", [](Settings& s) { s.ComboBoxP26 = 3; }, &RegisterValues::P2CONH,
     "01000000", "01000000"},
    {"P2.6 open drain pull-up", [](Settings& s) { s.ComboBoxP26 = 4; }, &RegisterValues::P2CONH,
     "01010000", "01010000"},
    {"P2.6 clock out, P2.5 and P2.4",
     [](Settings& s) {
       // P2.6 fills four digits while its neighbours fill two each. From item 3 on its code is one
       // above the index, so 6 becomes 0111, followed by 11 and 01.
       s.ComboBoxP26 = 6;
       s.ComboBoxP25 = 3;
       s.ComboBoxP24 = 1;
     },
     &RegisterValues::P2CONH, "01111101", "01111101"},
    {"port 2 low pins",
     [](Settings& s) {
       // All four pins are two bits wide here: 3, 2, 1, 3 give 11 10 01 11.
       s.ComboBoxP23 = 3;
       s.ComboBoxP22 = 2;
       s.ComboBoxP21 = 1;
       s.ComboBoxP20 = 3;
     },
     &RegisterValues::P2CONL, "11100111", "11100111"},
    {"timer 0 fosc, interrupt on",
     [](Settings& s) {
       // The divider sits in bits 7 and 6 and the interrupt digit in bit 1. Bit 3 is 1 for
       // assembly and 0 for C whatever the settings, hence the two results.
       s.RadioGroupT0Div = 3;
       s.RadioGroupT0Int = 1;
     },
     &RegisterValues::T0CON, "11001010", "11000010"},
    {"timer 0 fosc/256", [](Settings& s) { s.RadioGroupT0Div = 1; }, &RegisterValues::T0CON,
     "01001000", "01000000"},
    {"PWM counting", [](Settings& s) { s.RadioGroupPWMCnt = 1; }, &RegisterValues::PWMCON,
     "00001100", "00001100"},
    {"PWM every last item",
     [](Settings& s) {
       // The layout is two divider bits, 0, the reload digit, a doubled counting field and the
       // interrupt digit before a closing 0: 11 0 1 11 1 0. One counting choice sets both bits 3
       // and 2.
       s.RadioGroupPWM = 3;
       s.RadioGroupPWMRld = 1;
       s.RadioGroupPWMCnt = 1;
       s.RadioGroupPWMInt = 1;
     },
     &RegisterValues::PWMCON, "11011110", "11011110"},
    {"PWM fosc/8, 6-bit reload",
     [](Settings& s) {
       s.RadioGroupPWM = 1;
       s.RadioGroupPWMRld = 1;
     },
     &RegisterValues::PWMCON, "01010000", "01010000"},
    {"ADC ground, fastest, started",
     [](Settings& s) {
       // The channel comes from a table, not from the index in binary: item 9 gives 1111, whereas
       // item 8 gives 1000. After it come a 0, two divider bits and the start bit.
       s.RadioGroupADCPin = 9;
       s.RadioGroupADCDiv = 3;
       s.CheckBoxADCRun = true;
     },
     &RegisterValues::ADCON, "11110111", "11110111"},
    {"ADC channel 8", [](Settings& s) { s.RadioGroupADCPin = 8; }, &RegisterValues::ADCON,
     "10000000", "10000000"},
    {"ADC channel 5, fosc/8",
     [](Settings& s) {
       // 0101 for channel 5, 0, 01 for the divider and 0 because the check box is clear.
       s.RadioGroupADCPin = 5;
       s.RadioGroupADCDiv = 1;
     },
     &RegisterValues::ADCON, "01010010", "01010010"},
    {"watchdog on, fosc",
     [](Settings& s) {
       // Switching the watchdog on replaces 1010 by 0000. The divider then adds 11, and the
       // target's own last two bits complete 00001111 or 00001100.
       s.RadioGroupWDRun = 1;
       s.RadioGroupWDDiv = 3;
     },
     &RegisterValues::BTCON, "00001111", "00001100"},
    {"basic timer fosc/1024", [](Settings& s) { s.RadioGroupWDDiv = 1; }, &RegisterValues::BTCON,
     "10100111", "10100100"},
    {"level text as typed", [](Settings& s) { s.EditP0 = "101"; }, &RegisterValues::P0Text, "101",
     "101"},
    {"count text as typed", [](Settings& s) { s.EditT0Cnt = "007"; }, &RegisterValues::T0DataText,
     "007", "007"},
    {"frequency text as typed", [](Settings& s) { s.EditFreq = "12345678"; },
     &RegisterValues::FreqText, "12345678", "12345678"},
    // Settings from elsewhere: an index without a row leaves its field out, a digit is any index.
    {"divider beyond the table", [](Settings& s) { s.RadioGroupdiv = 4; }, &RegisterValues::CLKCON,
     "000000", "000000"},
    {"wake-up index 2 as digit", [](Settings& s) { s.RadioGroupirq = 2; }, &RegisterValues::CLKCON,
     "20000000", "20000000"},
    {"lvr beyond the table", [](Settings& s) { s.RadioGrouplvr = 4; }, &RegisterValues::LvrText, "",
     ""},
    {"clock index 7 as digit", [](Settings& s) { s.RadioGroupClock = 7; },
     &RegisterValues::OscSelect, "7", "7"},
    {"P2.6 beyond the table", [](Settings& s) { s.ComboBoxP26 = 7; }, &RegisterValues::P2CONH,
     "0000", "0000"},
    {"negative P1.1 index", [](Settings& s) { s.ComboBoxP11 = -1; }, &RegisterValues::P1CON,
     "00010", "00010"},
    {"negative interrupt digit", [](Settings& s) { s.RadioGroupIntP00 = -1; },
     &RegisterValues::P0PND, "000000-10", "000000-10"},
    // The C form holds channel and bit 3 as one field, so both go missing together.
    {"ADC channel beyond the table", [](Settings& s) { s.RadioGroupADCPin = 10; },
     &RegisterValues::ADCON, "0000", "000"},
    {"watchdog beyond the table", [](Settings& s) { s.RadioGroupWDRun = 2; },
     &RegisterValues::BTCON, "0011", "0000"},
};

// Runs the table for both targets from one Settings per row. The row name is streamed into the
// failure text, since the loop would otherwise not tell which row failed.
TEST(DeriveRegisterValues, RegisterFieldsFromTheirChoices) {
  for (const RegisterCase& c : kRegisterCases) {
    // Built anew inside the loop, so a change made by one row can't leak into the next.
    Settings settings;
    c.change(settings);
    EXPECT_EQ(DeriveRegisterValues(settings, Target::Assembly).*c.field, c.assembly)
        << c.name << " (assembly)";
    EXPECT_EQ(DeriveRegisterValues(settings, Target::C).*c.field, c.c) << c.name << " (C)";
  }
}

// Every setting off its default at once: each register reads only its own controls.
TEST(DeriveRegisterValues, EverySettingChanged) {
  // Neighbouring pins mostly get different items, so that exchanging two of them changes the
  // expected digits.
  Settings s;
  s.RadioGroupClock = 2;
  s.RadioGrouplvr = 3;
  s.RadioGroupdiv = 2;
  s.RadioGroupirq = 1;
  s.ComboBoxP07 = 1;
  s.ComboBoxP06 = 2;
  s.ComboBoxP05 = 3;
  s.ComboBoxP04 = 1;
  s.ComboBoxP03 = 3;
  s.ComboBoxP02 = 0;
  s.ComboBoxP01 = 1;
  s.ComboBoxP00 = 2;
  s.ComboBoxP11 = 0;
  s.ComboBoxP10 = 1;
  s.ComboBoxP26 = 5;
  s.ComboBoxP25 = 1;
  s.ComboBoxP24 = 2;
  s.ComboBoxP23 = 0;
  s.ComboBoxP22 = 3;
  s.ComboBoxP21 = 2;
  s.ComboBoxP20 = 1;
  s.RadioGroupT0Div = 2;
  s.RadioGroupT0Int = 1;
  s.RadioGroupWDDiv = 2;
  s.RadioGroupWDRun = 1;
  s.RadioGroupPWM = 2;
  s.RadioGroupPWMInt = 1;
  s.RadioGroupPWMRld = 0;
  s.RadioGroupPWMCnt = 1;
  s.RadioGroupADCDiv = 2;
  s.RadioGroupADCPin = 3;
  s.RadioGroupIntP01 = 1;
  s.RadioGroupIntP00 = 0;
  s.EditFreq = "8000000";
  s.EditP0 = "1";
  s.EditP1 = "11110000";
  s.EditP2 = "";
  s.EditT0Cnt = "255";
  s.EditPWMCnt = "12";
  s.CheckBoxADCRun = true;

  // The pin registers follow the packing of the table rows: P0CONL from 3, 0, 1, 2 is 11 00 01 10,
  // and P2CONH from 5, 1, 2 is 0110 01 10.
  RegisterValues expected;
  expected.FreqText = "8000000";
  expected.LvrText = "0b0h";
  expected.OscSelect = "2";
  expected.CLKCON = "10010000";
  expected.P0Text = "1";
  expected.P1Text = "11110000";
  // An empty level text is passed on as it is; the derivation puts no default in its place.
  expected.P2Text = "";
  expected.P0CONH = "01101101";
  expected.P0CONL = "11000110";
  expected.P0PND = "00001000";
  expected.P1CON = "00000001";
  expected.P2CONH = "01100110";
  expected.P2CONL = "00111001";
  expected.T0DataText = "255";
  expected.T0CON = "10001010";
  expected.PwmDataText = "12";
  expected.PWMCON = "10001110";
  expected.ADCON = "00110101";
  expected.BTCON = "00001011";
  EXPECT_EQ(DeriveRegisterValues(s, Target::Assembly), expected);

  // The other fields hold for both targets, so the same object is reused and just the
  // target-dependent three are replaced. The assembly comparison has to come before this.
  expected.LvrText = "B0";
  expected.T0CON = "10000010";
  expected.BTCON = "00001000";
  EXPECT_EQ(DeriveRegisterValues(s, Target::C), expected);
}

}  // namespace
}  // namespace pinloom::codegen
