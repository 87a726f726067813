#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "base/form_fields.h"
#include "calc/extended.h"
#include "calc/figure_format.h"
#include "calc/number_reading.h"
#include "calc/pwm.h"
#include "calc/timer0.h"
#include "tests/support/fake_form.h"

namespace {

using pinloom::Field;

// The calculations below never reset a count, so no change reaction runs.
pinloom::test::FakeForm CountsAt255() {
  pinloom::test::FakeForm form;
  form.recording = false;
  form.Preset(Field::T0Cnt, "255");
  form.Preset(Field::PWMCnt, "255");
  return form;
}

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
  pinloom::test::FakeForm form = CountsAt255();
  for (auto _ : state) pinloom::calc::Timer0Calculation(form, 0, '.');
  if (form.Text(Field::T0Cyc) != "262.295074462891") state.SkipWithError("wrong period");
}
BENCHMARK(BM_Timer0Calculation);

void BM_PwmCountCalculation(benchmark::State& state) {
  pinloom::test::FakeForm form = CountsAt255();
  for (auto _ : state) pinloom::calc::PwmCountCalculation(form, 0, '.');
  if (form.Text(Field::PF) != "976.5625") state.SkipWithError("wrong rate");
}
BENCHMARK(BM_PwmCountCalculation);

// The extended steps in either implementation, side by side: long double (where it is the
// extended format) and the software type other targets use.
template <class Real>
void BM_FormatFigureIn(benchmark::State& state) {
  constexpr std::array<float, 4> kValues = {1.02459013462067f, 3999.99975585938f,
                                            0.00381250004284084f, 9.99999974737875E-5f};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pinloom::calc::FormatFigureIn<Real>(kValues[i++ & 3], '.'));
  }
}

// The timer 0 figures for 4 MHz, fosc/4096 and a count of 255: period and rate, both formatted.
template <class Real>
void BM_Timer0FiguresIn(benchmark::State& state) {
  std::string period;
  for (auto _ : state) {
    const float periodValue = pinloom::calc::Timer0PeriodIn<Real>(976.0f, 256);
    period = pinloom::calc::FormatFigureIn<Real>(periodValue, '.');
    benchmark::DoNotOptimize(
        pinloom::calc::FormatFigureIn<Real>(pinloom::calc::Timer0RateIn<Real>(periodValue), '.'));
  }
  if (period != "262.295074462891") state.SkipWithError("wrong period");
}

#if PINLOOM_NATIVE_EXTENDED
BENCHMARK(BM_FormatFigureIn<long double>)->Name("BM_FormatFigure/long_double");
BENCHMARK(BM_Timer0FiguresIn<long double>)->Name("BM_Timer0Figures/long_double");
#endif
BENCHMARK(BM_FormatFigureIn<pinloom::calc::SoftExtended>)->Name("BM_FormatFigure/soft");
BENCHMARK(BM_Timer0FiguresIn<pinloom::calc::SoftExtended>)->Name("BM_Timer0Figures/soft");

}  // namespace
