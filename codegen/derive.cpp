#include "codegen/derive.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace pinloom::codegen {

namespace {

using CodeTable = std::span<const std::string_view>;

// Bit codes by item index. Every list whose code simply is its index in two bits shares one table.
constexpr std::array<std::string_view, 4> kIndexInTwoBits{"00", "01", "10", "11"};

constexpr std::array<std::string_view, 5> kP1OpenDrain{"0", "0", "0", "0", "1"};
constexpr std::array<std::string_view, 5> kP1Mode{"00", "01", "10", "11", "10"};

// No item gives 0011: from push-pull on, the code is the index plus one.
constexpr std::array<std::string_view, 7> kP26Code{"0000", "0001", "0010", "0100",
                                                   "0101", "0110", "0111"};

constexpr std::array<std::string_view, 10> kAdcChannel{"0000", "0001", "0010", "0011", "0100",
                                                       "0101", "0110", "0111", "1000", "1111"};
// The C program carries bit 3 of ADCON inside its channel code.
constexpr std::array<std::string_view, 10> kAdcChannelWithBit3{
    "00000", "00010", "00100", "00110", "01000", "01010", "01100", "01110", "10000", "11110"};

constexpr std::array<std::string_view, 2> kWatchdogCode{"1010", "0000"};

constexpr std::array<std::string_view, 4> kLvrAssembly{"00h", "0e4h", "0c8h", "0b0h"};
constexpr std::array<std::string_view, 4> kLvrC{"00", "E4", "C8", "B0"};

// What differs between the two programs for the same settings.
struct TargetForm {
  CodeTable lvr;
  std::string_view t0conBits5To2;
  CodeTable adcChannel;  // ADCON bits 7-4, or bits 7-3 when bit 3 is included
  std::string_view adconBit3;
  std::string_view btconBits1To0;
};

constexpr TargetForm kAssemblyForm{kLvrAssembly, "0010", kAdcChannel, "0", "11"};
constexpr TargetForm kCForm{kLvrC, "0000", kAdcChannelWithBit3, "", "00"};

// A coded field: an index without a row contributes nothing.
std::string_view Code(CodeTable table, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= table.size()) return {};
  return table[static_cast<std::size_t>(index)];
}

std::string_view TwoBits(int index) {
  return Code(kIndexInTwoBits, index);
}

std::string Digit(int index) {
  return std::to_string(index);
}

template <typename... Parts>
std::string Join(const Parts&... parts) {
  std::string text;
  ((text += parts), ...);
  return text;
}

}  // namespace

RegisterValues DeriveRegisterValues(const config::Settings& s, Target target) {
  const TargetForm& form = target == Target::Assembly ? kAssemblyForm : kCForm;
  RegisterValues v;
  v.FreqText = s.EditFreq;
  v.LvrText = Code(form.lvr, s.RadioGrouplvr);
  v.OscSelect = Digit(s.RadioGroupClock);
  v.CLKCON = Join(Digit(s.RadioGroupirq), "00", TwoBits(s.RadioGroupdiv), "000");
  v.P0Text = s.EditP0;
  v.P1Text = s.EditP1;
  v.P2Text = s.EditP2;
  v.P0CONH = Join(TwoBits(s.ComboBoxP07), TwoBits(s.ComboBoxP06), TwoBits(s.ComboBoxP05),
                  TwoBits(s.ComboBoxP04));
  v.P0CONL = Join(TwoBits(s.ComboBoxP03), TwoBits(s.ComboBoxP02), TwoBits(s.ComboBoxP01),
                  TwoBits(s.ComboBoxP00));
  v.P0PND = Join("0000", Digit(s.RadioGroupIntP01), "0", Digit(s.RadioGroupIntP00), "0");
  v.P1CON = Join(Code(kP1OpenDrain, s.ComboBoxP11), Code(kP1OpenDrain, s.ComboBoxP10), "00",
                 Code(kP1Mode, s.ComboBoxP11), Code(kP1Mode, s.ComboBoxP10));
  v.P2CONH = Join(Code(kP26Code, s.ComboBoxP26), TwoBits(s.ComboBoxP25), TwoBits(s.ComboBoxP24));
  v.P2CONL = Join(TwoBits(s.ComboBoxP23), TwoBits(s.ComboBoxP22), TwoBits(s.ComboBoxP21),
                  TwoBits(s.ComboBoxP20));
  v.T0DataText = s.EditT0Cnt;
  v.T0CON = Join(TwoBits(s.RadioGroupT0Div), form.t0conBits5To2, Digit(s.RadioGroupT0Int), "0");
  v.PwmDataText = s.EditPWMCnt;
  // The counter choice drives bits 3 and 2 alike.
  v.PWMCON =
      Join(TwoBits(s.RadioGroupPWM), "0", Digit(s.RadioGroupPWMRld), Digit(s.RadioGroupPWMCnt),
           Digit(s.RadioGroupPWMCnt), Digit(s.RadioGroupPWMInt), "0");
  v.ADCON = Join(Code(form.adcChannel, s.RadioGroupADCPin), form.adconBit3,
                 TwoBits(s.RadioGroupADCDiv), s.CheckBoxADCRun ? "1" : "0");
  v.BTCON =
      Join(Code(kWatchdogCode, s.RadioGroupWDRun), TwoBits(s.RadioGroupWDDiv), form.btconBits1To0);
  return v;
}

}  // namespace pinloom::codegen
