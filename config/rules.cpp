/*
 * Maps list indexes to enable decisions; an unselected -1 disables the interrupt group but counts
 * as an internal clock.
 */
#include "config/rules.h"

namespace pinloom::config {

bool ExternalInterruptEnabledFor(int pinModeIndex) {
  return pinModeIndex == 0 || pinModeIndex == 1;
}

OscillatorPinAction OscillatorPinsFor(int clockIndex) {
  const bool external = clockIndex == 0 || clockIndex == 1;
  return {external, !external};
}

}  // namespace pinloom::config
