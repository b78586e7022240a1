// The version of the screens' title screen, which the batch shares.
#pragma once

#include <string_view>

namespace batch {

inline constexpr std::string_view version = "1.03";

}  // namespace batch
