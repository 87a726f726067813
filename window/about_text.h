// The About text and the project's addresses it names.
#pragma once

#include <string>
#include <string_view>

namespace pinloom::window {

inline constexpr std::string_view kContactAddress = "pinloom@example.org";
inline constexpr std::string_view kIssuePage = "https://example.org/pinloom/issues";
inline constexpr std::string_view kProjectSite = "https://example.org/pinloom";

// Fourteen lines, each ended by CR LF.
std::string AboutText();

}  // namespace pinloom::window
