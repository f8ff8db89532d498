#pragma once

#include "kernel/resources.h"

#include <optional>

namespace platform::resources {

// The pictures of the system icons IDI_APPLICATION to IDI_ASTERISK; nullopt for
// another number.
std::optional<IconImage> DrawSystemIcon(WORD id);

} // namespace platform::resources
