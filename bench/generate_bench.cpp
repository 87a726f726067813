// One press of a generate button without the window: normalise the entry fields, read the
// settings, derive the register values and compose the program text.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "base/form_fields.h"
#include "codegen/derive.h"
#include "codegen/normalize.h"
#include "codegen/programs.h"
#include "config/settings.h"

namespace {

using pinloom::Field;
using pinloom::codegen::Target;

// The entry and figure fields as plain strings; no field has a change reaction.
class FakeFields : public pinloom::FormFields {
 public:
  explicit FakeFields(const pinloom::config::Settings& s)
      : texts_{s.EditFreq,   s.EditP0, s.EditP1, s.EditP2, s.EditT0Cnt,
               s.EditPWMCnt, "1.0245", "0.9760", "0",      "0"} {}
  std::string Text(Field field) const override { return texts_[static_cast<std::size_t>(field)]; }
  void SetText(Field field, const std::string& text) override {
    texts_[static_cast<std::size_t>(field)] = text;
  }
  void ShowMessage(std::string_view) override {}

 private:
  std::array<std::string, 10> texts_;
};

// What the window reads after the normalisation: the choices as they stand, the texts anew.
pinloom::config::Settings Read(const pinloom::config::Settings& choices, const FakeFields& form) {
  pinloom::config::Settings s = choices;
  s.EditFreq = form.Text(Field::Freq);
  s.EditP0 = form.Text(Field::P0);
  s.EditP1 = form.Text(Field::P1);
  s.EditP2 = form.Text(Field::P2);
  s.EditT0Cnt = form.Text(Field::T0Cnt);
  s.EditPWMCnt = form.Text(Field::PWMCnt);
  return s;
}

pinloom::config::Settings Busy() {
  // Every choice off its default and every text in use, so that no table row is skipped.
  pinloom::config::Settings s;
  s.RadioGroupClock = 3;
  s.RadioGrouplvr = 2;
  s.RadioGroupdiv = 3;
  s.RadioGroupirq = 1;
  s.ComboBoxP07 = 3;
  s.ComboBoxP06 = 1;
  s.ComboBoxP01 = 2;
  s.ComboBoxP00 = 3;
  s.ComboBoxP11 = 4;
  s.ComboBoxP10 = 3;
  s.ComboBoxP26 = 6;
  s.ComboBoxP20 = 3;
  s.RadioGroupT0Div = 3;
  s.RadioGroupT0Int = 1;
  s.RadioGroupWDRun = 1;
  s.RadioGroupPWM = 3;
  s.RadioGroupPWMCnt = 1;
  s.RadioGroupADCPin = 9;
  s.RadioGroupADCDiv = 3;
  s.CheckBoxADCRun = true;
  s.EditFreq = "3200000";
  s.EditP0 = "10101010";
  s.EditP1 = "11";
  s.EditP2 = "101";
  s.EditT0Cnt = "255";
  s.EditPWMCnt = "128";
  return s;
}

template <Target target>
void GeneratePress(benchmark::State& state, const pinloom::config::Settings& settings) {
  FakeFields form(settings);
  std::size_t bytes = 0;
  for (auto _ : state) {
    pinloom::codegen::NormalizeEntries(form);
    const auto values = pinloom::codegen::DeriveRegisterValues(Read(settings, form), target);
    std::string text = target == Target::Assembly ? pinloom::codegen::ComposeAssemblyProgram(values)
                                                  : pinloom::codegen::ComposeCProgram(values);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["program_bytes"] = static_cast<double>(bytes);
}

void BM_GenerateAssembly(benchmark::State& state) {
  GeneratePress<Target::Assembly>(state, pinloom::config::Settings{});
}
void BM_GenerateC(benchmark::State& state) {
  GeneratePress<Target::C>(state, pinloom::config::Settings{});
}
void BM_GenerateAssemblyBusy(benchmark::State& state) {
  GeneratePress<Target::Assembly>(state, Busy());
}
void BM_GenerateCBusy(benchmark::State& state) {
  GeneratePress<Target::C>(state, Busy());
}

// A press on empty fields also refills all six and reads the refilled frequency.
template <Target target>
void BM_GenerateFromEmptyFields(benchmark::State& state) {
  pinloom::config::Settings empty;
  empty.EditFreq = empty.EditP0 = empty.EditP1 = empty.EditP2 = empty.EditT0Cnt = empty.EditPWMCnt =
      "";
  for (auto _ : state) {
    FakeFields form(empty);
    pinloom::codegen::NormalizeEntries(form);
    const auto values = pinloom::codegen::DeriveRegisterValues(Read(empty, form), target);
    std::string text = target == Target::Assembly ? pinloom::codegen::ComposeAssemblyProgram(values)
                                                  : pinloom::codegen::ComposeCProgram(values);
    benchmark::DoNotOptimize(text);
  }
}

}  // namespace

BENCHMARK(BM_GenerateAssembly);
BENCHMARK(BM_GenerateC);
BENCHMARK(BM_GenerateAssemblyBusy);
BENCHMARK(BM_GenerateCBusy);
BENCHMARK(BM_GenerateFromEmptyFields<Target::Assembly>);
BENCHMARK(BM_GenerateFromEmptyFields<Target::C>);
