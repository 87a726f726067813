/*
 * Runs the calculator's entry rules, Timer 0 figures and PWM figures against a fake form and
 * compares the form's log, so the order of writes and messages is tested as well as the texts.
 * Preset puts a text in a field without a log entry or a handler run, while SetText logs the text
 * and then sets off that field's handler, which may itself write to the form. Tests that start a
 * calculation directly pass the divider or clock index as an argument; handlers started by SetText
 * take it from form.inputs. Expected figures are exact strings, so a change in rounding, precision
 * or order of arithmetic fails here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "base/error.h"
#include "calc/entry_rules.h"
#include "calc/number_reading.h"
#include "calc/pwm.h"
#include "calc/timer0.h"
#include "tests/support/fake_form.h"

namespace pinloom::calc {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using test::FakeForm;

// Turns a throw into a comparable string. A run that ends normally gives "no error", so a missing
// throw shows up as a plain mismatch, while exceptions of other types pass through and fail the
// test.
std::string ErrorOf(const auto& run) {
  try {
    run();
  } catch (const Error& e) {
    return e.what();
  }
  return "no error";
}

// ---------------------------------------------------------------------------------------------
// Frequency cap, clock presets, entry filters

TEST(FrequencyCap, CapsAbove10MHzOnlyAndTheNestedRunPasses) {
  // The comparison is made on the reading cut to an integer: 10000000.9 becomes 10000000 and
  // passes, 10000001 does not.
  const struct {
    const char* text;
    bool capped;
  } cases[] = {
      {"10000000", false},   {"10000001", true}, {"99999999", true}, {"04000000", false},
      {"8", false},          {"80", false},      {"0", false},       {"10000000.9", false},
      {"99999999999", true},  // beyond 32 bits: the reading saturates, then the cap applies
  };
  for (const auto& c : cases) {
    FakeForm form;
    form.SetText(Field::Freq, c.text);
    if (c.capped) {
      // Three entries mean one correction. Writing 10000000 runs the handler again from inside the
      // first run, and it stops there because the cap itself is allowed; a limit that refused
      // 10000000 would keep rewriting the field.
      EXPECT_THAT(form.log, ElementsAre(std::string("EditFreq=") + c.text,
                                        "message S3F9454时钟最高支持10MHz", "EditFreq=10000000"))
          << c.text;
    } else {
      EXPECT_THAT(form.log, ElementsAre(std::string("EditFreq=") + c.text)) << c.text;
    }
    // The cap never refreshes the figures.
    EXPECT_EQ(form.Text(Field::T0Cyc), "1.0245");
    EXPECT_EQ(form.Text(Field::PF), "0");
  }
}

TEST(FrequencyCap, EmptyFieldDoesNothingAndPastedTextFailsNamingIt) {
  FakeForm form;
  form.SetText(Field::Freq, "");
  EXPECT_THAT(form.log, ElementsAre("EditFreq="));
  // The text is stored before the handler reads it, so the error leaves SetText with the bad text
  // still in the field, as the check after this one confirms.
  EXPECT_EQ(ErrorOf([&] { form.SetText(Field::Freq, "4MHz"); }),
            "'4MHz' is not a valid floating point value");
  EXPECT_EQ(form.Text(Field::Freq), "4MHz");
}

// The argument is a list index. Indices 0 and 1 have no preset, and neither do those just outside
// the list, -1 and 4, so callers must handle an empty result.
TEST(ClockPreset, InternalSourcesOnly) {
  EXPECT_EQ(ClockPreset(0), std::nullopt);
  EXPECT_EQ(ClockPreset(1), std::nullopt);
  EXPECT_EQ(ClockPreset(2), "500000");
  EXPECT_EQ(ClockPreset(3), "3200000");
  EXPECT_EQ(ClockPreset(-1), std::nullopt);
  EXPECT_EQ(ClockPreset(4), std::nullopt);
}

// Tries every value up to the last Unicode code point and collects what passes in ascending order.
// That catches an unexpected acceptance, such as a fullwidth digit, which a few samples would
// miss, and it is why backspace (8) comes first in the expected strings.
std::u32string Accepted(bool (*filter)(char32_t)) {
  std::u32string accepted;
  for (char32_t ch = 0; ch <= 0x10FFFF; ++ch) {
    if (filter(ch)) accepted += ch;
  }
  return accepted;
}

TEST(EntryFilters, AcceptExactlyTheirCharactersAndBackspace) {
  EXPECT_EQ(Accepted(DigitFilterAccepts), U"\b0123456789");
  EXPECT_EQ(Accepted(BitFilterAccepts), U"\b01");
}

// ---------------------------------------------------------------------------------------------
// Timer 0

struct Timer0Case {
  const char* frequency;
  // Index of the divider, not the divider itself: 0 to 3 stand for 4096, 256, 8 and 1.
  int divider;
  const char* count;
  // In milliseconds, for count + 1 ticks of the divided clock.
  const char* period;
  // In kilohertz, the inverse of the period.
  const char* rate;
};

// First row: 4000000 / 4096 is cut to 976, and one tick lasts 1000 / 976 = 1.02459 ms. The rate
// comes from the period after it is rounded to single precision, which is why divider 3 with count
// 0 gives 3999.99975585938 and not 4000. Texts carry up to 15 significant digits, so they show the
// float's own error.
const Timer0Case kTimer0Cases[] = {
    {"4000000", 0, "0", "1.02459013462067", "0.976000010967255"},
    {"4000000", 0, "1", "2.04918026924133", "0.488000005483627"},
    {"4000000", 0, "255", "262.295074462891", "0.00381250004284084"},
    {"4000000", 1, "0", "0.0640000030398369", "15.6249990463257"},
    {"4000000", 2, "99", "0.200000002980232", "5"},
    {"4000000", 3, "0", "0.000250000011874363", "3999.99975585938"},
    {"3200000", 0, "0", "1.28040969371796", "0.781000018119812"},
    {"3200000", 1, "99", "8", "0.125"},
    {"500000", 0, "0", "8.19672107696533", "0.122000001370907"},
    {"500000", 0, "255", "2098.36059570313", "0.000476562505355105"},
    {"10000000", 0, "0", "0.409668177366257", "2.44099998474121"},
    {"10000000", 3, "0", "9.99999974737875E-5", "10000"},
    {"8000000", 1, "0", "0.0320000015199184", "31.2499980926514"},
    {"8000000", 0, "1", "1.02406549453735", "0.976500034332275"},
    // Crystal frequencies whose divided clock is not a whole number.
    {"1843200", 0, "63", "142.222229003906", "0.00703124981373549"},
    {"1843200", 1, "64", "9.02777767181396", "0.110769234597683"},
    {"1843200", 2, "127", "0.555555582046509", "1.79999995231628"},
    {"1843200", 3, "254", "0.13834635913372", "7.22823524475098"},
    {"3579545", 0, "63", "73.3104248046875", "0.0136406244710088"},
    {"3579545", 1, "64", "4.64883422851563", "0.215107694268227"},
    {"3579545", 2, "127", "0.286069959402084", "3.49564838409424"},
    {"3579545", 3, "254", "0.0712381079792976", "14.0374307632446"},
    {"7372800", 0, "63", "35.5555572509766", "0.0281249992549419"},
    {"7372800", 1, "64", "2.25694441795349", "0.443076938390732"},
    {"7372800", 2, "127", "0.138888895511627", "7.19999980926514"},
    {"7372800", 3, "254", "0.0345865897834301", "28.9129409790039"},
    {"9999999", 0, "63", "26.2187633514404", "0.0381406247615814"},
    {"9999999", 1, "64", "1.66402125358582", "0.600953876972198"},
    {"9999999", 2, "127", "0.102400079369545", "9.76561737060547"},
    {"9999999", 3, "254", "0.0255000032484531", "39.2156829833984"},
    // Pasted forms: n comes from the unrounded reading, not from the single-precision c.
    {"4000000", 0, "0.5", "1.02459013462067", "0.976000010967255"},
    {"4000000", 0, "254.99999999", "261.270477294922", "0.00382745126262307"},
    {"4000000", 0, "255.00000001", "262.295074462891", "0.00381250004284084"},
    {"4000000", 0, "-0", "1.02459013462067", "0.976000010967255"},
    {"04000000", 0, "000", "1.02459013462067", "0.976000010967255"},
};

TEST(Timer0Calculation, WritesPeriodThenRate) {
  for (const auto& c : kTimer0Cases) {
    FakeForm form;
    // Preset keeps these inputs out of the log and starts no calculation, so the two entries
    // expected below come from the direct call alone.
    form.Preset(Field::Freq, c.frequency);
    form.Preset(Field::T0Cnt, c.count);
    Timer0Calculation(form, c.divider, '.');
    EXPECT_THAT(form.log, ElementsAre(std::string("EditT0Cyc=") + c.period,
                                      std::string("EditT0Freq=") + c.rate))
        << c.frequency << " /" << c.divider << " count " << c.count;
  }
}

// The range check looks at the count in single precision, before it is cut to an integer: -0.5 is
// refused though it would cut to 0, and -4294967296 is refused though its low 32 bits are zero.
TEST(Timer0Calculation, CountOutOfRangeIsResetAndRecomputed) {
  const struct {
    const char* count;
    const char* reset;
    const char* period;
    const char* rate;
  } cases[] = {
      {"256", "255", "262.295074462891", "0.00381250004284084"},
      {"999", "255", "262.295074462891", "0.00381250004284084"},
      {"255.01", "255", "262.295074462891", "0.00381250004284084"},
      {"-1", "0", "1.02459013462067", "0.976000010967255"},
      {"-0.5", "0", "1.02459013462067", "0.976000010967255"},
      {"-4294967296", "0", "1.02459013462067", "0.976000010967255"},
      // 255 + 2^-17 + 2^-53: just above the midpoint of 255 and the next float, so rounded once
      // it is that float, above 255 (by way of a double it would be the tie, to 255).
      {"255.00000762939453136102230246251565404236316680908203125", "255", "262.295074462891",
       "0.00381250004284084"},
  };
  for (const auto& c : cases) {
    FakeForm form;
    form.Preset(Field::T0Cnt, "7");
    form.SetText(Field::T0Cnt, c.count);
    // The period and rate appear once. Writing the corrected count starts a nested run that does
    // the calculation, and the outer run must stop after it, or both figures would be logged
    // twice.
    EXPECT_THAT(
        form.log,
        ElementsAre(std::string("EditT0Cnt=") + c.count, "message 取值范围：0~255",
                    std::string("EditT0Cnt=") + c.reset, std::string("EditT0Cyc=") + c.period,
                    std::string("EditT0Freq=") + c.rate))
        << c.count;
    EXPECT_EQ(form.Text(Field::T0Cnt), c.reset);
  }
}

// 499999 and 500000 sit on either side of the limit. A refused frequency gives a message but
// changes neither the figures nor the count, unlike a count out of range, which is rewritten.
TEST(Timer0Calculation, RefusesFrequenciesBelow500000) {
  FakeForm form;
  form.Preset(Field::Freq, "499999");
  form.SetText(Field::T0Cnt, "5");
  Timer0Calculation(form, 1, '.');
  // One message comes from the run that SetText starts and the second from the direct call.
  EXPECT_THAT(form.log,
              ElementsAre("EditT0Cnt=5", "message 不支持的晶振频率", "message 不支持的晶振频率"));
  EXPECT_EQ(form.Text(Field::T0Cyc), "1.0245");
  EXPECT_EQ(form.Text(Field::T0Freq), "0.9760");
  EXPECT_EQ(form.Text(Field::T0Cnt), "5");

  form.log.clear();
  form.Preset(Field::Freq, "500000");
  Timer0Calculation(form, 0, '.');
  // 500000 / 4096 is cut to 122, and count 5 makes six ticks: 6 / 122 s = 49.18 ms.
  EXPECT_THAT(form.log, ElementsAre("EditT0Cyc=49.1803283691406", "EditT0Freq=0.0203333329409361"));
}

// The count is checked before the frequency. The frequency message appears once because the nested
// run, started by the reset to 255, is the one that reaches that check.
TEST(Timer0Calculation, CountAbove255WithLowFrequencyShowsBothMessagesInOrder) {
  FakeForm form;
  form.Preset(Field::Freq, "499999");
  form.SetText(Field::T0Cnt, "256");
  EXPECT_THAT(form.log, ElementsAre("EditT0Cnt=256", "message 取值范围：0~255", "EditT0Cnt=255",
                                    "message 不支持的晶振频率"));
  EXPECT_EQ(form.Text(Field::T0Cyc), "1.0245");
}

TEST(Timer0Calculation, EmptyCountOrBadDividerDoesNothing) {
  FakeForm form;
  form.Preset(Field::T0Cnt, "");
  for (int divider = 0; divider < 4; ++divider) Timer0Calculation(form, divider, '.');
  // A valid count is put back so that the divider alone can be what stops the next two calls.
  form.Preset(Field::T0Cnt, "0");
  Timer0Calculation(form, -1, '.');
  Timer0Calculation(form, 4, '.');
  EXPECT_THAT(form.log, IsEmpty());
}

TEST(Timer0Calculation, FailedReadingEndsTheRunWhereItHappens) {
  FakeForm form;
  form.Preset(Field::Freq, "");
  EXPECT_EQ(ErrorOf([&] { Timer0Calculation(form, 0, '.'); }),
            "'' is not a valid floating point value");
  form.Preset(Field::Freq, "4000000");
  EXPECT_EQ(ErrorOf([&] { form.SetText(Field::T0Cnt, "1e2"); }),
            "'1e2' is not a valid floating point value");
  // The count is read first: with both texts bad, the count is the one named.
  form.Preset(Field::Freq, "x");
  EXPECT_EQ(ErrorOf([&] { form.SetText(Field::T0Cnt, "0x1"); }),
            "'0x1' is not a valid floating point value");
  // Neither failed run wrote a figure, and the direct call with the empty frequency left no entry
  // at all.
  EXPECT_THAT(form.log, ElementsAre("EditT0Cnt=1e2", "EditT0Cnt=0x1"));
}

// With 8000000 and divider 1 the clock is 31250, so one tick is 0.032 ms. Back at divider 0 the
// clock is 1953, and count 1 gives 2 / 1953 s = 1.02407 ms.
TEST(Timer0Calculation, FrequencyChangeLeavesFiguresUntilTheDividerOrCountChanges) {
  FakeForm form;
  form.SetText(Field::Freq, "8000000");
  EXPECT_EQ(form.Text(Field::T0Cyc), "1.0245");
  // Kept in step with the argument because the count handler, started by SetText further down,
  // reads the divider from here.
  form.inputs.t0Divider = 1;
  Timer0Calculation(form, form.inputs.t0Divider, '.');
  EXPECT_EQ(form.Text(Field::T0Cyc), "0.0320000015199184");
  EXPECT_EQ(form.Text(Field::T0Freq), "31.2499980926514");
  form.inputs.t0Divider = 0;
  Timer0Calculation(form, form.inputs.t0Divider, '.');
  form.SetText(Field::T0Cnt, "1");
  EXPECT_EQ(form.Text(Field::T0Cyc), "1.02406549453735");
  EXPECT_EQ(form.Text(Field::T0Freq), "0.976500034332275");
}

// 4000000 / 4096 is 976.5625, so the expected 976 shows the fraction being dropped. The tick count
// is the count cut to an integer plus one: 254.99999999 gives 254 + 1 = 255, and -1 gives 0, which
// leads to a period of zero.
TEST(Timer0Steps, ClockIsAnIntegerDivisionAndZeroPeriodIsGuarded) {
  EXPECT_EQ(Timer0Clock(4000000, 4096), 976.0f);
  EXPECT_EQ(Timer0PeriodCount(ReadReal("254.99999999", '.')), 255);
  EXPECT_EQ(Timer0PeriodCount(Extended(-1)), 0);
  // Unreachable from the window once negative counts are refused; still a report, never a
  // rate of infinity.
  EXPECT_EQ(ErrorOf([] { Timer0Rate(0.0f); }), "Floating point division by zero");
  EXPECT_EQ(ErrorOf([] { Timer0Rate(Timer0Period(976.0f, 0)); }),
            "Floating point division by zero");
  EXPECT_EQ(ErrorOf([] { Timer0Period(0.0f, 1); }), "Floating point division by zero");
}

// ---------------------------------------------------------------------------------------------
// PWM

struct PwmCase {
  const char* frequency;
  // Index of the clock: 0 to 3 divide the frequency by 4096, 512, 128 and 64.
  int clock;
  const char* count;
  // In percent, in steps of 1/64 = 1.5625.
  const char* duty;
  // In hertz, unlike the Timer 0 rate.
  const char* rate;
};

// The duty is the count divided by 4 without remainder, over 64: 255 gives 63 / 64 = 98.4375.
// Counts below 4 have duty 0 and scale the rate by count / 4, so at 4000000 and clock 0 a count of
// 3 gives 976.5625 × 3 / 4 = 732.421875. The frequency is divided as a real number here, so
// 976.5625 keeps the fraction that Timer 0 drops.
const PwmCase kPwmCases[] = {
    {"4000000", 0, "0", "0", "0"},
    {"4000000", 0, "1", "0", "244.140625"},
    {"4000000", 0, "2", "0", "488.28125"},
    {"4000000", 0, "3", "0", "732.421875"},
    {"4000000", 0, "4", "1.5625", "976.5625"},
    {"4000000", 0, "7", "1.5625", "976.5625"},
    {"4000000", 0, "8", "3.125", "976.5625"},
    {"4000000", 0, "128", "50", "976.5625"},
    {"4000000", 0, "255", "98.4375", "976.5625"},
    {"4000000", 1, "3", "0", "5859.375"},
    {"3200000", 0, "64", "25", "781.25"},
    {"10000000", 3, "255", "98.4375", "156250"},
    {"9999999", 0, "4", "1.5625", "2441.40600585938"},
    {"1", 0, "1", "0", "6.103515625E-5"},
    // Beyond the tables.
    {"4000000", 0, "251", "96.875", "976.5625"},
    {"4000000", 0, "252", "98.4375", "976.5625"},
    {"4000000", 2, "1", "0", "7812.5"},
    {"499999", 0, "4", "1.5625", "122.070068359375"},  // no lower limit here
    {"1843200", 0, "1", "0", "112.5"},
    {"1843200", 1, "2", "0", "1800"},
    {"1843200", 2, "3", "0", "10800"},
    {"1843200", 3, "63", "23.4375", "28800"},
    {"3579545", 0, "64", "25", "873.912353515625"},
    {"3579545", 1, "127", "48.4375", "6991.298828125"},
    {"3579545", 2, "254", "98.4375", "27965.1953125"},
    {"3579545", 3, "252", "98.4375", "55930.390625"},
    {"7372800", 3, "63", "23.4375", "115200"},
    {"9999999", 1, "127", "48.4375", "19531.248046875"},
    {"9999999", 2, "254", "98.4375", "78124.9921875"},
    {"9999999", 3, "252", "98.4375", "156249.984375"},
    {"4000000", 0, "3.9", "0", "732.421875"},
    {"4000000", 0, "7.9", "1.5625", "976.5625"},
    // 4 - 2^-23 - 2^-59: just below the midpoint of 4 and the float below, so rounded once it
    // is that float, under 4 (by way of a double it would be the tie, to 4: duty 1.5625, rate
    // 976.5625).
    {"4000000", 0, "3.99999988079071044748402652402319290558807551860809326171875", "0",
     "732.421875"},
};

TEST(PwmCountCalculation, WritesDutyThenRate) {
  for (const auto& c : kPwmCases) {
    FakeForm form;
    form.Preset(Field::Freq, c.frequency);
    form.Preset(Field::PWMCnt, c.count);
    PwmCountCalculation(form, c.clock, '.');
    EXPECT_THAT(form.log,
                ElementsAre(std::string("EditPW=") + c.duty, std::string("EditPF=") + c.rate))
        << c.frequency << " clock " << c.clock << " count " << c.count;
  }
}

// The correction works as for Timer 0, with one set of figures written by the nested run. A count
// reset to 0 ends with both duty and rate at 0.
TEST(PwmCountCalculation, CountOutOfRangeIsResetAndRecomputed) {
  const struct {
    const char* count;
    const char* reset;
    const char* duty;
    const char* rate;
  } cases[] = {
      {"256", "255", "98.4375", "976.5625"},
      {"999", "255", "98.4375", "976.5625"},
      {"-1", "0", "0", "0"},
      {"-3", "0", "0", "0"},
  };
  for (const auto& c : cases) {
    FakeForm form;
    form.Preset(Field::PWMCnt, "7");
    form.SetText(Field::PWMCnt, c.count);
    EXPECT_THAT(form.log,
                ElementsAre(std::string("EditPWMCnt=") + c.count, "message 取值范围：0~255",
                            std::string("EditPWMCnt=") + c.reset, std::string("EditPW=") + c.duty,
                            std::string("EditPF=") + c.rate))
        << c.count;
  }
}

TEST(PwmCountCalculation, DutyIsWrittenBeforeTheFrequencyIsRead) {
  FakeForm form;
  form.Preset(Field::Freq, "");
  // An old rate is put in the field so that the last check can tell it was left alone, not cleared
  // or zeroed, when the reading failed.
  form.Preset(Field::PF, "976.5625");
  EXPECT_EQ(ErrorOf([&] { form.SetText(Field::PWMCnt, "128"); }),
            "'' is not a valid floating point value");
  EXPECT_THAT(form.log, ElementsAre("EditPWMCnt=128", "EditPW=50"));
  EXPECT_EQ(form.Text(Field::PF), "976.5625");
}

TEST(PwmCountCalculation, BadCountEmptyCountOrBadClockWritesNothing) {
  FakeForm form;
  EXPECT_EQ(ErrorOf([&] { form.SetText(Field::PWMCnt, "12a"); }),
            "'12a' is not a valid floating point value");
  form.Preset(Field::PWMCnt, "");
  PwmCountCalculation(form, 0, '.');
  // With a count that can be used in place, clock 4 and then clock -1 are the sole reason nothing
  // is written.
  form.Preset(Field::PWMCnt, "4");
  PwmCountCalculation(form, 4, '.');
  PwmClockCalculation(form, -1, '.');
  EXPECT_THAT(form.log, ElementsAre("EditPWMCnt=12a"));
}

// Changing the clock leaves out the count factor and the duty: count 0 still shows 976.5625 here,
// although a count change to 0 would show a rate of 0.
TEST(PwmClockCalculation, ShowsTheBaseRateWhateverTheCount) {
  const char* const rates[] = {"976.5625", "7812.5", "31250", "62500"};
  // These counts have the factors 0, 2/4 and 1 in the count calculation, so a factor applied here
  // by mistake would change the result for the first two.
  for (const char* count : {"0", "2", "255"}) {
    for (int clock = 0; clock < 4; ++clock) {
      FakeForm form;
      form.Preset(Field::PWMCnt, count);
      PwmClockCalculation(form, clock, '.');
      EXPECT_THAT(form.log, ElementsAre(std::string("EditPF=") + rates[clock]))
          << "count " << count << " clock " << clock;
    }
  }
  FakeForm form;
  form.Preset(Field::Freq, "");
  EXPECT_EQ(ErrorOf([&] { PwmClockCalculation(form, 0, '.'); }),
            "'' is not a valid floating point value");
  EXPECT_THAT(form.log, IsEmpty());
}

// The rate shown depends on which input changed last. With count 2, the new clock shows the full
// 7812.5 rather than half of it; the next count, 3, brings the factor back: 7812.5 × 3 / 4 =
// 5859.375.
TEST(PwmClockCalculation, TheNextCountChangeAppliesTheCountFactorAgain) {
  FakeForm form;
  form.SetText(Field::PWMCnt, "2");
  EXPECT_EQ(form.Text(Field::PF), "488.28125");
  // The count handler takes the clock from here, so the 5859.375 at the end depends on this line
  // and not on the argument passed below.
  form.inputs.pwmClock = 1;
  PwmClockCalculation(form, form.inputs.pwmClock, '.');
  EXPECT_EQ(form.Text(Field::PF), "7812.5");
  form.SetText(Field::PWMCnt, "3");
  EXPECT_EQ(form.Text(Field::PF), "5859.375");
}

}  // namespace
}  // namespace pinloom::calc
