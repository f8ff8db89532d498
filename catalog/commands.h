#pragma once

// The three commands of the command-line mode. Each returns the exit code: 0 when all is as
// it should be, 1 when something was found or left, 2 when a directory cannot be read.

#include <string>
#include <vector>

namespace catalog {

inline constexpr int kAllTrue = 0;
inline constexpr int kFound = 1;
inline constexpr int kCannotRead = 2;

int ListCommand(const std::string& dir, bool json);
int CheckCommand(const std::vector<std::string>& dirs);
int SyncCommand(const std::vector<std::string>& dirs, bool dryRun);

// A song name in quotes, for messages.
std::string Quoted(const std::string& cp932);

} // namespace catalog
