#pragma once

// The entries of a 32-bit .res image, as windres writes it.

#include "kernel/resource_reader.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform::resources {

struct ResourceEntry {
    NameOrOrdinal type;
    NameOrOrdinal name;
    std::uint16_t language = 0;
    std::span<const std::uint8_t> data; // points into the image
};

// All entries of the image, or nullopt when any part of it is damaged.
std::optional<std::vector<ResourceEntry>> ParseResourceImage(std::span<const std::uint8_t> image);

} // namespace platform::resources
