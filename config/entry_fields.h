// The window's single-line fields: the entry fields that hold settings, with their default texts
// and the lengths the user may type or paste, and the figure fields' first texts.
#pragma once

#include <array>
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

// The read-only figure fields hold no setting; they show these texts until a calculator first
// writes them.
struct FigureField {
  Field field;
  std::string_view initialText;
};
inline constexpr std::array<FigureField, 4> kFigureFields{{
    {Field::T0Cyc, "1.0245"},
    {Field::T0Freq, "0.9760"},
    {Field::PF, "0"},
    {Field::PW, "0"},
}};

}  // namespace pinloom::config
