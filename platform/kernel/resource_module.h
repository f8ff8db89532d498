#pragma once

// The module's resource directory: the entries of the embedded image (or of an
// image a test put in its place), found by type and name; and the system's.

#include "kernel/resource_image.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform::resources {

// The data of a resource of the module; nullopt when it is missing or the
// image is damaged.
std::optional<std::span<const std::uint8_t>> FindModuleResource(WORD type, LPCSTR name);
std::optional<std::span<const std::uint8_t>> FindModuleResource(WORD type, WORD id);

// The same from the module hInstance names: 0 is the system's own resources (its
// cursors and icons), any other the program's.
std::optional<std::span<const std::uint8_t>> FindResourceOf(HINSTANCE hInstance, WORD type,
                                                            LPCSTR name);
std::optional<std::span<const std::uint8_t>> FindResourceOf(HINSTANCE hInstance, WORD type,
                                                            WORD id);

// Changes whenever the module's image is replaced, so that caches can tell.
unsigned ModuleGeneration();

// A resource name as the program passes it: an ordinal, "#n", or a name.
NameOrOrdinal ResourceNameFromApi(LPCSTR name);

// UTF-16 resource text to CP932; nullopt when CP932 cannot hold it.
std::optional<std::string> ResourceTextToCp932(const std::u16string& text);

} // namespace platform::resources
