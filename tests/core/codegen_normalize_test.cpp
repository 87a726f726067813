/*
 * Runs NormalizeEntries on a fake form and checks both the final texts and the log of writes and
 * messages in their order. Empty entries are refilled first, then the frequency is read and, if
 * too low, reset after a message. A write may trigger a field's reaction, which can itself write,
 * show a message or throw, so several tests install one to pin down what has already happened at
 * that moment.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/error.h"
#include "codegen/normalize.h"
#include "tests/support/fake_form.h"

namespace pinloom::codegen {
namespace {

// The six entry texts given; no field reacts unless a test gives it a reaction.
test::FakeForm Form(std::string freq, std::string p0, std::string p1, std::string p2,
                    std::string t0Cnt, std::string pwmCnt) {
  // Tests add their own reactions after this returns, because those lambdas capture the caller's
  // form by reference and need the object that NormalizeEntries receives.
  test::FakeForm form;
  const std::pair<Field, std::string> texts[] = {{Field::Freq, freq},   {Field::P0, p0},
                                                 {Field::P1, p1},       {Field::P2, p2},
                                                 {Field::T0Cnt, t0Cnt}, {Field::PWMCnt, pwmCnt}};
  for (const auto& [field, text] : texts) {
    // Preset leaves no log entry, so the log holds what happens from NormalizeEntries on.
    form.Preset(field, text);
    form.ReplaceReaction(field, {});
  }
  return form;
}

// The fake form logs a message with the prefix "message ", so the expected entry includes it.
const std::string kFloorMessage = "message 不支持的时钟频率，默认频率为4MHz";

// The frequency comes fourth, between the levels and the counts. Its refill of 4000000 lies above
// the floor, so no message follows.
TEST(NormalizeEntries, RefillsAllSixEmptyFieldsInOrderWithoutMessage) {
  test::FakeForm form = Form("", "", "", "", "", "");
  NormalizeEntries(form);
  EXPECT_EQ(form.log,
            (std::vector<std::string>{"EditP0=00000000", "EditP1=00000000", "EditP2=00000000",
                                      "EditFreq=4000000", "EditT0Cnt=0", "EditPWMCnt=0"}));
}

// A single blank counts as filled and stays, and so does a count with leading zeros.
TEST(NormalizeEntries, LeavesFilledFieldsAloneAndBlanksAreNotEmpty) {
  test::FakeForm form = Form("4000000", " ", "1", "00000000", "007", "255");
  NormalizeEntries(form);
  EXPECT_TRUE(form.log.empty());
  EXPECT_EQ(form.Text(Field::P0), " ");
}

// The floor of 500000 is itself accepted, and 499999 is the highest rejected value. A leading sign
// is parsed, so -4000000 counts as too low and +500000 passes.
TEST(NormalizeEntries, FrequencyBelowTheFloorIsResetAfterTheMessage) {
  const struct {
    const char* freq;
    bool reset;
  } cases[] = {
      {"499999", true},  {"500000", false},  {"0", true},         {"-4000000", true},
      {"+499999", true}, {"+500000", false}, {"10000000", false}, {"99999999", false},
  };
  for (const auto& c : cases) {
    test::FakeForm form = Form(c.freq, "0", "0", "0", "0", "0");
    NormalizeEntries(form);
    const std::vector<std::string> expected =
        c.reset ? std::vector<std::string>{kFloorMessage, "EditFreq=4000000"}
                : std::vector<std::string>{};
    EXPECT_EQ(form.log, expected) << c.freq;
    EXPECT_EQ(form.Text(Field::Freq), c.reset ? "4000000" : c.freq) << c.freq;
  }
}

// The reaction's message stands between the refill and the floor message, which shows that
// reactions run during the write.
TEST(NormalizeEntries, CountRefillReactsBeforeTheFrequencyMessage) {
  test::FakeForm form = Form("400000", "0", "0", "0", "", "0");
  form.ReplaceReaction(Field::T0Cnt, [&form] { form.ShowMessage("不支持的晶振频率"); });
  NormalizeEntries(form);
  EXPECT_EQ(form.log, (std::vector<std::string>{"EditT0Cnt=0", "message 不支持的晶振频率",
                                                kFloorMessage, "EditFreq=4000000"}));
}

TEST(NormalizeEntries, ReadsTheFrequencyAsItStandsAfterTheRefills) {
  // A reaction of a refill may itself change the frequency field.
  test::FakeForm form = Form("9", "", "0", "0", "0", "0");
  // Had the 9 been read before the refills, the floor message would appear. The write made by the
  // reaction is logged as well.
  form.ReplaceReaction(Field::P0, [&form] { form.SetText(Field::Freq, "500000"); });
  NormalizeEntries(form);
  EXPECT_EQ(form.log, (std::vector<std::string>{"EditP0=00000000", "EditFreq=500000"}));
}

// The error does not undo the two refills, and the faulty text stays in its field.
TEST(NormalizeEntries, FrequencyThatIsNoIntegerEndsThePressAfterTheRefills) {
  test::FakeForm form = Form("12a4", "0", "", "0", "0", "");
  try {
    NormalizeEntries(form);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "'12a4' is not a valid integer value");
  }
  EXPECT_EQ(form.log, (std::vector<std::string>{"EditP1=00000000", "EditPWMCnt=0"}));
  EXPECT_EQ(form.Text(Field::Freq), "12a4");
}

// The write is logged before its reaction throws. The empty PWM count after it is not refilled,
// and the frequency of 100 is not reached, so neither leaves an entry.
TEST(NormalizeEntries, ErrorOfAReactionEndsTheNormalisation) {
  test::FakeForm form = Form("100", "0", "0", "0", "", "");
  form.ReplaceReaction(Field::T0Cnt, [] { throw Error("Floating point division by zero"); });
  EXPECT_THROW(NormalizeEntries(form), Error);
  EXPECT_EQ(form.log, std::vector<std::string>{"EditT0Cnt=0"});
}

}  // namespace
}  // namespace pinloom::codegen
