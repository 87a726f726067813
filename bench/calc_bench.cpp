#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "base/form_fields.h"
#include "calc/figure_format.h"
#include "calc/number_reading.h"
#include "calc/pwm.h"
#include "calc/timer0.h"

namespace {

using pinloom::Field;

// Field texts only: the calculations below never reset a count, so no change reaction is needed.
class PlainForm : public pinloom::FormFields {
 public:
  PlainForm() {
    texts_[Index(Field::Freq)] = "4000000";
    texts_[Index(Field::T0Cnt)] = "255";
    texts_[Index(Field::PWMCnt)] = "255";
  }
  std::string Text(Field field) const override { return texts_[Index(field)]; }
  void SetText(Field field, const std::string& text) override { texts_[Index(field)] = text; }
  void ShowMessage(std::string_view) override {}

 private:
  static std::size_t Index(Field field) { return static_cast<std::size_t>(field); }
  std::array<std::string, 10> texts_;
};

void BM_FormatFigure(benchmark::State& state) {
  // Fixed and scientific figures of the calculators.
  constexpr std::array<float, 4> kValues = {1.02459013462067f, 3999.99975585938f,
                                            0.00381250004284084f, 9.99999974737875E-5f};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pinloom::calc::FormatFigure(kValues[i++ & 3], '.'));
  }
}
BENCHMARK(BM_FormatFigure);

void BM_ReadReal(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(pinloom::calc::ReadReal("4000000", '.'));
}
BENCHMARK(BM_ReadReal);

void BM_Timer0Calculation(benchmark::State& state) {
  PlainForm form;
  for (auto _ : state) pinloom::calc::Timer0Calculation(form, 0, '.');
  if (form.Text(Field::T0Cyc) != "262.295074462891") state.SkipWithError("wrong period");
}
BENCHMARK(BM_Timer0Calculation);

void BM_PwmCountCalculation(benchmark::State& state) {
  PlainForm form;
  for (auto _ : state) pinloom::calc::PwmCountCalculation(form, 0, '.');
  if (form.Text(Field::PF) != "976.5625") state.SkipWithError("wrong rate");
}
BENCHMARK(BM_PwmCountCalculation);

}  // namespace
