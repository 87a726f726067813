// One press of a generate button without the window: normalise the entry fields, read the
// settings, derive the register values and compose the program text.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "base/form_fields.h"
#include "codegen/derive.h"
#include "codegen/normalize.h"
#include "codegen/programs.h"
#include "config/settings.h"
#include "tests/support/fake_form.h"

namespace {

using pinloom::Field;
using pinloom::codegen::Target;

using FakeForm = pinloom::test::FakeForm;

// What the window reads after the normalisation: the choices as they stand, the texts anew.
pinloom::config::Settings Read(const pinloom::config::Settings& choices, const FakeForm& form) {
  pinloom::config::Settings s = choices;
  for (const auto& [member, entry] : pinloom::config::kTextSettings)
    s.*member = form.Text(entry.field);
  return s;
}

pinloom::config::Settings Busy() {
  // Every choice on its last item, off its default, and every text in use, so that no table
  // row is skipped.
  pinloom::config::Settings s;
  for (const auto& [member, control] : pinloom::config::kChoiceSettings) {
    s.*member = static_cast<int>(control.items.size()) - 1;
  }
  s.CheckBoxADCRun = true;
  const std::pair<Field, const char*> texts[] = {{Field::Freq, "3200000"}, {Field::P0, "10101010"},
                                                 {Field::P1, "11"},        {Field::P2, "101"},
                                                 {Field::T0Cnt, "255"},    {Field::PWMCnt, "128"}};
  for (const auto& [member, entry] : pinloom::config::kTextSettings) {
    for (const auto& [field, text] : texts) {
      if (field == entry.field) s.*member = text;
    }
  }
  return s;
}

template <Target target>
void GeneratePress(benchmark::State& state, const pinloom::config::Settings& settings) {
  FakeForm form(settings);
  form.recording = false;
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
  for (const auto& text : pinloom::config::kTextSettings) (empty.*text.member).clear();
  for (auto _ : state) {
    FakeForm form(empty);
    form.recording = false;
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
