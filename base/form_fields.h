// What the core's handlers need of the window: its entry and figure fields and a message box.
// The calculators, the normalisation and the window all speak it.
#pragma once

#include <string>
#include <string_view>

namespace pinloom {

enum class Field {
  Freq,    // EditFreq
  P0,      // EditP0
  P1,      // EditP1
  P2,      // EditP2
  T0Cnt,   // EditT0Cnt
  PWMCnt,  // EditPWMCnt
  T0Cyc,   // EditT0Cyc (read-only figure)
  T0Freq,  // EditT0Freq (read-only figure)
  PF,      // EditPF (read-only figure)
  PW,      // EditPW (read-only figure)
};

class FormFields {
 public:
  virtual ~FormFields() = default;
  virtual std::string Text(Field field) const = 0;
  // When the text really changes, the field's change reaction runs before this returns, and an
  // error it raises propagates to the caller.
  virtual void SetText(Field field, const std::string& text) = 0;
  // A modal message box with an OK button; returns when it is closed.
  virtual void ShowMessage(std::string_view message) = 0;
};

}  // namespace pinloom
