#include "window/layout.h"

namespace pinloom::window {

namespace {

using F = TForm9454;
namespace c = config;

const Place kLayout[] = {
    // The clock column.
    GroupPlace{&F::RadioGroupClock, c::kRadioGroupClock, {8, 0, 97, 105}},
    GroupPlace{&F::RadioGrouplvr, c::kRadioGrouplvr, {8, 112, 97, 105}},
    GroupPlace{&F::RadioGroupdiv, c::kRadioGroupdiv, {8, 224, 97, 89}},
    GroupPlace{&F::RadioGroupirq, c::kRadioGroupirq, {8, 320, 97, 57}},
    BoxPlace{&F::GroupBox2, "GroupBox2", "振荡频率", {8, 384, 97, 57}},
    EntryPlace{&F::EditFreq, c::kEditFreq, "GroupBox2", {10, 23, 55, 21}, "振荡频率 Hz"},
    LabelPlace{"GroupBox2", "Hz", {70, 26, 0, 0}},
    BoxPlace{&F::GroupBox6, "GroupBox6", "IO端口初始化", {8, 448, 97, 97}},
    EntryPlace{&F::EditP0, c::kEditP0, "GroupBox6", {24, 16, 57, 21}, "IO端口初始化 P0"},
    LabelPlace{"GroupBox6", "P0", {8, 20, 0, 0}},
    LabelPlace{"GroupBox6", "L", {83, 20, 0, 0}},
    EntryPlace{&F::EditP1, c::kEditP1, "GroupBox6", {24, 42, 57, 21}, "IO端口初始化 P1"},
    LabelPlace{"GroupBox6", "P1", {8, 46, 0, 0}},
    LabelPlace{"GroupBox6", "L", {83, 46, 0, 0}},
    EntryPlace{&F::EditP2, c::kEditP2, "GroupBox6", {24, 68, 57, 21}, "IO端口初始化 P2"},
    LabelPlace{"GroupBox6", "P2", {8, 72, 0, 0}},
    LabelPlace{"GroupBox6", "L", {83, 72, 0, 0}},

    // The port grid: the box, then each pin's label and list over it, P0.7 to P2.0.
    BoxPlace{&F::RadioGroup2, "RadioGroup2", "IO端口设置", {112, 0, 409, 217}},
    PinPlace{&F::ComboBoxP07, 0, 0, {120, 20, 30, 17}, {152, 16, 89, 21}},
    PinPlace{&F::ComboBoxP06, 0, 1, {120, 44, 30, 17}, {152, 40, 89, 21}},
    PinPlace{&F::ComboBoxP05, 0, 2, {120, 68, 30, 17}, {152, 64, 89, 21}},
    PinPlace{&F::ComboBoxP04, 0, 3, {120, 92, 30, 17}, {152, 88, 89, 21}},
    PinPlace{&F::ComboBoxP03, 0, 4, {120, 116, 30, 17}, {152, 112, 89, 21}},
    PinPlace{&F::ComboBoxP02, 0, 5, {120, 140, 30, 17}, {152, 136, 89, 21}},
    PinPlace{&F::ComboBoxP01, 0, 6, {120, 164, 30, 17}, {152, 160, 89, 21}},
    PinPlace{&F::ComboBoxP00, 0, 7, {120, 188, 30, 17}, {152, 184, 89, 21}},
    PinPlace{&F::ComboBox9, 1, 0, {256, 20, 30, 17}, {288, 16, 89, 21}},
    PinPlace{&F::ComboBox10, 1, 1, {256, 44, 30, 17}, {288, 40, 89, 21}},
    PinPlace{&F::ComboBox11, 1, 2, {256, 68, 30, 17}, {288, 64, 89, 21}},
    PinPlace{&F::ComboBox12, 1, 3, {256, 92, 30, 17}, {288, 88, 89, 21}},
    PinPlace{&F::ComboBox13, 1, 4, {256, 116, 30, 17}, {288, 112, 89, 21}},
    PinPlace{&F::ComboBox14, 1, 5, {256, 140, 30, 17}, {288, 136, 89, 21}},
    PinPlace{&F::ComboBoxP11, 1, 6, {256, 164, 30, 17}, {288, 160, 89, 21}},
    PinPlace{&F::ComboBoxP10, 1, 7, {256, 188, 30, 17}, {288, 184, 89, 21}},
    PinPlace{&F::ComboBox17, 2, 0, {392, 20, 30, 17}, {424, 16, 89, 21}},
    PinPlace{&F::ComboBoxP26, 2, 1, {392, 44, 30, 17}, {424, 40, 89, 21}},
    PinPlace{&F::ComboBoxP25, 2, 2, {392, 68, 30, 17}, {424, 64, 89, 21}},
    PinPlace{&F::ComboBoxP24, 2, 3, {392, 92, 30, 17}, {424, 88, 89, 21}},
    PinPlace{&F::ComboBoxP23, 2, 4, {392, 116, 30, 17}, {424, 112, 89, 21}},
    PinPlace{&F::ComboBoxP22, 2, 5, {392, 140, 30, 17}, {424, 136, 89, 21}},
    PinPlace{&F::ComboBoxP21, 2, 6, {392, 164, 30, 17}, {424, 160, 89, 21}},
    PinPlace{&F::ComboBoxP20, 2, 7, {392, 188, 30, 17}, {424, 184, 89, 21}},

    // The timer, PWM and ADC columns.
    GroupPlace{&F::RadioGroupT0Div, c::kRadioGroupT0Div, {112, 224, 97, 89}},
    GroupPlace{&F::RadioGroupT0Int, c::kRadioGroupT0Int, {112, 320, 97, 57}},
    GroupPlace{&F::RadioGroupIntP01, c::kRadioGroupIntP01, {112, 384, 97, 57}},
    GroupPlace{&F::RadioGroupWDDiv, c::kRadioGroupWDDiv, {216, 224, 97, 89}},
    GroupPlace{&F::RadioGroupWDRun, c::kRadioGroupWDRun, {216, 320, 97, 57}},
    GroupPlace{&F::RadioGroupIntP00, c::kRadioGroupIntP00, {216, 384, 97, 57}},
    GroupPlace{&F::RadioGroupPWM, c::kRadioGroupPWM, {320, 224, 97, 89}},
    GroupPlace{&F::RadioGroupPWMInt, c::kRadioGroupPWMInt, {320, 320, 97, 57}},
    GroupPlace{&F::RadioGroupPWMRld, c::kRadioGroupPWMRld, {320, 384, 97, 57}},
    GroupPlace{&F::RadioGroupPWMCnt, c::kRadioGroupPWMCnt, {320, 448, 97, 57}},
    GroupPlace{&F::RadioGroupADCDiv, c::kRadioGroupADCDiv, {424, 224, 97, 89}},
    GroupPlace{&F::RadioGroupADCPin, c::kRadioGroupADCPin, {424, 320, 97, 225}},
    // Timer 0 figures; the rate is periods per millisecond, hence kHz.
    BoxPlace{&F::GroupBox3, "GroupBox3", "T0DATA", {112, 448, 97, 97}},
    LabelPlace{"GroupBox3", "计数值", {8, 20, 0, 0}},
    EntryPlace{&F::EditT0Cnt, c::kEditT0Cnt, "GroupBox3", {48, 16, 41, 21}, "T0DATA 计数值"},
    LabelPlace{"GroupBox3", "周期", {8, 46, 0, 0}},
    FigurePlace{&F::EditT0Cyc, Field::T0Cyc, "GroupBox3", {32, 42, 40, 21}, "T0 周期 ms"},
    LabelPlace{"GroupBox3", "ms", {76, 46, 17, 17}},
    LabelPlace{"GroupBox3", "频率", {8, 72, 0, 0}},
    FigurePlace{&F::EditT0Freq, Field::T0Freq, "GroupBox3", {32, 68, 40, 21}, "T0 频率 kHz"},
    LabelPlace{"GroupBox3", "kHz", {76, 72, 0, 0}},
    // PWM figures.
    BoxPlace{&F::GroupBox4, "GroupBox4", "PWMDATA", {216, 448, 97, 97}},
    LabelPlace{"GroupBox4", "计数值", {8, 20, 0, 0}},
    EntryPlace{&F::EditPWMCnt, c::kEditPWMCnt, "GroupBox4", {48, 16, 41, 21}, "PWMDATA 计数值"},
    LabelPlace{"GroupBox4", "占空比", {8, 46, 40, 17}},
    FigurePlace{&F::EditPW, Field::PW, "GroupBox4", {48, 42, 28, 21}, "PWM 占空比 %"},
    LabelPlace{"GroupBox4", "%", {76, 46, 0, 0}},
    LabelPlace{"GroupBox4", "频率", {8, 72, 0, 0}},
    FigurePlace{&F::EditPF, Field::PF, "GroupBox4", {32, 68, 40, 21}, "PWM 频率 Hz"},
    LabelPlace{"GroupBox4", "Hz", {76, 72, 0, 0}},
    PlainPlace<QFrame>{&F::Panel1, "Panel1", "", {320, 512, 97, 33}},
    PlainPlace<QCheckBox>{&F::CheckBoxADCRun, "CheckBoxADCRun", "Panel1", {8, 8, 81, 17}},

    // The output column.
    BoxPlace{&F::GroupBox7, "GroupBox7", "封装", {527, 0, 257, 217}},
    PlainPlace<controls::Picture>{&F::Image1, "Image1", "GroupBox7", {8, 16, 241, 193}},
    BoxPlace{&F::GroupBox1, "GroupBox1", "信息窗口", {527, 224, 257, 257}},
    PlainPlace<Memo>{&F::MemoDisplay, "MemoDisplay", "GroupBox1", {8, 16, 241, 233}},
    ButtonPlace{&F::ButtonToC, "ButtonToC", "C 语言", {528, 488}},
    ButtonPlace{&F::ButtonRun, "ButtonRun", "汇编语言", {620, 488}},
    ButtonPlace{&F::ButtonToB, "ButtonToB", "转换大写", {710, 488}},
    ButtonPlace{&F::ButtonSave, "ButtonSave", "另存为...", {528, 520}},
    ButtonPlace{&F::ButtonAbout, "ButtonAbout", "关于", {620, 520}},
    ButtonPlace{&F::ButtonExit, "ButtonExit", "退出", {710, 520}},
};

}  // namespace

std::span<const Place> Layout() {
  return kLayout;
}

}  // namespace pinloom::window
