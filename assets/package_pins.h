// The pins of the package picture, as it draws them and as its description reads them.
#pragma once

#include <array>
#include <string_view>

namespace pinloom::assets {

struct PinNames {
  int number;
  std::string_view names;
};

// Top to bottom: pins 1 to 10 down the left side, pins 20 to 11 down the right side.
inline constexpr std::array<PinNames, 10> kLeftPins{{
    {1, "VSS / VSS"},
    {2, "Xin / P1.0"},
    {3, "Xout / P1.1"},
    {4, "Vpp / RESET / P1.2"},
    {5, "T0 / P2.0"},
    {6, "P2.1"},
    {7, "P2.2"},
    {8, "P2.3"},
    {9, "P2.4"},
    {10, "P2.5"},
}};
inline constexpr std::array<PinNames, 10> kRightPins{{
    {20, "VDD / VDD"},
    {19, "P0.0 / ADC0 / INT0 / SCL"},
    {18, "P0.1 / ADC1 / INT1 / SDA"},
    {17, "P0.2 / ADC2"},
    {16, "P0.3 / ADC3"},
    {15, "P0.4 / ADC4"},
    {14, "P0.5 / ADC5"},
    {13, "P0.6 / ADC6 / PWM"},
    {12, "P0.7 / ADC7"},
    {11, "P2.6 / ADC8 / CLO"},
}};

}  // namespace pinloom::assets
