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
  std::string_view name;
  Field field;
  std::string_view initialText;
};
inline constexpr std::array<FigureField, 4> kFigureFields{{
    {"EditT0Cyc", Field::T0Cyc, "1.0245"},
    {"EditT0Freq", Field::T0Freq, "0.9760"},
    {"EditPF", Field::PF, "0"},
    {"EditPW", Field::PW, "0"},
}};

inline constexpr std::array<const EntryField*, 6> kEntryFields{
    &kEditFreq, &kEditP0, &kEditP1, &kEditP2, &kEditT0Cnt, &kEditPWMCnt};

// The control name of a field, and the text it shows when the window opens.
constexpr std::string_view FieldName(Field field) {
  for (const EntryField* entry : kEntryFields) {
    if (entry->field == field) return entry->name;
  }
  for (const FigureField& figure : kFigureFields) {
    if (figure.field == field) return figure.name;
  }
  return {};
}
constexpr std::string_view FieldStartText(Field field) {
  for (const EntryField* entry : kEntryFields) {
    if (entry->field == field) return entry->defaultText;
  }
  for (const FigureField& figure : kFigureFields) {
    if (figure.field == field) return figure.initialText;
  }
  return {};
}

}  // namespace pinloom::config
