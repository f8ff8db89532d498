#pragma once

// Whether a song table has the shape the program writes, by the table routines' one rule: a
// header, whole records whose two texts end inside their fields, one zero byte, below 64 KB.

#include <optional>
#include <string>

namespace catalog {

// Why the table at hostPath is damaged, or nullopt when it is whole (or cannot be read).
std::optional<std::string> TableDamage(const std::string& hostPath);
// The words for a shape the table routines found (a TSHAPE_ value) in a table of this length;
// record is the 0-based record at fault.
std::string ShapeReason(int shape, unsigned long long length, unsigned record);

} // namespace catalog
