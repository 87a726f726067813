// The interplay rules between settings, as pure decisions the window carries out.
#pragma once

namespace pinloom::config {

// P0.0 / P0.1 mode and its external interrupt group: inputs enable the group, an output or
// an ADC channel disables it. The group's selection never changes.
bool ExternalInterruptEnabledFor(int pinModeIndex);

// Clock source and the oscillator pins P1.0 and P1.1.
struct OscillatorPinAction {
  bool forcePushPullAndDisable;  // external sources: set both lists to push-pull, then disable
  bool enable;                   // internal sources: enable both lists, selection kept
};
OscillatorPinAction OscillatorPinsFor(int clockIndex);

inline constexpr int kPushPullIndex = 2;  // "推挽输出" in the P1.0 / P1.1 lists

}  // namespace pinloom::config
