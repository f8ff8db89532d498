#pragma once

// Helpers of the DOS name code shared between its own source files.

#include <optional>
#include <string>
#include <string_view>

namespace platform::dos::detail {

// The CP932 form of a host name, if it converts both ways unchanged and is a valid DOS name.
std::optional<std::string> HostNameToDosName(const std::string& hostName);
// The host (UTF-8) form of a CP932 name.
std::optional<std::string> DosNameToHostName(std::string_view dosName);
// True when a DOS directory name names the root of its drive.
bool IsDriveRoot(std::string_view dosDir);

} // namespace platform::dos::detail
