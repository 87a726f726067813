// The window's single-line entry fields that hold settings: their default texts and the lengths
// the user may type or paste.
#pragma once

#include <string_view>

#include "base/form_fields.h"

namespace pinloom::config {

struct EntryField {
  std::string_view name;  // control name in the window
  Field field;            // how the core's handlers name it
  std::string_view defaultText;
  int maxLength;
};

inline constexpr EntryField kEditFreq{"EditFreq", Field::Freq, "4000000", 8};
inline constexpr EntryField kEditP0{"EditP0", Field::P0, "00000000", 8};
inline constexpr EntryField kEditP1{"EditP1", Field::P1, kEditP0.defaultText, 8};
inline constexpr EntryField kEditP2{"EditP2", Field::P2, kEditP0.defaultText, 8};
inline constexpr EntryField kEditT0Cnt{"EditT0Cnt", Field::T0Cnt, "0", 3};
inline constexpr EntryField kEditPWMCnt{"EditPWMCnt", Field::PWMCnt, "0", 3};

}  // namespace pinloom::config
