// The bodies of Timer0PeriodIn and Timer0RateIn, for the sources that instantiate them: timer0.cpp
// for the type the program computes in, soft_instances.cpp for the software type.
#pragma once

#include <cstdint>
#include <string>

#include "base/error.h"
#include "calc/timer0.h"

namespace pinloom::calc {

namespace timer0_detail {

template <class Real>
Real Reciprocal(Real value) {
  if (value == Real(0)) throw Error(std::string(kDivisionByZeroMessage));
  return Real(1) / value;
}

}  // namespace timer0_detail

template <class Real>
float Timer0PeriodIn(float timer0Clock, std::int32_t periodCount) {
  const Real milliseconds = timer0_detail::Reciprocal(Real(timer0Clock)) * Real(1000);
  return static_cast<float>(milliseconds * Real(periodCount));
}

template <class Real>
float Timer0RateIn(float period) {
  return static_cast<float>(timer0_detail::Reciprocal(Real(period)));
}

}  // namespace pinloom::calc
