#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/error.h"
#include "codegen/normalize.h"

namespace pinloom::codegen {
namespace {

// Names the six fields used here for the log; any other enumerator shares one label.
const char* FieldName(Field field) {
  switch (field) {
    case Field::Freq:
      return "Freq";
    case Field::P0:
      return "P0";
    case Field::P1:
      return "P1";
    case Field::P2:
      return "P2";
    case Field::T0Cnt:
      return "T0Cnt";
    case Field::PWMCnt:
      return "PWMCnt";
    default:
      return "figure";
  }
}

// The window's fields as a map. Text changes and messages go into one log, in order, and a
// field's change reaction runs when its text really changes, as the window's edits do.
class FakeForm : public FormFields {
 public:
  FakeForm(std::string freq, std::string p0, std::string p1, std::string p2, std::string t0Cnt,
           std::string pwmCnt)
      : texts_{{Field::Freq, freq}, {Field::P0, p0},       {Field::P1, p1},
               {Field::P2, p2},     {Field::T0Cnt, t0Cnt}, {Field::PWMCnt, pwmCnt}} {}

  // The at lookup throws for a field outside the six given to the constructor.
  std::string Text(Field field) const override { return texts_.at(field); }
  void SetText(Field field, const std::string& text) override {
    // Setting an equal text is no change, so it leaves no log entry and runs no reaction.
    if (texts_.at(field) == text) return;
    texts_[field] = text;
    log.push_back(std::string("set ") + FieldName(field) + " " + text);
    // The text is stored and logged before the reaction runs, so a reaction reads the new text,
    // and its own entries follow the one that caused them.
    if (const auto reaction = reactions.find(field); reaction != reactions.end()) {
      reaction->second();
    }
  }
  void ShowMessage(std::string_view message) override {
    log.push_back("message " + std::string(message));
  }

  std::vector<std::string> log;
  std::map<Field, std::function<void()>> reactions;

 private:
  std::map<Field, std::string> texts_;
};

// Carries the prefix that ShowMessage adds, so it can be compared with a log entry directly.
const std::string kFloorMessage = "message 不支持的时钟频率，默认频率为4MHz";

TEST(NormalizeEntries, RefillsAllSixEmptyFieldsInOrderWithoutMessage) {
  FakeForm form("", "", "", "", "", "");
  NormalizeEntries(form);
  // Freq is refilled after the three ports, unlike the constructor's argument order. Its 4000000
  // lies above the floor, so no message follows.
  EXPECT_EQ(form.log,
            (std::vector<std::string>{"set P0 00000000", "set P1 00000000", "set P2 00000000",
                                      "set Freq 4000000", "set T0Cnt 0", "set PWMCnt 0"}));
}

TEST(NormalizeEntries, LeavesFilledFieldsAloneAndBlanksAreNotEmpty) {
  FakeForm form("4000000", " ", "1", "00000000", "007", "255");
  NormalizeEntries(form);
  EXPECT_TRUE(form.log.empty());
  EXPECT_EQ(form.Text(Field::P0), " ");
}

TEST(NormalizeEntries, FrequencyBelowTheFloorIsResetAfterTheMessage) {
  // The floor is 500000 inclusive, and the text is compared as a signed number: "+499999" and
  // "-4000000" are reset.
  const struct {
    const char* freq;
    bool reset;
  } cases[] = {
      {"499999", true},  {"500000", false},  {"0", true},         {"-4000000", true},
      {"+499999", true}, {"+500000", false}, {"10000000", false}, {"99999999", false},
  };
  for (const auto& c : cases) {
    FakeForm form(c.freq, "0", "0", "0", "0", "0");
    NormalizeEntries(form);
    const std::vector<std::string> expected =
        c.reset ? std::vector<std::string>{kFloorMessage, "set Freq 4000000"}
                : std::vector<std::string>{};
    EXPECT_EQ(form.log, expected) << c.freq;
    EXPECT_EQ(form.Text(Field::Freq), c.reset ? "4000000" : c.freq) << c.freq;
  }
}

TEST(NormalizeEntries, CountRefillReactsBeforeTheFrequencyMessage) {
  FakeForm form("400000", "0", "0", "0", "", "0");
  form.reactions[Field::T0Cnt] = [&form] { form.ShowMessage("不支持的晶振频率"); };
  NormalizeEntries(form);
  EXPECT_EQ(form.log, (std::vector<std::string>{"set T0Cnt 0", "message 不支持的晶振频率",
                                                kFloorMessage, "set Freq 4000000"}));
}

TEST(NormalizeEntries, ReadsTheFrequencyAsItStandsAfterTheRefills) {
  // A reaction of a refill may itself change the frequency field.
  FakeForm form("9", "", "0", "0", "0", "0");
  // Read before the refills, 9 would bring the message and a reset; 500000 is just high enough for
  // neither.
  form.reactions[Field::P0] = [&form] { form.SetText(Field::Freq, "500000"); };
  NormalizeEntries(form);
  EXPECT_EQ(form.log, (std::vector<std::string>{"set P0 00000000", "set Freq 500000"}));
}

TEST(NormalizeEntries, FrequencyThatIsNoIntegerEndsThePressAfterTheRefills) {
  FakeForm form("12a4", "0", "", "0", "0", "");
  try {
    NormalizeEntries(form);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "'12a4' is not a valid integer value");
  }
  // The refills made before the error stay in the form, and the faulty text is kept.
  EXPECT_EQ(form.log, (std::vector<std::string>{"set P1 00000000", "set PWMCnt 0"}));
  EXPECT_EQ(form.Text(Field::Freq), "12a4");
}

TEST(NormalizeEntries, ErrorOfAReactionEndsTheNormalisation) {
  FakeForm form("100", "0", "0", "0", "", "");
  form.reactions[Field::T0Cnt] = [] { throw Error("Floating point division by zero"); };
  EXPECT_THROW(NormalizeEntries(form), Error);
  // The count's change is logged before its reaction throws. PWMCnt stays empty, and the 100 in
  // the frequency field is never reported.
  EXPECT_EQ(form.log, std::vector<std::string>{"set T0Cnt 0"});
}

}  // namespace
}  // namespace pinloom::codegen
