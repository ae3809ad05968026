// The program's own version: shown in the app bar, compared with the content server's version
// and sent to the showcase service.
#pragma once

#include <string_view>

inline constexpr std::string_view kAppVersion = "3.0";
