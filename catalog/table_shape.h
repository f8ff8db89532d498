#pragma once

// Whether a song table has the shape the program writes: a header, whole records whose two
// texts end inside their fields, one zero byte, below 64 KB.

#include <optional>
#include <string>

namespace catalog {

// Why the table at hostPath is damaged, or nullopt when it is whole (or cannot be read).
std::optional<std::string> TableDamage(const std::string& hostPath);

} // namespace catalog
