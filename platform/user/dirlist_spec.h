#pragma once

// Splitting a directory-list spec: "C:\DIR\*.SNG" into "C:\DIR" and "*.SNG".

#include <string>
#include <string_view>

namespace platform::user::dirlist {

struct SplitSpec {
    std::string directory; // "" for the current one; "C:" for a drive's current one
    std::string pattern;   // the file part as given, perhaps empty
};

// DBCS-aware: a trail byte 0x5C is no separator.
SplitSpec Split(std::string_view spec);

// How a list entry reads back: "SUB\" for "[SUB]", "..\" for "[..]", "C:" for
// "[-C-]", a file as its name. Returns true for a directory or a drive.
bool EntryToName(std::string_view entry, std::string& name);

} // namespace platform::user::dirlist
