// DeriveRegisterValues and both writers on arbitrary settings: any index, in a list or not, and
// any bytes in the six entry texts. The assembly writer never fails; the C writer fails only with
// the integer conversion error, naming a text that really is no 32-bit decimal integer.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/error.h"
#include "codegen/bit_text.h"
#include "codegen/derive.h"
#include "codegen/programs.h"
#include "config/settings.h"
#include "fuzz/fuzz_check.h"

namespace {

namespace config = pinloom::config;
namespace codegen = pinloom::codegen;
using pinloom::fuzz::Check;
using pinloom::fuzz::Fail;
using pinloom::fuzz::ReferenceInteger;

// Mostly an item of the list, sometimes just past either end, sometimes any int at all.
int ConsumeIndex(FuzzedDataProvider& provider, int itemCount) {
  const std::uint8_t mode = provider.ConsumeIntegral<std::uint8_t>();
  if (mode < 224) return mode % itemCount;
  if (mode < 248) return provider.ConsumeIntegralInRange<int>(-3, itemCount + 12);
  return provider.ConsumeIntegral<int>();
}

std::size_t CountLineEnds(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string_view::npos;
       at = text.find("\r\n", at + 2)) {
    ++count;
  }
  return count;
}

// The entry texts go into the programs unchanged; a CR LF inside one adds a line end.
std::size_t LineEndsOfEntries(const config::Settings& s, bool allEntries) {
  if (!allEntries) return CountLineEnds(s.EditFreq);
  std::size_t count = 0;
  for (const auto& text : config::kTextSettings) count += CountLineEnds(s.*text.member);
  return count;
}

bool IsBitText8(std::string_view text) {
  return text.size() == 8 &&
         std::all_of(text.begin(), text.end(), [](char ch) { return ch == '0' || ch == '1'; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  config::Settings s;
  bool allInLists = true;
  for (const config::ChoiceSetting& choice : config::kChoiceSettings) {
    const int itemCount = static_cast<int>(choice.control.items.size());
    const int index = ConsumeIndex(provider, itemCount);
    s.*choice.member = index;
    allInLists = allInLists && index >= 0 && index < itemCount;
  }
  s.CheckBoxADCRun = provider.ConsumeBool();
  for (const auto& text : config::kTextSettings) {
    s.*text.member = provider.ConsumeRandomLengthString(24);
  }
  const std::string input(reinterpret_cast<const char*>(data), size);

  const codegen::RegisterValues asmValues =
      codegen::DeriveRegisterValues(s, codegen::Target::Assembly);
  const codegen::RegisterValues cValues = codegen::DeriveRegisterValues(s, codegen::Target::C);

  // Every converted text of the C program; the first five come straight from the entry fields.
  const std::array<const std::string*, 16> converted{
      &cValues.P0Text,      &cValues.P1Text, &cValues.P2Text, &cValues.T0DataText,
      &cValues.PwmDataText, &cValues.CLKCON, &cValues.P0CONH, &cValues.P0CONL,
      &cValues.P0PND,       &cValues.P1CON,  &cValues.P2CONH, &cValues.P2CONL,
      &cValues.T0CON,       &cValues.PWMCON, &cValues.ADCON,  &cValues.BTCON};
  if (allInLists) {
    for (const codegen::RegisterValues* v : {&asmValues, &cValues}) {
      for (const std::string* bits :
           {&v->CLKCON, &v->P0CONH, &v->P0CONL, &v->P0PND, &v->P1CON, &v->P2CONH, &v->P2CONL,
            &v->T0CON, &v->PWMCON, &v->ADCON, &v->BTCON}) {
        Check(IsBitText8(*bits), "a register of valid choices is eight bits", input);
      }
    }
  }

  std::string assembly;
  try {
    assembly = codegen::ComposeAssemblyProgram(asmValues);
  } catch (...) {
    pinloom::fuzz::Fail("the assembly writer cannot fail", input);
  }
  Check(assembly.ends_with("\r\n"), "the assembly program ends with CR LF", input);
  Check(CountLineEnds(assembly) == 72 + LineEndsOfEntries(s, true),
        "the assembly program has 72 lines", input);

  try {
    const std::string c = codegen::ComposeCProgram(cValues);
    for (const std::string* text : converted) {
      Check(ReferenceInteger(*text).has_value(), "the C writer converts only integers", input);
    }
    Check(c.ends_with("\r\n"), "the C program ends with CR LF", input);
    Check(CountLineEnds(c) == 52 + LineEndsOfEntries(s, false), "the C program has 52 lines",
          input);
    const std::optional<std::int32_t> t0Count = ReferenceInteger(s.EditT0Cnt);
    const std::optional<std::int32_t> pwmCount = ReferenceInteger(s.EditPWMCnt);
    if (!t0Count || !pwmCount) Fail("the C writer converts only integers", input);
    const std::string t0data = "    T0DATA=0x" + codegen::HexText(*t0Count);
    const std::string pwmdata = "    PWMDATA=0x" + codegen::HexText(*pwmCount);
    Check(c.find("\r\n" + t0data + ";\r\n") != std::string::npos, "T0DATA is the count", input);
    Check(c.find("\r\n" + pwmdata + ";\r\n") != std::string::npos, "PWMDATA is the count", input);
  } catch (const pinloom::Error& e) {
    // Within the lists every register is a bit text, so only an entry text can be at fault.
    const std::size_t candidates = allInLists ? 5 : converted.size();
    bool named = false;
    for (std::size_t i = 0; i < candidates && !named; ++i) {
      named = !ReferenceInteger(*converted[i]).has_value() &&
              pinloom::fuzz::SameMessage(e.what(), pinloom::fuzz::IntegerError(*converted[i]));
    }
    Check(named, "the C writer fails only on a text that is no integer, naming it", input);
  }
  return 0;
}
