#pragma once

// Directory listings in list boxes ([NAME] for a directory, [-C-] for a drive).

#include <windows.h>

#include <string_view>

namespace platform::user {

// Adds the listing of spec (an optional drive and directory, then a pattern;
// an empty pattern is "*.*") to a list box with LB_ADDSTRING, as `attributes`
// (DDL_*) select; the current directory stays. Returns the index of the last
// entry added, or LB_ERR when the directory does not exist or nothing was added.
LRESULT AddDirectoryListing(HWND list, UINT attributes, std::string_view spec);

} // namespace platform::user
