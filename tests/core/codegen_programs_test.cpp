/*
 * Checks the two program texts composed from derived register values. The default programs must
 * match golden files byte for byte after conversion to GBK, while tables of cases change settings
 * and look at a single numbered line. The assembly composer inserts the texts as they are, whereas
 * the C composer converts them to hexadecimal and throws on a text that is no integer, so failures
 * are tested separately for each.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "base/error.h"
#include "codegen/derive.h"
#include "codegen/programs.h"
#include "text/gbk.h"

namespace pinloom::codegen {
namespace {

using config::Settings;

// Opened in binary mode so that CR LF pairs reach the comparison untouched on every platform. A
// missing file is reported with a non-fatal check, because the fatal form can't be used in a
// function that returns a value; the result is then empty.
std::string ReadGolden(const std::string& name) {
  std::ifstream file(std::string(PINLOOM_GOLDEN_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(file) << name;
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The lines of a program; every line must end in CR LF and hold no other line-end character.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    // Without the break, end + 2 would wrap round to 1 and the loop would not finish.
    if (end == std::string::npos) {
      ADD_FAILURE() << "last line without CR LF";
      break;
    }
    std::string line = text.substr(start, end - start);
    // The search stops at the first CR LF, so a lone CR or LF stays inside the piece: "a\nb\r\n"
    // comes out as one line and is reported here. This has to precede the move, which gives the
    // string away.
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "stray line end in: " << line;
    lines.push_back(std::move(line));
    start = end + 2;
  }
  return lines;
}

// Ties the composer to its matching target. The C values would put 00000000 instead of 00001000
// into T0CON.
std::string Assembly(const Settings& s) {
  return ComposeAssemblyProgram(DeriveRegisterValues(s, Target::Assembly));
}
std::string CProgram(const Settings& s) {
  return ComposeCProgram(DeriveRegisterValues(s, Target::C));
}

TEST(Programs, DefaultAssemblyIsTheGoldenFile) {
  const std::string text = Assembly(Settings{});
  EXPECT_EQ(Lines(text).size(), 72u);
  // The local variable named text does not hide the namespace, since a name before :: is looked up
  // among namespaces and types.
  EXPECT_EQ(text::ToGbk(text), ReadGolden("default.src"));
}

TEST(Programs, DefaultCIsTheGoldenFile) {
  const std::string text = CProgram(Settings{});
  EXPECT_EQ(Lines(text).size(), 52u);
  EXPECT_EQ(text::ToGbk(text), ReadGolden("default.c"));
}

// One row: change edits a default Settings, and line tells where the result appears. Inserting a
// line into a program shifts the numbers of the rows after it.
struct LineCase {
  const char* name;
  std::function<void(Settings&)> change;
  std::size_t line;  // 1-based
  const char* text;
};

TEST(Programs, AssemblyLinesCarryTheirValues) {
  const LineCase cases[] = {
      {"lvr 2.3V", [](Settings& s) { s.RadioGrouplvr = 1; }, 17, "    .db 0e4h"},
      {"internal 3.2M", [](Settings& s) { s.RadioGroupClock = 3; }, 18, "    .db 03h"},
      {"frequency", [](Settings& s) { s.EditFreq = "10000000"; }, 5, ";   系统晶振：10000000Hz"},
      {"short level text", [](Settings& s) { s.EditP0 = "101"; }, 37, "    ld p0,#101b"},
      {"P1 level", [](Settings& s) { s.EditP1 = "11111111"; }, 38, "    ld p1,#11111111b"},
      {"P2 level", [](Settings& s) { s.EditP2 = "1"; }, 39, "    ld p2,#1b"},
      {"count as typed", [](Settings& s) { s.EditT0Cnt = "007"; }, 48, "    ld t0data,#007"},
      {"PWM count", [](Settings& s) { s.EditPWMCnt = "255"; }, 51, "    ld pwmdata,#255"},
      {"wake-up off, fosc",
       [](Settings& s) {
         s.RadioGroupirq = 1;
         s.RadioGroupdiv = 3;
       },
       25, "    ld clkcon,#10011000b"},
      {"fixed first BTCON", [](Settings& s) { s.RadioGroupWDRun = 1; }, 26,
       "    ld btcon,#10100000b"},
      {"P0 high", [](Settings& s) { s.ComboBoxP07 = 3; }, 41, "    ld p0conh,#11000000b"},
      {"P0 low", [](Settings& s) { s.ComboBoxP00 = 3; }, 42, "    ld p0conl,#00000011b"},
      {"P0 interrupts", [](Settings& s) { s.RadioGroupIntP01 = 1; }, 43, "    ld p0pnd,#00001000b"},
      {"P1 open drain", [](Settings& s) { s.ComboBoxP10 = 4; }, 44, "    ld p1con,#01001010b"},
      {"P2 high", [](Settings& s) { s.ComboBoxP26 = 3; }, 45, "    ld p2conh,#01000000b"},
      {"P2 low", [](Settings& s) { s.ComboBoxP20 = 3; }, 46, "    ld p2conl,#00000011b"},
      {"timer 0", [](Settings& s) { s.RadioGroupT0Int = 1; }, 49, "    ld t0con,#00001010b"},
      {"PWM", [](Settings& s) { s.RadioGroupPWMCnt = 1; }, 52, "    ld pwmcon,#00001100b"},
      {"ADC", [](Settings& s) { s.CheckBoxADCRun = true; }, 54, "    ld adcon,#00000001b"},
      {"watchdog on, fosc",
       [](Settings& s) {
         s.RadioGroupWDRun = 1;
         s.RadioGroupWDDiv = 3;
       },
       56, "    ld btcon,#00001111b"},
  };
  for (const LineCase& c : cases) {
    Settings settings;
    c.change(settings);
    const std::vector<std::string> lines = Lines(Assembly(settings));
    // Fatal, because the index below would leave the vector if the program were too short.
    ASSERT_EQ(lines.size(), 72u) << c.name;
    EXPECT_EQ(lines[c.line - 1], c.text) << c.name;
  }
}

TEST(Programs, CLinesCarryTheirValuesInHexadecimal) {
  // Binary texts are summed by place value and printed with at least two upper-case digits, so 101
  // gives 0x05. Neither the digits nor the size are limited: eight twos give 2 * 255 = 510,
  // written 0x1FE, and a count of 256 gives 0x100.
  const LineCase cases[] = {
      {"frequency", [](Settings& s) { s.EditFreq = "10000000"; }, 3, "//系统晶振:10000000Hz"},
      {"lvr 3.0V, internal 3.2M",
       [](Settings& s) {
         s.RadioGrouplvr = 2;
         s.RadioGroupClock = 3;
       },
       14, "__root const uchar SmartOption[4] @ 0x003C ={0x00,0x00,0xC8,0x03};"},
      {"fixed first BTCON",
       [](Settings& s) {
         s.RadioGroupWDRun = 1;
         s.RadioGroupWDDiv = 3;
       },
       19, "    BTCON=0xA3;"},
      {"wake-up off, fosc",
       [](Settings& s) {
         s.RadioGroupirq = 1;
         s.RadioGroupdiv = 3;
       },
       20, "    CLKCON=0x98;"},
      {"short level text", [](Settings& s) { s.EditP0 = "101"; }, 21, "    P0=0x05;"},
      {"eight ones", [](Settings& s) { s.EditP1 = "11111111"; }, 22, "    P1=0xFF;"},
      {"eight twos", [](Settings& s) { s.EditP2 = "22222222"; }, 23, "    P2=0x1FE;"},
      {"P0 high", [](Settings& s) { s.ComboBoxP07 = 3; }, 24, "    P0CONH=0xC0;"},
      {"P0 low", [](Settings& s) { s.ComboBoxP00 = 3; }, 25, "    P0CONL=0x03;"},
      {"P0.1 interrupt", [](Settings& s) { s.RadioGroupIntP01 = 1; }, 26, "    P0PND=0x08;"},
      {"both interrupts",
       [](Settings& s) {
         s.RadioGroupIntP01 = 1;
         s.RadioGroupIntP00 = 1;
       },
       26, "    P0PND=0x0A;"},
      {"P0.0 interrupt", [](Settings& s) { s.RadioGroupIntP00 = 1; }, 26, "    P0PND=0x02;"},
      {"both P1 pins open drain",
       [](Settings& s) {
         s.ComboBoxP11 = 4;
         s.ComboBoxP10 = 4;
       },
       27, "    P1CON=0xCA;"},
      {"P2 high", [](Settings& s) { s.ComboBoxP26 = 6; }, 28, "    P2CONH=0x70;"},
      {"P2 low", [](Settings& s) { s.ComboBoxP23 = 2; }, 29, "    P2CONL=0x80;"},
      {"count 255", [](Settings& s) { s.EditT0Cnt = "255"; }, 30, "    T0DATA=0xFF;"},
      {"count 007", [](Settings& s) { s.EditT0Cnt = "007"; }, 30, "    T0DATA=0x07;"},
      {"count 256", [](Settings& s) { s.EditT0Cnt = "256"; }, 30, "    T0DATA=0x100;"},
      {"timer 0 fosc, interrupt on",
       [](Settings& s) {
         s.RadioGroupT0Div = 3;
         s.RadioGroupT0Int = 1;
       },
       31, "    T0CON=0xC2;"},
      {"PWM count 10", [](Settings& s) { s.EditPWMCnt = "10"; }, 32, "    PWMDATA=0x0A;"},
      {"PWM every last item",
       [](Settings& s) {
         s.RadioGroupPWM = 3;
         s.RadioGroupPWMRld = 1;
         s.RadioGroupPWMCnt = 1;
         s.RadioGroupPWMInt = 1;
       },
       33, "    PWMCON=0xDE;"},
      {"ADC ground, fastest, started",
       [](Settings& s) {
         s.RadioGroupADCPin = 9;
         s.RadioGroupADCDiv = 3;
         s.CheckBoxADCRun = true;
       },
       34, "    ADCON=0xF7;"},
      {"watchdog on, fosc",
       [](Settings& s) {
         s.RadioGroupWDRun = 1;
         s.RadioGroupWDDiv = 3;
       },
       35, "    BTCON=0x0C;"},
  };
  for (const LineCase& c : cases) {
    Settings settings;
    c.change(settings);
    const std::vector<std::string> lines = Lines(CProgram(settings));
    ASSERT_EQ(lines.size(), 52u) << c.name;
    EXPECT_EQ(lines[c.line - 1], c.text) << c.name;
  }
}

// Returns the message of the conversion error. The fallback text equals none of the expected
// messages, so a composer that does not throw fails the comparison. An exception of another type
// passes through and fails the test.
std::string ConversionError(const RegisterValues& values) {
  try {
    ComposeCProgram(values);
  } catch (const Error& e) {
    return e.what();
  }
  return "no error";
}

TEST(Programs, CFailsNamingTheFirstTextThatIsNoInteger) {
  using RegisterTextPtr = std::string RegisterValues::*;
  // Derived for the C target, so that the one text replaced in each case is the sole cause of the
  // error.
  const RegisterValues defaults = DeriveRegisterValues(Settings{}, Target::C);
  const struct {
    RegisterTextPtr field;
    const char* text;
  } cases[] = {
      {&RegisterValues::P0Text, "1a1"},      {&RegisterValues::P1Text, ""},
      {&RegisterValues::P2Text, "1 1"},      {&RegisterValues::T0DataText, "x"},
      {&RegisterValues::PwmDataText, "1.5"},
  };
  for (const auto& c : cases) {
    RegisterValues values = defaults;
    values.*c.field = c.text;
    EXPECT_EQ(ConversionError(values),
              "'" + std::string(c.text) + "' is not a valid integer value");
  }

  // Conversions run in line order: P2 (line 23) before T0DATA (line 30).
  RegisterValues values = defaults;
  // With two bad texts, the message shows which was converted first.
  values.P2Text = "abc";
  values.T0DataText = "xyz";
  EXPECT_EQ(ConversionError(values), "'abc' is not a valid integer value");
}

// Even invalid or empty texts yield the full 72 lines. The fixed prefix and suffix remain, so an
// empty ADCON leaves "#b" and an empty decimal count just "#".
TEST(Programs, AssemblyInsertsTextsUncheckedAndCannotFail) {
  RegisterValues values = DeriveRegisterValues(Settings{}, Target::Assembly);
  values.P0Text = "1a1";
  values.PwmDataText = "";
  values.ADCON = "";
  const std::vector<std::string> lines = Lines(ComposeAssemblyProgram(values));
  ASSERT_EQ(lines.size(), 72u);
  EXPECT_EQ(lines[36], "    ld p0,#1a1b");
  EXPECT_EQ(lines[50], "    ld pwmdata,#");
  EXPECT_EQ(lines[53], "    ld adcon,#b");
}

}  // namespace
}  // namespace pinloom::codegen
