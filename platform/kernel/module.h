#pragma once

// The program the platform runs, as it declares itself: its module name, its title and its
// resources. add_windows_program (cmake/WindowsProgram.cmake) generates the declaration from
// the program's build; a platform linked without a program (a unit test) takes the
// executable's file name as the module name, as Windows does for a module without a NAME.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform::module {

// What a program declares; the generated file fills one, named `windows_module`.
struct Definition {
    const char* name;               // the module name in capitals: "NOTEPAD"
    const char* title;              // how the host names the program: "Notepad"
    const unsigned char* resources; // the program's .res image
    const unsigned long* resourcesSize;
};

// "NOTEPAD": the prefix of the program's settings in the environment (NOTEPAD_DISPLAY).
std::string_view Name();
// "notepad": what starts its messages on standard error and its temporary files' names.
std::string_view ShortName();
// "Notepad": its host window's title and the name the host's messages give it.
std::string_view Title();
// The program's resource image; empty when it has none.
std::span<const std::uint8_t> Resources();

// The environment variable of the program's setting `key`: "NOTEPAD_DISPLAY" for "DISPLAY".
std::string SettingName(std::string_view key);
// The setting's value; nullptr when it is unset or empty.
const char* Setting(std::string_view key);

} // namespace platform::module
