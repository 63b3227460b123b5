// What each system's own file of the platform layer supplies to the shared code in platform.cpp.
#pragma once

#include <QString>

#include <optional>

namespace platform {

// The folder under which programs keep their per-user settings, from the variable the system
// names it by; nothing when that variable is unset.
std::optional<QString> user_settings_base();

}  // namespace platform
