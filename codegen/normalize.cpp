#include "codegen/normalize.h"

#include <array>
#include <cstdint>
#include <string>

#include "calc/number_reading.h"
#include "config/entry_fields.h"

namespace pinloom::codegen {

namespace {

// In this order: the count refills run their calculators, which read the frequency. Each empty
// field gets its default text back.
constexpr std::array<const config::EntryField*, 6> kRefills{
    &config::kEditP0,   &config::kEditP1,    &config::kEditP2,
    &config::kEditFreq, &config::kEditT0Cnt, &config::kEditPWMCnt,
};

constexpr std::int32_t kFrequencyFloor = 500000;

}  // namespace

void NormalizeEntries(FormFields& form) {
  for (const config::EntryField* refill : kRefills) {
    if (form.Text(refill->field).empty())
      form.SetText(refill->field, std::string(refill->defaultText));
  }
  if (calc::ReadInteger(form.Text(Field::Freq)) < kFrequencyFloor) {
    form.ShowMessage(kFrequencyFloorMessage);
    form.SetText(Field::Freq, std::string(config::kEditFreq.defaultText));
  }
}

}  // namespace pinloom::codegen
