// The window's fixed layout: every control as the window definition places it, in the order the
// window makes them. A plain table rather than a Designer form: the controls take their event
// guard and their choice lists (the code generator's, in binding order) when they are made, the
// radio items in the tab order are made at run time, and a label takes its size from its text in
// the platform's font; a form file could hold none of that.
#pragma once

#include <QRect>
#include <span>
#include <string_view>
#include <variant>

#include "config/choices.h"
#include "config/entry_fields.h"
#include "window/form9454.h"

namespace pinloom::window {

template <class Control>
using Member = Control* TForm9454::*;

// Each place is given in the box the control lies in (`in`, by name; empty for the window).
struct GroupPlace {  // a radio group, its caption and items from the choice list
  Member<RadioGroup> member;
  const config::ChoiceControl& control;
  QRect at;
};
struct BoxPlace {  // a group box
  Member<QGroupBox> member;
  std::string_view name;
  std::string_view caption;
  QRect at;
};
struct EntryPlace {  // an entry field, its length and text from the entry field's row
  Member<Edit> member;
  const config::EntryField& field;
  std::string_view in;
  QRect at;
  std::string_view spokenName;
};
struct FigurePlace {  // a read-only figure field, its first text from the figure field's row
  Member<Edit> member;
  Field field;
  std::string_view in;
  QRect at;
  std::string_view spokenName;
};
struct LabelPlace {  // a static label; an empty size takes the text's
  std::string_view in;
  std::string_view text;
  QRect at;
};
struct PinPlace {  // a pin of the port grid: its bold label and its list
  Member<DropDown> member;
  int column;  // P0, P1, P2
  int row;     // bit 7 first
  QRect label;
  QRect list;
};
struct ButtonPlace {
  Member<QPushButton> member;
  std::string_view name;
  std::string_view caption;
  QPoint at;  // every button is 75 x 25
};
template <class Control>
struct PlainPlace {  // the panel, the check box, the picture and the message window
  Member<Control> member;
  std::string_view name;
  std::string_view in;
  QRect at;
};

using Place = std::variant<GroupPlace, BoxPlace, EntryPlace, FigurePlace, LabelPlace, PinPlace,
                           ButtonPlace, PlainPlace<QFrame>, PlainPlace<QCheckBox>,
                           PlainPlace<controls::Picture>, PlainPlace<Memo>>;

std::span<const Place> Layout();

inline constexpr QSize kButtonSize{75, 25};

}  // namespace pinloom::window
