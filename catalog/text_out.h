#pragma once

// Texts as the command line writes them: UTF-8, with nothing that could break a line apart or
// reach the terminal raw.

#include <string>
#include <string_view>

namespace catalog {

// A CP932 text for the tab-separated output: "\" becomes "\\", control characters and bytes
// that are no character become "\xNN", and so do the bytes of the characters that reorder a
// line on a terminal (bidirectional controls, line separators).
std::string ShowCp932(std::string_view cp932);
// The same, appended to out.
void AppendShownCp932(std::string& out, std::string_view cp932);
// The same for a host text (UTF-8, maybe invalid).
std::string ShowHost(std::string_view utf8);
// A CP932 text as a quoted JSON string, appended to out; bytes that are no character become
// U+FFFD.
void AppendJsonCp932(std::string& out, std::string_view cp932);

// Writes a line (a newline is added) to standard output or standard error.
void Out(const std::string& line);
// Writes text to standard output as it stands.
void Write(const std::string& text);
void Err(const std::string& line); // prefixed with "dorvu: "
// False when standard output could not take everything written.
bool OutputWritten();

} // namespace catalog
