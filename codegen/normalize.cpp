#include "codegen/normalize.h"

#include <array>
#include <cstdint>
#include <string>

#include "calc/number_reading.h"

namespace pinloom::codegen {

namespace {

struct Refill {
  Field field;
  std::string_view text;
};

// In this order: the count refills run their calculators, which read the frequency.
constexpr std::array<Refill, 6> kRefills{{
    {Field::P0, "00000000"},
    {Field::P1, "00000000"},
    {Field::P2, "00000000"},
    {Field::Freq, "4000000"},
    {Field::T0Cnt, "0"},
    {Field::PWMCnt, "0"},
}};

constexpr std::int32_t kFrequencyFloor = 500000;
constexpr std::string_view kDefaultFrequency = "4000000";

}  // namespace

void NormalizeEntries(FormFields& form) {
  for (const Refill& refill : kRefills) {
    if (form.Text(refill.field).empty()) form.SetText(refill.field, std::string(refill.text));
  }
  if (calc::ReadInteger(form.Text(Field::Freq)) < kFrequencyFloor) {
    form.ShowMessage(kFrequencyFloorMessage);
    form.SetText(Field::Freq, std::string(kDefaultFrequency));
  }
}

}  // namespace pinloom::codegen
